// The text decoder against the QJsonObject decoder: every record type the app decodes, over the
// records the practice server really sends (the fuzzers' recorded seeds, packets and whole
// frames), every JSON fixture of this suite, and hostile texts, must give identical outcomes
// from both: the same success or failure, the same message, the same record.
#include "account/player_login_response.h"
#include "core/records/all.h"
#include "decoder_agreement.h"
#include "table/bet_panel.h"
#include "table/table_hand.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the table that ExpectAgreement walks. Record types have no common base here, so a row
// reaches its type through a plain function pointer, which lets one loop run over all of them.
struct RecordType {
    const char* name;
    // Returns an empty string when both decoders gave the same outcome for the text, otherwise a
    // description of the difference. The text is passed as a view, so the caller keeps the bytes
    // alive during the call.
    QString (*disagreement)(QByteArrayView text);
};

// Builds a row at compile time. The name is written out beside the type because it is what a
// failure prints; nothing checks that the two match, so change them together.
template <class T>
constexpr RecordType Type(const char* name)
{
    // Taking the address is what instantiates the comparison for T, so a record type that lacks
    // what the comparison needs stops the build here, not at run time.
    return {name, &DecoderAgreement::Disagreement<T>};
}

// Every record of src/core/records/all.h, nested ones too, the envelopes as the app instantiates
// them, and the records of the screens that the recorded server traffic carries.
const RecordType kRecordTypes[] = {
    Type<PokerEventResponse<>>("PokerEventResponse<>"),
    Type<PokerEventResponse<Profile>>("PokerEventResponse<Profile>"),
    Type<PokerEventResponse<PlayerCards>>("PokerEventResponse<PlayerCards>"),
    Type<PokerEventResponse<PlayerLoginResponse>>("PokerEventResponse<PlayerLoginResponse>"),
    Type<PokerEventListResponse<RoomsListing::Room>>("PokerEventListResponse<Room>"),
    Type<PokerEventListResponse<Profile>>("PokerEventListResponse<Profile>"),
    Type<RoomsListing>("RoomsListing"),
    Type<RoomsListing::Room>("RoomsListing::Room"),
    Type<StacksUpdate>("StacksUpdate"),
    Type<StacksUpdateResult>("StacksUpdateResult"),
    Type<PlayerInfoList>("PlayerInfoList"),
    Type<PlayerInfoList::PlayerInfos>("PlayerInfoList::PlayerInfos"),
    Type<WaitForBigBlindData>("WaitForBigBlindData"),
    Type<IAmBack>("IAmBack"),
    Type<Profile>("Profile"),
    Type<PlayerSidePot>("PlayerSidePot"),
    Type<PlayerSidePot::SidePot>("PlayerSidePot::SidePot"),
    Type<PokerGameWinner>("PokerGameWinner"),
    Type<PokerGameWinner::Wnr>("PokerGameWinner::Wnr"),
    Type<PokerGameWinner::Player>("PokerGameWinner::Player"),
    Type<PlayerCards>("PlayerCards"),
    Type<PlayerCardsAll>("PlayerCardsAll"),
    Type<PokerPlayerCards>("PokerPlayerCards"),
    Type<PokerPlayerCards::PC>("PokerPlayerCards::PC"),
    Type<PlayerAction>("PlayerAction"),
    Type<PlayerAction::PA>("PlayerAction::PA"),
    Type<RoundComplete>("RoundComplete"),
    Type<ResetGame>("ResetGame"),
    Type<OnBlindLevelsData>("OnBlindLevelsData"),
    Type<DefaultButtons>("DefaultButtons"),
    Type<PokerGameHistory>("PokerGameHistory"),
    Type<PokerGameHistory::GA>("PokerGameHistory::GA"),
    Type<MaintenaceResponse>("MaintenaceResponse"),
    Type<AdminNotificationResponse>("AdminNotificationResponse"),
    Type<PlayerLoginResponse>("PlayerLoginResponse"),
    Type<GameBoot>("GameBoot"),
    Type<OnTurnTimer>("OnTurnTimer"),
};

// One input for both decoders, with the label that a failure prints. The text is kept as raw
// bytes, not as a QString, because some samples hold NUL bytes or invalid UTF-8 that a conversion
// would alter.
struct Sample {
    QString name;
    QByteArray text;
};

// Reads a whole file as bytes. A file that can't be opened gives the same empty array as an empty
// file, so a test that depends on the content has to check for emptiness itself, as
// RecordedTrafficCutShort does.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The object of a packet ["Event",{...}] or [{...}]: from its first brace to its last.
QByteArray ObjectOf(const QByteArray& packet)
{
    // A plain byte search, not a parse: braces inside strings count as well, and a packet with
    // several objects gives everything from the first to the last, commas included. That does no
    // harm here, since a result that isn't valid JSON is still a text on which the decoders must
    // agree.
    const qsizetype open = packet.indexOf('{');
    const qsizetype close = packet.lastIndexOf('}');
    // For ["E",{"a":1}] open is 5 and close is 11, so mid(5, 7) gives {"a":1}. With no brace at
    // all both are -1, and with a closing brace ahead of the first opening one close is below
    // open; both cases give an empty text.
    return open >= 0 && close > open ? packet.mid(open, close - open + 1) : QByteArray();
}

// Gathers samples from two corpus directories. A directory that doesn't exist lists no files and
// raises no error, so with both absent the result is empty, which RecordedServerTraffic asserts
// against.
std::vector<Sample> RecordedCorpus()
{
    std::vector<Sample> samples;
    // QM_SOURCE_DIR has to be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else. Reading from the source tree makes the test independent of the
    // directory it is run from.
    const QString top = QStringLiteral(QM_SOURCE_DIR);
    // The records as the app receives them, and the object inside each.
    const QDir records(top + QStringLiteral("/fuzz/corpus/fuzz_records"));
    for (const QString& name : records.entryList(QDir::Files)) {
        const QByteArray text = ReadFile(records.filePath(name));
        samples.push_back({name, text});
        // The same record without the array around it, so that the decoders also meet it as a
        // top-level object. If the file holds no object this adds an empty text, which is a valid
        // sample too.
        samples.push_back({name + QStringLiteral(" (object)"), ObjectOf(text)});
    }
    // Whole frames ("42/table_1,[...]"): the argument array from its first bracket.
    const QDir frames(top + QStringLiteral("/fuzz/corpus/fuzz_packets"));
    for (const QString& name : frames.entryList(QDir::Files)) {
        const QByteArray frame = ReadFile(frames.filePath(name));
        // In 42/table_1,[...] the bracket is at index 11, and the bytes before it are the frame's
        // prefix, which isn't JSON. The search takes the first bracket, so it relies on the prefix
        // having none.
        const qsizetype bracket = frame.indexOf('[');
        // A frame without a bracket is kept whole instead of dropped: it is still a text that both
        // decoders must treat alike.
        samples.push_back({name, bracket >= 0 ? frame.mid(bracket) : frame});
    }
    return samples;
}

// Every raw string literal of this suite's sources: the JSON fixtures of the record tests.
std::vector<Sample> SuiteFixtures()
{
    // The sources are scanned as bytes and not compiled, so a fixture added to a test in this
    // directory joins the comparison without being registered here.
    std::vector<Sample> samples;
    const QDir dir(QStringLiteral(QM_SOURCE_DIR "/tests/records"));
    // The pattern matches this file as well, so the raw literals among the hostile texts are
    // collected a second time. Subdirectories and headers are not searched.
    for (const QString& name : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        const QByteArray source = ReadFile(dir.filePath(name));
        // Restarts for each source file, and is raised before use, so the label "literal 1" is the
        // first raw literal of the named file.
        int n = 0;
        // Looks for the three-byte opener of a raw literal without a delimiter; one written with a
        // delimiter is passed over. The search strings in this loop don't match themselves,
        // because in the source their quote has a backslash before it. The opener spelt out in a
        // comment would be taken for a fixture.
        for (qsizetype at = source.indexOf("R\"("); at >= 0; at = source.indexOf("R\"(", at)) {
            // The first closer after the opener is the right one, since a raw literal without a
            // delimiter can't contain that pair of bytes. With the opener at 0 and the body [1],
            // close is 6 and the body is the 3 bytes from index 3.
            const qsizetype close = source.indexOf(")\"", at + 3);
            // An opener with no closer ends the scan of this source only; the outer loop goes on
            // with the next file.
            if (close < 0)
                break;
            samples.push_back({QStringLiteral("%1 literal %2").arg(name).arg(++n),
                               source.mid(at + 3, close - at - 3)});
            // Continues behind the two-byte closer, so the bytes of a fixture are never searched
            // for another opener.
            at = close + 2;
        }
    }
    return samples;
}

// Wraps inner in depth arrays: depth 2 without inner gives [[]]. The innermost array counts as a
// level, so the result is exactly depth levels deep.
QByteArray Nested(int depth, const QByteArray& inner = {})
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// Texts made to find where two decoders part: wrong types deep inside, nulls, keys given twice,
// numbers at and past every limit, deep nesting, broken UTF-8 and escapes, broken structure.
std::vector<Sample> HostileTexts()
{
    std::vector<Sample> s = {
        // Wrong types at depth, and several at once (the failure names the first field listed).
        {"seat avatar text", R"(["playerInfoList",{"playerInfo":[{"id":"a"},{"player":{"avatar":"x"}}]}])"},
        {"side pot amount text", R"(["RoundComplete",{"PlayerSidePot":{"sidePot":[{"sidePotAmount":"1"}]}}])"},
        {"history action text", R"(["OnSubscribeRoom",{"gameHistory":{"history":[{},{"action":"Fold"}]}}])"},
        {"two wrong, listed order reversed", R"(["E",{"roomId":5,"playerInfo":7,"PlayerSidePot":[]}])"},
        {"wrong everywhere", R"([{"status":1,"message":[],"result":{"a":1},"statusCode":true}])"},
        {"wrong element then broken list", R"(["E",{"cards":[1,"AS",{]}])"},
        {"record for list", R"(["E",{"playerInfo":{"id":"a"},"winners":{},"result":{}}])"},
        {"list for record", R"(["E",{"player":[],"current":[],"gameHistory":[],"action":[]}])"},
        // Nulls.
        {"nulls everywhere", R"(["E",{"playerInfo":[null,{"cards":[null,"AS"],"player":null}],"roomId":null,"PlayerSidePot":{"sidePot":[null]}}])"},
        {"null object last", R"([{"roomId":"r"},null])"},
        {"null packet", "[null]"},
        // Keys given twice.
        {"duplicate text", R"(["E",{"roomId":"a","roomId":"b"}])"},
        {"duplicate repairs a wrong type", R"(["E",{"roomId":5,"roomId":"ok","status":"x"}])"},
        {"duplicate breaks a right value", R"(["E",{"roomId":"ok","roomId":5}])"},
        {"duplicate null", R"([{"roomId":"a","roomId":null,"isMultipleTableAllowed":false,"isMultipleTableAllowed":null}])"},
        {"duplicate nested record", R"(["E",{"PlayerSidePot":{"mainPot":1,"sidePot":[{}]},"PlayerSidePot":{"mainPot":2}}])"},
        {"duplicate list", R"(["E",{"playerInfo":[{"id":"a"},{"id":"b"}],"playerInfo":[{"id":"c"}]}])"},
        {"duplicate inside element", R"(["E",{"playerInfo":[{"chips":"x","chips":3,"seatIndex":1,"seatIndex":1.5}]}])"},
        {"escaped duplicate key", R"(["E",{"roomId":"a","room\u0049d":"b","\u0072oomId":"c"}])"},
        {"duplicate status of an answer", R"([{"status":"failure","message":"No","result":"","status":"success"}])"},
        // Numbers.
        {"int limits", R"(["E",{"seatIndex":2147483647,"avatar":-2147483648,"videoCallStatus":2147483648}])"},
        {"int below", R"(["E",{"playerCount":-2147483649}])"},
        {"int as fraction and exponent", R"([{"playerCount":1.0,"maxPlayers":1e2,"pot":1E+2,"result":[{"playerCount":2.000}]}])"},
        {"int fraction", R"([{"result":[{"playerCount":1.5}]}])"},
        {"int 1e10", R"([{"result":[{"maxPlayers":1e10}]}])"},
        {"int 2^53+1", R"([{"__v":9007199254740993,"statusCode":9007199254740993}])"},
        {"doubles", R"(["E",{"chips":123456789012345678901234567890,"betAmount":5e-324,"mainPot":2.2250738585072011e-308,"smallBlind":1.7976931348623157e308}])"},
        {"negative zero", R"(["E",{"chips":-0,"betAmount":-0.0,"mainPot":-0e5,"statusCode":-0.0,"mobile":-0}])"},
        {"number past double", R"(["E",{"chips":1e400}])"},
        {"number past double, skipped", R"(["E",{"other":-1.8e308}])"},
        {"number underflow", R"(["E",{"chips":1e-400}])"},
        {"number underflow exact boundary", R"(["E",{"chips":2.4703282292062327e-324,"pot":2.4703282292062328e-324}])"},
        {"zero with a huge exponent", R"(["E",{"chips":0e999999,"pot":0.0e-99999}])"},
        {"numbers without digits around the point", R"(["E",{"chips":.5,"pot":1.,"betAmount":-.5,"mainPot":1.e5}])"},
        {"bare point", R"(["E",{"chips":.}])"},
        {"bare minus", R"(["E",{"chips":-}])"},
        {"exponent without digits", R"(["E",{"chips":1e+}])"},
        {"leading zero", R"(["E",{"chips":01}])"},
        {"plus sign", R"(["E",{"chips":+1}])"},
        {"hex", R"(["E",{"chips":0x10}])"},
        {"number ends the text", R"(["E",{"chips":1)"},
        {"numbers as text", R"([{"statusCode":200,"result":[],"status":"success","mobile":12.5,"activationCode":1e21,"id":-3,"profilePic":"7"}])"},
        {"integer texts", R"([{"statusCode":" 404 ","status":"x"},{"statusCode":"1.5","status":"x"}])"},
        {"many digits", "[{\"chips\":0." + QByteArray(900, '1') + "e-2,\"pot\":" + QByteArray(400, '9') + "}]"},
        // Strings and UTF-8.
        {"escapes", R"(["E",{"roomId":"a\"b\\c\/d\b\f\n\r\t\u00e9\u2660\ud83c\udca1"}])"},
        {"lone surrogates", R"(["E",{"roomId":"\ud800","playerId":"\udc00x","username":"\ud800\ud800"}])"},
        {"unknown escape", R"(["E",{"roomId":"\x\q\'"}])"},
        {"bad unicode escape", R"(["E",{"roomId":"\u00g0"}])"},
        {"short unicode escape at end", R"(["E",{"roomId":"\u12)"},
        {"escape at end", R"(["E",{"roomId":"ab\)"},
        {"control characters kept", "[\"E\",{\"roomId\":\"a\tb\x01"
                                    "c\x1f\"}]"},
        {"NUL inside a string", QByteArray("[\"E\",{\"roomId\":\"a\0b\"}]", 22)},
        {"NUL between tokens", QByteArray("[\"E\",\0{\"roomId\":\"a\"}]", 21)},
        {"valid UTF-8", "[\"E\",{\"roomId\":\"caf\xc3\xa9 \xe2\x99\xa0 \xf0\x9f\x82\xa1 \xef\xbf\xbf \xf4\x8f\xbf\xbf\"}]"},
        {"UTF-8 then escape", "[\"E\",{\"roomId\":\"\xc3\xa9\\n\xe2\x99\xa0\"}]"},
        {"overlong UTF-8", "[\"E\",{\"roomId\":\"\xc0\x80\"}]"},
        {"overlong three bytes", "[\"E\",{\"roomId\":\"\xe0\x80\xaf\"}]"},
        {"encoded surrogate", "[\"E\",{\"roomId\":\"\xed\xa0\x80\"}]"},
        {"past U+10FFFF", "[\"E\",{\"roomId\":\"\xf4\x90\x80\x80\"}]"},
        {"stray continuation byte", "[\"E\",{\"roomId\":\"a\x80\"}]"},
        {"cut sequence", "[\"E\",{\"roomId\":\"\xe2\x99\"}]"},
        {"cut sequence at the end", "[\"E\",{\"roomId\":\"\xe2\x99"},
        {"bad UTF-8 in a skipped value", "[\"E\",{\"other\":[\"\xff\"]}]"},
        {"bad UTF-8 in a key", "[\"E\",{\"room\xffId\":\"a\"}]"},
        {"bad UTF-8 after an escape", "[\"E\",{\"roomId\":\"\\n\xc3\"}]"},
        {"escaped lead byte", "[\"E\",{\"roomId\":\"\\\xc3\xa9\"}]"},
        {"escaped lead byte alone", "[\"E\",{\"roomId\":\"\\\xc3\"}]"},
        {"non-ASCII key", "[\"E\",{\"r\xc3\xb6omId\":\"a\",\"roomId\":\"b\"}]"},
        {"UTF-8 outside strings", "[\"E\",{\"roomId\":\xc3\xa9}]"},
        // Structure.
        {"byte-order mark", "\xef\xbb\xbf[\"E\",{\"roomId\":\"a\"}]"},
        {"byte-order mark alone", "\xef\xbb\xbf"},
        {"byte-order mark then bracket", "\xef\xbb\xbf["},
        {"byte-order mark inside", "[\xef\xbb\xbf{\"roomId\":\"a\"}]"},
        {"empty", ""},
        {"blanks", " \t\r\n"},
        {"top-level scalar", "\"x\""},
        {"top-level number", "12"},
        {"top-level object", R"({"roomId":"a"})"},
        {"trailing comma in array", R"(["E",{"roomId":"a"},])"},
        {"trailing comma in object", R"(["E",{"roomId":"a",}])"},
        {"trailing comma in list field", R"(["E",{"cards":["AS",]}])"},
        {"comma first", R"([,{"roomId":"a"}])"},
        {"double comma", R"(["E",,{"roomId":"a"}])"},
        {"missing comma", R"(["E" {"roomId":"a"}])"},
        {"missing comma in object", R"(["E",{"roomId":"a" "playerId":"b"}])"},
        {"missing colon", R"(["E",{"roomId" "a"}])"},
        {"missing value", R"(["E",{"roomId":}])"},
        {"missing value at end", R"(["E",{"roomId":)"},
        {"comma for value", R"(["E",{"roomId":,"a":1}])"},
        {"unquoted key", R"(["E",{roomId:"a"}])"},
        {"single quotes", R"(["E",{'roomId':'a'}])"},
        {"key without value at end", R"(["E",{"roomId")"},
        {"unterminated key", R"(["E",{"roomId)"},
        {"unterminated string", R"(["E",{"roomId":"a)"},
        {"string ends the text", R"(["E",{"roomId":"a")"},
        {"unterminated object", R"(["E",{"roomId":"a")"},
        {"unterminated array", R"(["E",{"roomId":"a"})"},
        {"garbage after", R"(["E",{"roomId":"a"}] x)"},
        {"second document", R"(["E",{"roomId":"a"}][])"},
        {"closing too many", R"(["E",{"roomId":"a"}}])"},
        {"bad literals", R"(["E",{"flag":tru,"x":nul}])"},
        {"literal cut at end", R"(["E",{"folded":fals)"},
        {"literal then garbage", R"(["E",{"folded":falsey}])"},
        {"literal mismatch", R"(["E",{"folded":trve}])"},
        {"null cut", R"([{"roomId":nul)"},
        {"null short", "[nu"},
        {"wrong type then broken text", R"(["E",{"roomId":5,"playerId":})"},
        {"broken text after the record", R"(["E",{"roomId":"a"},{"x":[1,2,}])"},
        {"broken text before the record", R"([{"x":[1 2]},{"roomId":"a"}])"},
        {"several objects, last wins", R"([{"roomId":"first"},"x",{"roomId":"last","status":"failure"}])"},
        {"several objects, earlier wrong", R"([{"roomId":5},{"roomId":"last"}])"},
        {"several objects, later wrong", R"([{"roomId":"first"},{"roomId":5}])"},
        {"empty packet", "[]"},
        {"empty packet with blanks", "[ \n ]"},
        {"empty object", "[{}]"},
        {"blanks everywhere", " [ \"E\" , { \"roomId\" : \"a\" , \"cards\" : [ \"AS\" , null ] } ] "},
        // Answers: refusals stay readable, successes do not.
        {"refusal with a text result", R"([{"status":"failure","message":"Table is full","result":""}])"},
        {"refusal with a list for an object", R"([{"status":"error","message":"No","result":[1],"statusCode":true}])"},
        {"success with a wrong result", R"([{"status":"success","message":"","result":""}])"},
        {"refusal without a readable message", R"([{"status":"failure","message":5,"result":""}])"},
        {"refusal without a readable status", R"([{"status":null,"message":"x","result":""},{"status":[],"message":"x","result":""}])"},
        {"refusal, broken after", R"([{"status":"failure","message":"No","result":""}] ])"},
    };
    // Deep nesting: at Qt's limit of 1024 levels (the packet counts as one) and past it, in values
    // that are skipped, in values of the wrong type, and as the whole text.
    s.push_back({"1023 nested in a packet", "[" + Nested(1022) + ",{\"roomId\":\"a\"}]"});
    // The label counts the packet's own bracket, so the argument is one less: 1 + 1023 = 1024
    // levels, the deepest that is still within the limit.
    s.push_back({"1024 nested in a packet", "[" + Nested(1023) + ",{\"roomId\":\"a\"}]"});
    // 1 + 1024 = 1025, the first depth past the limit. Together with the two texts before it this
    // shows an error of one level in either direction.
    s.push_back({"1025 nested in a packet", "[" + Nested(1024) + ",{\"roomId\":\"a\"}]"});
    // Inside a member two levels are already open, the packet and the object, so 1022 more reach
    // 1024. A decoder that skips an unknown member has to count its levels on from there and not
    // from zero.
    s.push_back({"1024 nested in a skipped member", "[{\"other\":" + Nested(1022) + ",\"roomId\":\"a\"}]"});
    // One level more than the text before, 2 + 1023 = 1025, so skipping must fail although the
    // value itself is not wanted.
    s.push_back({"1025 nested in a skipped member", "[{\"other\":" + Nested(1023) + ",\"roomId\":\"a\"}]"});
    // The outermost of the 1023 arrays is the list the field expects, but its element is an array
    // and not a text. The depth of 1025 and the wrong element type are both wrong at once, and the
    // decoders must pick the same one to report.
    s.push_back({"1025 nested in a list field", "[{\"cards\":" + Nested(1023) + "}]"});
    // Here the value has the wrong type from its first bracket. A decoder that gave up on the
    // field there, without reading the rest, would miss the depth error further in.
    s.push_back({"1025 nested in a text field", "[{\"roomId\":" + Nested(1023) + "}]"});
    // The same limit reached through objects, since arrays and objects may be counted in different
    // places. The packet, the outer object and 1030 inner ones make 1032 levels.
    QByteArray objects = "[{\"roomId\":\"a\",\"x\":";
    // Each turn opens an object and leaves its member without a value; the next turn supplies it,
    // and the 1 after the loop fills the innermost.
    for (int i = 0; i < 1030; ++i)
        objects += "{\"y\":";
    // The 1030 braces close the objects of the loop, and the last brace and bracket close the
    // outer object and the packet, so depth is the only thing wrong with this text.
    objects += "1" + QByteArray(1030, '}') + "}]";
    s.push_back({"objects nested past the limit", objects});
    // Nested(2000) is 4000 bytes, and its first 2000 are all opening brackets. The text is both
    // too deep and cut off; the limit is passed at the 1025th bracket, long before the end, and
    // both decoders must report the same failure.
    s.push_back({"deep and unterminated", Nested(2000).left(2000)});
    return s;
}

// Decodes each sample as each record type, so a text written with one record in mind also meets
// types that lack its fields. An empty list passes without checking anything, which is why the
// tests that read samples from disk assert that they found some.
void ExpectAgreement(const std::vector<Sample>& samples)
{
    for (const Sample& sample : samples) {
        for (const RecordType& type : kRecordTypes) {
            const QString d = type.disagreement(sample.text);
            // EXPECT and not ASSERT, so one run lists all the disagreements. The text is cut to
            // 400 bytes in the message because some samples run to thousands; the sample's name
            // identifies the rest.
            EXPECT_TRUE(d.isEmpty()) << sample.name.toStdString() << " as " << type.name << ": "
                                     << d.toStdString() << "\n  text: " << sample.text.left(400).toStdString();
        }
    }
}

TEST(TextDecoderAgreement, RecordedServerTraffic)
{
    const std::vector<Sample> samples = RecordedCorpus();
    // Without this stop a checkout that has no corpus would pass with nothing compared.
    ASSERT_FALSE(samples.empty()) << "no recorded corpus under fuzz/corpus; run node fuzz/record_seeds.js";
    ExpectAgreement(samples);
}

TEST(TextDecoderAgreement, FixturesOfTheRecordTests)
{
    const std::vector<Sample> samples = SuiteFixtures();
    // Guards against a wrong source directory, which would yield no files and therefore a test
    // that passes on nothing.
    ASSERT_FALSE(samples.empty());
    ExpectAgreement(samples);
}

TEST(TextDecoderAgreement, HostileTexts)
{
    // No check for emptiness is needed: these samples are built in code and don't depend on the
    // disk.
    ExpectAgreement(HostileTexts());
}

// Each recorded text cut at every length: a cut inside a string, an escape, a number, a literal,
// a key or between tokens must be the same failure, at the same offset, from both decoders.
TEST(TextDecoderAgreement, RecordedTrafficCutShort)
{
    const QByteArray text = ReadFile(QStringLiteral(QM_SOURCE_DIR "/fuzz/corpus/fuzz_records/playerInfoList-1"));
    // An unreadable file has size 0, and the loop below would then run no turn and pass.
    ASSERT_FALSE(text.isEmpty());
    // Runs from the empty text up to one byte short of the whole. The uncut text is not repeated
    // here, as RecordedServerTraffic reads the same directory.
    for (qsizetype n = 0; n < text.size(); ++n) {
        // The view copies nothing, so the bytes after the cut are still in memory right behind it.
        // A decoder that looked for a terminating NUL instead of minding the length would read on
        // into them and could give a different result.
        const QString d = DecoderAgreement::Disagreement<PlayerInfoList>(QByteArrayView(text).first(n));
        // Stops at the first bad cut, unlike ExpectAgreement, because neighbouring cuts tend to
        // fail for the same reason and would bury the first offset.
        ASSERT_TRUE(d.isEmpty()) << "cut at " << n << ": " << d.toStdString();
    }
}

} // namespace
