// The three envelope shapes and the success test.
#include "core/records/envelope.h"
#include "core/records/profile.h"
#include "core/records/room.h"
#include "print.h"

#include <gtest/gtest.h>

namespace {

using Untyped = PokerEventResponse<>;

TEST(Envelope, SuccessIsTheExactLowerCaseWord)
{
    const struct {
        const char* packet;
        bool success;
    } cases[] = {
        {R"([{"status":"success","message":""}])", true},
        {R"([null,{"status":"success","message":""}])", true},
        {R"(["Event",{"status":"success"}])", true},
        {R"([{"status":"Success"}])", false},
        {R"([{"status":"SUCCESS"}])", false},
        {R"([{"status":"success "}])", false},
        {R"([{"status":"failed","message":"No table"}])", false},
        {R"([{"status":"authorized"}])", false},
        {R"([{"status":""}])", false},
        {R"([{"status":null}])", false},
        {R"([{"message":"no status at all"}])", false},
    };
    for (const auto& c : cases) {
        const auto d = Json::DecodePacket<Untyped>(QByteArray(c.packet));
        ASSERT_TRUE(d.ok()) << c.packet << ": " << d.error().toStdString();
        EXPECT_EQ(d->isSuccess(), c.success) << c.packet;
    }
}

TEST(Envelope, UntypedResultIsTextAndAnythingElseIsEmpty)
{
    const struct {
        const char* packet;
        const char* result;
    } cases[] = {
        {R"([{"status":"success","result":"success"}])", "success"},
        {R"([{"status":"success","result":{"roomId":"r1","chips":10}}])", ""},
        {R"([{"status":"success","result":[1,2,3]}])", ""},
        {R"([{"status":"success","result":12}])", ""},
        {R"([{"status":"success","result":true}])", ""},
        {R"([{"status":"success","result":null}])", ""},
    };
    for (const auto& c : cases) {
        const auto d = Json::DecodePacket<Untyped>(QByteArray(c.packet));
        ASSERT_TRUE(d.ok()) << c.packet << ": " << d.error().toStdString();
        EXPECT_EQ(d->result, QString::fromUtf8(c.result)) << c.packet;
        EXPECT_TRUE(d->isSuccess());
    }
}

TEST(Envelope, UntypedKeepsStatusAndMessageOfAFailure)
{
    const auto d = Json::DecodePacket<Untyped>(
        QByteArray(R"([{"status":"failed","result":{},"message":"Insufficient chips.","statusCode":401}])"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_FALSE(d->isSuccess());
    EXPECT_EQ(d->status, "failed");
    EXPECT_EQ(d->message, "Insufficient chips.");
}

TEST(Envelope, TypedResultIsOneRecord)
{
    const auto d = Json::DecodePacket<PokerEventResponse<Profile>>(QByteArray(R"([{
        "status":"success","message":"Profile found","statusCode":"200",
        "result":{"playerId":"p7","email":"ann@example.org","username":"ann","avatar":3,
                  "chips":1250.75,"createdAt":"2026-01-01"}}])"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_TRUE(d->isSuccess());
    EXPECT_EQ(d->message, "Profile found");
    EXPECT_EQ(d->statusCode, "200");
    EXPECT_EQ(d->result.playerId, "p7");
    EXPECT_EQ(d->result.email, "ann@example.org");
    EXPECT_EQ(d->result.username, "ann");
    EXPECT_EQ(d->result.avatar, 3);
    EXPECT_EQ(d->result.chips, 1250.75);
}

TEST(Envelope, StatusCodeTakesTextOrNumber)
{
    for (const char* code : {R"("200")", "200"}) {
        const QByteArray packet = QByteArray(R"([{"status":"failed","statusCode":)") + code + "}]";
        const auto one = Json::DecodePacket<PokerEventResponse<Profile>>(packet);
        const auto list = Json::DecodePacket<PokerEventListResponse<Profile>>(packet);
        const auto rooms = Json::DecodePacket<RoomsListing>(packet);
        ASSERT_TRUE(one.ok() && list.ok() && rooms.ok()) << packet.constData();
        EXPECT_EQ(one->statusCode, "200");
        EXPECT_EQ(list->statusCode, "200");
        EXPECT_EQ(rooms->statusCode, "200");
    }
}

TEST(Envelope, TypedFailureWithoutResultDecodes)
{
    // A failed answer often has no result, or an empty one; status and message must survive.
    for (const char* packet : {R"([{"status":"failed","message":"m"}])",
                               R"([{"status":"failed","message":"m","result":null}])",
                               R"([{"status":"failed","message":"m","result":{}}])"}) {
        const auto d = Json::DecodePacket<PokerEventResponse<Profile>>(QByteArray(packet));
        ASSERT_TRUE(d.ok()) << packet;
        EXPECT_FALSE(d->isSuccess());
        EXPECT_EQ(d->message, "m");
        EXPECT_EQ(d->result.playerId, QString());
    }
}

TEST(Envelope, TypedResultOfTheWrongShapeIsAFailure)
{
    const struct {
        const char* packet;
        const char* error;
    } cases[] = {
        {R"([{"status":"success","result":"p7"}])", "result: expected object"},
        {R"([{"status":"success","result":[{"chips":1}]}])", "result: expected object"},
        {R"([{"status":"success","result":{"chips":"lots"}}])", "result.chips: expected number"},
        {R"([{"status":"success","statusCode":{}}])", "statusCode: expected string or number"},
    };
    for (const auto& c : cases) {
        const auto d = Json::DecodePacket<PokerEventResponse<Profile>>(QByteArray(c.packet));
        EXPECT_FALSE(d.ok()) << c.packet;
        EXPECT_EQ(d.error(), QString::fromUtf8(c.error));
    }
}

TEST(Envelope, ListResultInTheServersOrder)
{
    const auto d = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(QByteArray(
        R"([{"status":"success","message":"","statusCode":200,
             "result":[{"roomId":"b","maxPlayers":6},{"roomId":"a","maxPlayers":9}]}])"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    ASSERT_EQ(d->result.size(), 2);
    EXPECT_EQ(d->result[0].roomId, "b");
    EXPECT_EQ(d->result[0].maxPlayers, 6);
    EXPECT_EQ(d->result[1].roomId, "a");
    EXPECT_EQ(d->result[1].maxPlayers, 9);
}

TEST(Envelope, ListResultAbsentOrNullIsEmpty)
{
    for (const char* packet : {R"([{"status":"success"}])", R"([{"status":"success","result":null}])",
                               R"([{"status":"success","result":[]}])"}) {
        const auto d = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(QByteArray(packet));
        ASSERT_TRUE(d.ok()) << packet;
        EXPECT_TRUE(d->result.isEmpty()) << packet;
    }
}

TEST(Envelope, ListResultThatIsAnObjectIsAFailure)
{
    const auto d = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(
        QByteArray(R"([{"status":"success","result":{"roomId":"a"}}])"));
    EXPECT_FALSE(d.ok());
    EXPECT_EQ(d.error(), "result: expected array");
}

}  // namespace
