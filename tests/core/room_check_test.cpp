// The one rule every table listener applies to a record's room id.
#include "core/room_check.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using RoomCheck::Rule;

TEST(RoomCheck, EveryRuleAgainstEveryKindOfRoomId)
{
    const struct {
        const char* record;
        bool same, sameOrEmpty, sameIfPresent;
    } cases[] = {
        {R"({"roomId":"R1"})", true, true, true},
        {R"({"roomId":"R2"})", false, false, false},
        {R"({"roomId":""})", false, true, false},
        {R"({"playerId":"p"})", false, true, true}, // no key
        {R"({"roomId":null})", false, true, true},  // null counts as no key
        {R"({"roomId":1})", false, false, false},   // not text: never this room's
        {R"({"roomId":["R1"]})", false, false, false},
        {R"({"roomId":{"id":"R1"}})", false, false, false},
        {R"({"roomId":"r1"})", false, false, false}, // exact, case included
        // Read from the packet's text as from the parsed object: the last of a key given twice
        // counts, a key spelt with an escape is the key.
        {R"({"roomId":"R2","roomId":"R1"})", true, true, true},
        {R"({"roomId":"R1","roomId":null})", false, true, true},
        {R"({"roomId":"R1"})", true, true, true},
        {R"({"roomId":"R1"})", true, true, true},
        {R"({"a":{"roomId":"R2"},"roomId":"R1","b":[{"roomId":"R2"}]})", true, true, true},
    };
    for (const auto& c : cases) {
        const QJsonObject record = QJsonDocument::fromJson(c.record).object();
        const QJsonArray packet{QStringLiteral("Event"), record};
        // The packet as the client hands it over: its text.
        const Json::Args text(QByteArrayLiteral(R"(["Event", )") + c.record + "]");
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::Same, packet, QStringLiteral("R1")), c.same) << c.record;
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::SameOrEmpty, packet, QStringLiteral("R1")), c.sameOrEmpty) << c.record;
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::SameIfPresent, packet, QStringLiteral("R1")), c.sameIfPresent) << c.record;
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::Same, text, QStringLiteral("R1")), c.same) << c.record;
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::SameOrEmpty, text, QStringLiteral("R1")), c.sameOrEmpty) << c.record;
        EXPECT_EQ(RoomCheck::PassesPacket(Rule::SameIfPresent, text, QStringLiteral("R1")), c.sameIfPresent) << c.record;
        EXPECT_FALSE(text.arrayBuilt()) << c.record;
    }
    // A packet without an object record is for no room, an object before the last element too.
    for (const char* packet : {R"([])", R"(["Event"])", R"(["Event","R1"])", R"([{"roomId":"R1"},"R1"])"})
        for (Rule rule : {Rule::Same, Rule::SameOrEmpty, Rule::SameIfPresent}) {
            EXPECT_FALSE(RoomCheck::PassesPacket(rule, QJsonDocument::fromJson(packet).array(), QStringLiteral("R1")))
                << packet;
            EXPECT_FALSE(RoomCheck::PassesPacket(rule, Json::Args(QByteArray(packet)), QStringLiteral("R1"))) << packet;
        }
    // Decoded room ids: "" is no key.
    EXPECT_FALSE(RoomCheck::Passes(Rule::Same, QString(), QStringLiteral("R1")));
    EXPECT_TRUE(RoomCheck::Passes(Rule::SameOrEmpty, QString(), QStringLiteral("R1")));
    EXPECT_TRUE(RoomCheck::Passes(Rule::SameIfPresent, QString(), QStringLiteral("R1")));
    EXPECT_FALSE(RoomCheck::Passes(Rule::SameOrEmpty, QStringLiteral("R2"), QStringLiteral("R1")));
    EXPECT_TRUE(RoomCheck::Passes(Rule::Same, QStringLiteral("R1"), QStringLiteral("R1")));
}

} // namespace
