// The three envelope shapes and the success test.
#include "account/player_login_response.h"
#include "core/records/envelope.h"
#include "core/records/profile.h"
#include "core/records/room.h"
#include "print.h"

#include <gtest/gtest.h>

namespace {

using Untyped = PokerEventResponse<>;

// Every packet here must decode, whatever its status says; isSuccess then compares the word
// exactly. "Success" and "success " with a trailing blank both count as refusals, and so does a
// status that is null or absent.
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
        // ASSERT ends the whole loop at the first packet that does not decode; the packet is
        // printed because the rows have no names.
        ASSERT_TRUE(d.ok()) << c.packet << ": " << d.error().toStdString();
        EXPECT_EQ(d->isSuccess(), c.success) << c.packet;
    }
}

// Without a result type the envelope keeps a result only when it is text. An object, list, number
// or boolean gives an empty string and no failure, so a caller who needs such a result must name
// its type.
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
        // The dropped result has no say in the verdict: all these rows stay successes because
        // their status is "success".
        EXPECT_TRUE(d->isSuccess());
    }
}

// Uses an empty object as result and a number as status code, neither of which may keep status and
// message from being read.
TEST(Envelope, UntypedKeepsStatusAndMessageOfAFailure)
{
    const auto d = Json::DecodePacket<Untyped>(
        QByteArray(R"([{"status":"failed","result":{},"message":"Insufficient chips.","statusCode":401}])"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_FALSE(d->isSuccess());
    EXPECT_EQ(d->status, "failed");
    EXPECT_EQ(d->message, "Insufficient chips.");
}

// Fills a whole Profile through the envelope. The expected chips, 1250.75, is exact in binary, so
// plain equality holds.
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

// Checks that the single, list and lobby shapes all turn the code into the same text, so callers
// compare with "200" whichever form was sent.
TEST(Envelope, StatusCodeTakesTextOrNumber)
{
    // The raw literal keeps its inner quotes, so the first pass sends "statusCode":"200" and the
    // second "statusCode":200.
    for (const char* code : {R"("200")", "200"}) {
        // The left operand has to be a QByteArray, since two char pointers cannot be added; the
        // last piece closes the object and the array.
        const QByteArray packet = QByteArray(R"([{"status":"failed","statusCode":)") + code + "}]";
        const auto one = Json::DecodePacket<PokerEventResponse<Profile>>(packet);
        const auto list = Json::DecodePacket<PokerEventListResponse<Profile>>(packet);
        const auto rooms = Json::DecodePacket<RoomsListing>(packet);
        // Checked before any value is read, because each line below reaches into a decoded record.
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
        // The result is a plain member, not an optional one, so a missing result looks like a
        // default Profile. Callers have to ask isSuccess before they use it.
        EXPECT_EQ(d->result.playerId, QString());
    }
}

// For a success, a result that is present must fit its type. The last row has no result at all and
// fails only on its status code, so absence alone is not an error. The path begins at the
// envelope's key: chips inside the result is reported as result.chips.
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
        // EXPECT lets the loop go on, so a single run shows every row that fails.
        EXPECT_FALSE(d.ok()) << c.packet;
        EXPECT_EQ(d.error(), QString::fromUtf8(c.error));
    }
}

// "b" is sent before "a" on purpose: a decoder or container that sorted by id would swap them and
// fail here.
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

// The three forms cannot be told apart after decoding, so an empty list does not say whether the
// server sent one.
TEST(Envelope, ListResultAbsentOrNullIsEmpty)
{
    for (const char* packet : {R"([{"status":"success"}])", R"([{"status":"success","result":null}])",
                               R"([{"status":"success","result":[]}])"}) {
        const auto d = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(QByteArray(packet));
        ASSERT_TRUE(d.ok()) << packet;
        EXPECT_TRUE(d->result.isEmpty()) << packet;
    }
}

// The counterpart of the single shape: there a list fails with "expected object", here a lone
// object fails with "expected array" and is not wrapped into a list of one.
TEST(Envelope, ListResultThatIsAnObjectIsAFailure)
{
    const auto d = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(
        QByteArray(R"([{"status":"success","result":{"roomId":"a"}}])"));
    EXPECT_FALSE(d.ok());
    EXPECT_EQ(d.error(), "result: expected array");
}

// A refusal stays readable whatever its result holds; a success stays strict.
struct Outcome {
    bool ok = false;
    // Stays false when the decode fails, so it means a refusal only when ok is true.
    bool success = false;
    QString message;    // of a decoded answer
    QString error;      // of a decode failure
    QString statusCode; // of a decoded answer, where the shape has a text one
};

// Reduces any envelope type to an Outcome. Each instantiation has the same signature, which lets
// one table hold pointers to readers of different types. T needs isSuccess, message and
// statusCode.
template <class T>
Outcome Read(const char* packet)
{
    const auto d = Json::DecodePacket<T>(QByteArray(packet));
    Outcome o;
    o.ok = d.ok();
    o.error = d.error();
    // The record is read only after a successful decode; otherwise message and statusCode stay
    // empty and error tells why.
    if (d.ok()) {
        o.success = d->isSuccess();
        o.message = d->message;
        // With if constexpr in a template, the assignment is not compiled for a T whose statusCode
        // has another type, where it might not build. The code is then left empty, as the stakes
        // row expects although it sends 400.
        if constexpr (std::is_same_v<decltype(T::statusCode), QString>)
            o.statusCode = d->statusCode;
    }
    return o;
}

using Login = PokerEventResponse<PlayerLoginResponse>;
using Rooms = PokerEventListResponse<RoomsListing::Room>;

// A refusal with a bad result or status code still decodes, with those fields at their defaults,
// provided its status and message can be read. If either of the two cannot, or the status is
// "success", the first error stands.
TEST(Envelope, ARefusalIsReadWhateverItsResultHolds)
{
    const struct {
        const char* what;
        // Points at one instantiation of Read, so each row picks the envelope type its packet is
        // decoded into.
        Outcome (*read)(const char*);
        const char* packet;
        bool ok;
        // Holds the envelope's message when ok is true and the decoder's error when it is false.
        const char* messageOrError;
        // The default lets rows leave the code out, which then means that an empty one is
        // expected. Rows that fail to decode do not have it compared.
        const char* statusCode = "";
    } cases[] = {
        // Refusals: the message arrives, the result keeps its default.
        {"login refused, empty text as result", Read<Login>,
         R"([{"status":"failed","result":"","message":"Invalid username or password.","statusCode":"400"}])", true,
         "Invalid username or password.", "400"},
        {"login locked", Read<Login>,
         R"([{"status":"failed","result":"","message":"Too many failed attempts. Try again in a minute."}])", true,
         "Too many failed attempts. Try again in a minute."},
        {"number as result", Read<Login>, R"([{"status":"failed","result":0,"message":"m"}])", true, "m"},
        {"list as result", Read<Login>, R"([{"status":"failed","result":[],"message":"m"}])", true, "m"},
        {"result with a field of the wrong type", Read<Login>,
         R"([{"status":"failed","result":{"chips":"lots"},"message":"m"}])", true, "m"},
        {"status of another word", Read<Login>, R"([{"status":"Success","result":"","message":"m"}])", true, "m"},
        {"no status at all", Read<Login>, R"([{"result":"","message":"m"}])", true, "m"},
        {"refusal without a message", Read<Login>, R"([{"status":"failed","result":""}])", true, ""},
        {"unreadable status code of a refusal", Read<Login>,
         R"([{"status":"failed","result":"","message":"m","statusCode":{}}])", true, "m", ""},
        {"list answer refused", Read<Rooms>, R"([{"status":"failed","result":"","message":"No running game"}])",
         true, "No running game"},
        {"list answer refused, a room unreadable", Read<Rooms>,
         R"([{"status":"failed","result":[{"roomId":7}],"message":"m"}])", true, "m"},
        {"lobby list refused", Read<RoomsListing>,
         R"([{"status":"unauthorized","result":"","message":"Please log in first.","statusCode":"400"}])", true,
         "Please log in first.", "400"},
        {"stakes refused", Read<StacksUpdate>, R"([{"status":"failed","result":"","message":"m","statusCode":400}])",
         true, "m"},
        // Successes stay strict; a verdict that does not read is no verdict.
        {"success with an unreadable result", Read<Login>, R"([{"status":"success","result":"","message":""}])",
         false, "result: expected object"},
        {"list success with an unreadable result", Read<Rooms>, R"([{"status":"success","result":""}])", false,
         "result: expected array"},
        {"lobby success with an unreadable room", Read<RoomsListing>,
         R"([{"status":"success","result":[{"roomId":7}]}])", false, "result[0].roomId: expected string"},
        {"success with an unreadable status code", Read<Login>, R"([{"status":"success","statusCode":{}}])", false,
         "statusCode: expected string or number"},
        {"refusal whose message does not read", Read<Login>, R"([{"status":"failed","result":"","message":12}])",
         false, "result: expected object"},
        {"refusal whose status does not read", Read<Login>, R"([{"status":400,"result":"","message":"m"}])", false,
         "status: expected string"},
        {"not an object", Read<Login>, R"(["failed"])", false, "packet[0]: expected object"},
    };
    for (const auto& c : cases) {
        const Outcome o = c.read(c.packet);
        EXPECT_EQ(o.ok, c.ok) << c.what << ": " << o.error.toStdString();
        if (c.ok) {
            // Holds for every row that decodes, since they are all refusals; a readable success
            // would not fit this table.
            EXPECT_FALSE(o.success) << c.what;
            EXPECT_EQ(o.message, QString::fromUtf8(c.messageOrError)) << c.what;
            EXPECT_EQ(o.statusCode, QString::fromUtf8(c.statusCode)) << c.what;
        } else {
            // Which error is reported matters. In the row whose message is 12, the text result is
            // wrong as well, and the expected error names the result, not the message.
            EXPECT_EQ(o.error, QString::fromUtf8(c.messageOrError)) << c.what;
        }
    }
}

// Leniency works per field of the envelope. The playerId "p7" could be read, but chips "lots"
// could not, so the whole Profile falls back to its defaults instead of being left half filled.
TEST(Envelope, ARefusalKeepsTheFieldsThatReadAndDefaultsTheRest)
{
    const auto d = Json::DecodePacket<PokerEventResponse<Profile>>(
        QByteArray(R"([{"status":"failed","result":{"playerId":"p7","chips":"lots"},"message":"m","statusCode":401}])"));
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->status, "failed");
    // The code comes after the bad result in the packet and is still read, with the number 401
    // turned into text.
    EXPECT_EQ(d->statusCode, "401");
    EXPECT_EQ(d->result.playerId, QString()); // the result is one field: it reads whole or not at all
    EXPECT_EQ(d->result.chips, 0.0);
    // The same rule for a list: the first room reads, the second has a number as roomId, and the
    // whole list is dropped rather than cut to the one good room.
    const auto rooms = Json::DecodePacket<RoomsListing>(
        QByteArray(R"([{"status":"failed","result":[{"roomId":"a"},{"roomId":1}],"message":"m"}])"));
    ASSERT_TRUE(rooms.ok());
    EXPECT_TRUE(rooms->result.isEmpty());
}

} // namespace
