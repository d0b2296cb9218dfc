// The decoding rules, on a small record that has one field of every kind.
#include "core/json/decode.h"
#include "print.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The decoder reads this as a plain integer and does not check it against the enumerators: the
// case with 7 expects the value to arrive unchanged, and the one with the text "Blue" expects a
// failure. Red is 0, so a default Probe holds Red.
enum class Colour {
    Red = 0,
    Green = 1,
    Blue = 2
};

// Serves both as a nested record and as a list element, so the cases can check paths through a
// field (inner.id) and through an index (items[2].chips).
struct Item {
    QString id;
    double chips = 0;

    // Each entry pairs a JSON key with the member it fills. Keys match exactly, so "Text" or
    // "cards " fills nothing, and a member left out of this tuple would never be read.
    static constexpr auto fields = std::tuple{
        Json::Field{"id", &Item::id},
        Json::Field{"chips", &Item::chips},
    };
};

// The initialisers matter: a key that is absent or null leaves its member as it stands here, and
// expectDefaults repeats these same values.
struct Probe {
    QString text;
    int count = 0;
    double amount = 0;
    float ratio = 0;
    bool flag = false;
    QStringList cards;
    QList<Item> items;
    Item inner;
    Colour colour = Colour::Red;
    QString code;    // text or number
    int level = 0;   // number or text holding a number
    QString anyText; // anything; only a string gives text

    // The third argument loosens the accepted JSON types for one field. text, code and anyText are
    // all QString and differ only here: the number 5 fails for text, 200 becomes "200" for code,
    // and 5 leaves anyText empty.
    static constexpr auto fields = std::tuple{
        Json::Field{"text", &Probe::text},
        Json::Field{"count", &Probe::count},
        Json::Field{"amount", &Probe::amount},
        Json::Field{"ratio", &Probe::ratio},
        Json::Field{"flag", &Probe::flag},
        Json::Field{"cards", &Probe::cards},
        Json::Field{"items", &Probe::items},
        Json::Field{"inner", &Probe::inner},
        Json::Field{"colour", &Probe::colour},
        Json::Field{"code", &Probe::code, Json::As::NumberOrText},
        Json::Field{"level", &Probe::level, Json::As::NumberOrText},
        Json::Field{"anyText", &Probe::anyText, Json::As::AnyText},
    };
};

// Must stay in step with the initialisers of Probe; a new field needs a line here, or the cases
// for absent and null keys would not notice it being changed. The checks are EXPECT, so one run
// reports every field that differs.
void expectDefaults(const Probe& p)
{
    EXPECT_EQ(p.text, QString());
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.amount, 0.0);
    EXPECT_EQ(p.ratio, 0.0f);
    EXPECT_FALSE(p.flag);
    EXPECT_TRUE(p.cards.isEmpty());
    EXPECT_TRUE(p.items.isEmpty());
    EXPECT_EQ(p.inner.id, QString());
    EXPECT_EQ(p.inner.chips, 0.0);
    EXPECT_EQ(p.colour, Colour::Red);
    EXPECT_EQ(p.code, QString());
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.anyText, QString());
}

struct Case {
    const char* name;
    const char* object; // JSON text of the object decoded
    const char* error;  // expected failure message; nullptr when the decode succeeds
    // Failing cases leave this out and get an empty std::function, which throws
    // std::bad_function_call when called, so the test looks before it calls.
    std::function<void(const Probe&)> check = {};
};

// A row is one test, and its first string becomes part of the test name. Rows with nullptr as
// error come first and carry a check; the failing rows after them give the exact message, path
// included.
const Case kCases[] = {
    {"EmptyObjectGivesDefaults", R"({})", nullptr, expectDefaults},
    {"UnknownAndMiscasedKeysAreIgnored",
     R"({"Text":"x","COUNT":3,"extra":{"deep":[1,2]},"cards ":["AS"]})", nullptr, expectDefaults},
    {"NullIsAbsentForEveryKind",
     R"({"text":null,"count":null,"amount":null,"ratio":null,"flag":null,"cards":null,
         "items":null,"inner":null,"colour":null,"code":null,"level":null,"anyText":null})",
     nullptr, expectDefaults},
    {"EveryKindFilled",
     R"({"text":"hello","count":-7,"amount":12.5,"ratio":0.25,"flag":true,"cards":["AS","TD"],
         "items":[{"id":"a","chips":1},{"id":"b","chips":2.5}],"inner":{"id":"in","chips":3},
         "colour":2,"code":"X1","level":4,"anyText":"t"})",
     nullptr,
     [](const Probe& p) {
         EXPECT_EQ(p.text, "hello");
         EXPECT_EQ(p.count, -7);
         EXPECT_EQ(p.amount, 12.5);
         // 0.25, like 12.5 and 2.5 here, is exact in binary, so plain equality works for float and
         // double. A value such as 0.1 would differ between the two types.
         EXPECT_EQ(p.ratio, 0.25f);
         EXPECT_TRUE(p.flag);
         EXPECT_EQ(p.cards, (QStringList{"AS", "TD"}));
         // ASSERT leaves only this lambda, which is enough to keep the index reads below from
         // running past a short list.
         ASSERT_EQ(p.items.size(), 2);
         EXPECT_EQ(p.items[0].id, "a");
         EXPECT_EQ(p.items[0].chips, 1.0);
         EXPECT_EQ(p.items[1].id, "b");
         EXPECT_EQ(p.items[1].chips, 2.5);
         EXPECT_EQ(p.inner.id, "in");
         EXPECT_EQ(p.inner.chips, 3.0);
         EXPECT_EQ(p.colour, Colour::Blue);
         EXPECT_EQ(p.code, "X1");
         EXPECT_EQ(p.level, 4);
         EXPECT_EQ(p.anyText, "t");
     }},
    {"NestedRecordKeepsDefaultsForItsAbsentKeys", R"({"inner":{"id":"only"},"items":[{}]})",
     nullptr,
     [](const Probe& p) {
         EXPECT_EQ(p.inner.id, "only");
         EXPECT_EQ(p.inner.chips, 0.0);
         // An empty object in a list still counts as an element: it gives one Item with its
         // defaults, not an empty list.
         ASSERT_EQ(p.items.size(), 1);
         EXPECT_EQ(p.items[0].id, QString());
     }},
    {"NullListElementsKeepTheirPlace", R"({"cards":[null,"KH"],"items":[null,{"id":"b"}]})",
     nullptr,
     [](const Probe& p) {
         // A null element becomes a default value and is not dropped, so "KH" stays at index 1.
         // QString compares a null string equal to an empty one, so either would match the ""
         // here.
         EXPECT_EQ(p.cards, (QStringList{"", "KH"}));
         ASSERT_EQ(p.items.size(), 2);
         EXPECT_EQ(p.items[0].id, QString());
         EXPECT_EQ(p.items[1].id, "b");
     }},
    {"EmptyListsStayEmpty", R"({"cards":[],"items":[]})", nullptr, expectDefaults},
    {"IntegerWrittenWithZeroFraction", R"({"count":3.0,"colour":1.0})", nullptr,
     [](const Probe& p) {
         // Being whole is what counts, not how the number is written: 3.0 reads as 3, while 2.5 in
         // the same field is a failure.
         EXPECT_EQ(p.count, 3);
         EXPECT_EQ(p.colour, Colour::Green);
     }},
    {"IntRangeEnds", R"({"count":-2147483648,"level":2147483647})", nullptr,
     [](const Probe& p) {
         // These are the last values that fit, one through the strict field and one through the
         // lenient field. One step further, 2147483648 or -2147483649, must fail and not wrap
         // round.
         EXPECT_EQ(p.count, INT_MIN);
         EXPECT_EQ(p.level, INT_MAX);
     }},
    {"EnumerationTakesAnyIntegerValue", R"({"colour":7})", nullptr,
     [](const Probe& p) { EXPECT_EQ(static_cast<int>(p.colour), 7); }},
    {"NumbersForDoubleAndFloat", R"({"amount":1e300,"ratio":-3})", nullptr,
     [](const Probe& p) {
         // The same 1e300 is a failure for count, so the size limit belongs to the integer kinds
         // and not to the parsing of numbers.
         EXPECT_EQ(p.amount, 1e300);
         EXPECT_EQ(p.ratio, -3.0f);
     }},
    {"NumberForLenientText", R"({"code":200})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.code, "200"); }},
    {"FractionForLenientText", R"({"code":12.5})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.code, "12.5"); }},
    {"TextForLenientInt", R"({"level":" 404 "})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.level, 404); }},
    {"AnyTextTakesObjectsListsAndNumbersAsEmpty", R"({"anyText":{"a":1}})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.anyText, QString()); }},
    {"AnyTextList", R"({"anyText":[1,2]})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.anyText, QString()); }},
    {"AnyTextNumber", R"({"anyText":5})", nullptr,
     [](const Probe& p) { EXPECT_EQ(p.anyText, QString()); }},

    {"NumberForText", R"({"text":5})", "text: expected string"},
    {"BoolForText", R"({"text":false})", "text: expected string"},
    {"TextForInt", R"({"count":"3"})", "count: expected integer"},
    {"FractionForInt", R"({"count":2.5})", "count: expected integer"},
    {"IntAboveRange", R"({"count":2147483648})", "count: expected integer"},
    {"IntBelowRange", R"({"count":-2147483649})", "count: expected integer"},
    {"HugeNumberForInt", R"({"count":1e300})", "count: expected integer"},
    {"FractionForEnumeration", R"({"colour":1.5})", "colour: expected integer"},
    {"NameForEnumeration", R"({"colour":"Blue"})", "colour: expected integer"},
    {"TextForDouble", R"({"amount":"12.5"})", "amount: expected number"},
    {"BoolForFloat", R"({"ratio":true})", "ratio: expected number"},
    {"NumberForBool", R"({"flag":1})", "flag: expected boolean"},
    {"TextForBool", R"({"flag":"true"})", "flag: expected boolean"},
    {"TextForList", R"({"cards":"AS"})", "cards: expected array"},
    {"ObjectForList", R"({"items":{"id":"a"}})", "items: expected array"},
    {"WrongElementInTextList", R"({"cards":["AS",5]})", "cards[1]: expected string"},
    {"WrongElementInRecordList", R"({"items":[{"id":"a"},7]})", "items[1]: expected object"},
    {"WrongFieldInListElement", R"({"items":[{},{},{"chips":"x"}]})",
     "items[2].chips: expected number"},
    {"ListForNestedRecord", R"({"inner":[]})", "inner: expected object"},
    {"WrongFieldInNestedRecord", R"({"inner":{"id":1}})", "inner.id: expected string"},
    {"BoolForLenientText", R"({"code":true})", "code: expected string or number"},
    {"WordForLenientInt", R"({"level":"abc"})", "level: expected integer or integer text"},
    {"FractionTextForLenientInt", R"({"level":"1.5"})", "level: expected integer or integer text"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. It
// makes a failure show the row's name in place of a dump of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DecoderRules : public ::testing::TestWithParam<Case> {};

// Parses the row's text with Qt, decodes the resulting object into a Probe, then checks either the
// message or the record. Json::Decode gets an already parsed object here, so JSON syntax errors
// are left to the PacketText tests.
TEST_P(DecoderRules, Object)
{
    const Case& c = GetParam();
    const auto object = QJsonDocument::fromJson(QByteArray(c.object)).object();
    // fromJson gives a null document for malformed text, and its object is empty. That would
    // decode to defaults, so a mistyped row expecting defaults would pass unnoticed; only a
    // literal {} may be empty.
    ASSERT_FALSE(object.isEmpty() && QByteArray(c.object) != "{}") << "bad fixture";
    const Json::Decoded<Probe> d = Json::Decode<Probe>(object);
    if (c.error) {
        EXPECT_FALSE(d.ok());
        EXPECT_EQ(d.error(), QString::fromUtf8(c.error));
    } else {
        // ASSERT stops here on failure, so the row's check does not run on a record that was not
        // decoded.
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_TRUE(d.error().isEmpty());
        if (c.check)
            c.check(d.value());
    }
}

// GoogleTest accepts only unique names made of ASCII letters, digits and underscores, which binds
// the name in every row. The first row runs as Cases/DecoderRules.Object/EmptyObjectGivesDefaults.
INSTANTIATE_TEST_SUITE_P(Cases, DecoderRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure deep inside a list of records of records names the whole path.
struct Outer {
    QList<Probe> probes;
    static constexpr auto fields = std::tuple{Json::Field{"probes", &Outer::probes}};
};

// Indexes count from 0. The second probe is probes[1], its second item is items[1], and that
// item's chips holds the list [1] where a number belongs, which gives probes[1].items[1].chips.
TEST(DecoderPaths, NestedListsNameEveryStep)
{
    const auto d = Json::DecodeObjectText<Outer>(
        R"({"probes":[{},{"items":[{"id":"x"},{"id":"y","chips":[1]}]}]})");
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error(), "probes[1].items[1].chips: expected number");
}

// Here the root value itself is wrong, so there is no key or index to put before the message. The
// same fault inside a list reads "items[1]: expected object".
TEST(DecoderPaths, NonObjectValueHasNoPath)
{
    EXPECT_EQ(Json::Decode<Item>(QJsonValue(3)).error(), "expected object");
    EXPECT_EQ(Json::DecodeObjectText<Item>("[1]").error(), "expected object");
}

struct PacketCase {
    const char* name;
    const char* packet;
    const char* error;  // nullptr: decodes
    // Stays nullptr in failing rows; the test reads it only after a successful decode.
    const char* roomId; // the decoded id when it decodes
};

struct RoomOnly {
    QString roomId;
    static constexpr auto fields = std::tuple{Json::Field{"roomId", &RoomOnly::roomId}};
};

// The record is the last element of the array, and what stands before it, such as an event name or
// null, is skipped. There is no falling back: [{"roomId":"r1"},null] fails at packet[1] although
// an object precedes the null. Errors inside the record start at its own key, so a wrong roomId
// reads "roomId: ..." without a packet index.
const PacketCase kPackets[] = {
    {"PushedEvent", R"(["ResetGame",{"roomId":"r1"}])", nullptr, "r1"},
    {"AckWithOneObject", R"([{"roomId":"r2"}])", nullptr, "r2"},
    {"LastObjectWins", R"([{"roomId":"first"},{"roomId":"last"}])", nullptr, "last"},
    {"LeadingNull", R"([null,{"roomId":"r3"}])", nullptr, "r3"},
    {"SurroundingBlanks", " \n[ \"E\" , {\"roomId\":\"r4\"} ]\n", nullptr, "r4"},
    {"EmptyArray", "[]", "packet: expected a non-empty array", nullptr},
    {"LastIsText", R"(["ResetGame","r1"])", "packet[1]: expected object", nullptr},
    {"LastIsNullAfterObject", R"([{"roomId":"r1"},null])", "packet[1]: expected object", nullptr},
    {"LastIsArray", R"([[{"roomId":"r1"}]])", "packet[0]: expected object", nullptr},
    {"ObjectNotArray", R"({"roomId":"r1"})", "packet: expected array", nullptr},
    {"WrongTypeInside", R"(["E",{"roomId":7}])", "roomId: expected string", nullptr},
};

void PrintTo(const PacketCase& c, std::ostream* os)
{
    *os << c.name;
}

class PacketRules : public ::testing::TestWithParam<PacketCase> {};

// Decodes each packet twice, from its bytes and from an array parsed by Qt, and requires the same
// outcome, so a change to one overload that misses the other shows up here.
TEST_P(PacketRules, TextAndArrayAgree)
{
    const PacketCase& c = GetParam();
    const auto fromText = Json::DecodePacket<RoomOnly>(QByteArray(c.packet));
    if (c.error) {
        EXPECT_FALSE(fromText.ok());
        EXPECT_EQ(fromText.error(), QString::fromUtf8(c.error));
    } else {
        ASSERT_TRUE(fromText.ok()) << fromText.error().toStdString();
        EXPECT_EQ(fromText->roomId, QString::fromUtf8(c.roomId));
    }
    const auto doc = QJsonDocument::fromJson(QByteArray(c.packet));
    // The other overload takes a QJsonArray, so the row whose packet is a bare object is checked
    // through its bytes only.
    if (doc.isArray()) {
        const auto fromArray = Json::DecodePacket<RoomOnly>(doc.array());
        EXPECT_EQ(fromArray.ok(), fromText.ok());
        EXPECT_EQ(fromArray.error(), fromText.error());
        // This runs for failing rows too, so both forms must also leave the same roomId behind
        // after a failure.
        EXPECT_EQ(fromArray->roomId, fromText->roomId);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketRules, ::testing::ValuesIn(kPackets),
                         [](const auto& info) { return std::string(info.param.name); });

// The inputs are an empty text, an unclosed array, a cut inside an object, a trailing comma and
// bytes that are not UTF-8. Only the start of the message is compared, so the offset itself can
// change without failing this test.
TEST(PacketText, InvalidJsonIsAFailureWithItsOffset)
{
    for (const char* text : {"", "[", R"(["E",{"roomId":"r1")", "[1,]", "\xff\xfe"}) {
        const auto d = Json::DecodePacket<RoomOnly>(QByteArray(text));
        EXPECT_FALSE(d.ok()) << text;
        EXPECT_TRUE(d.error().startsWith("invalid JSON at offset ")) << d.error().toStdString();
    }
}

TEST(PacketText, Utf8TextSurvives)
{
    // The packet goes in as a QString, not as bytes. In UTF-8 the two escaped characters take two
    // and three bytes, so a conversion through Latin-1 or one that cuts by character count would
    // damage the id.
    const auto d = Json::DecodePacket<RoomOnly>(QStringView(u"[{\"roomId\":\"Caf\u00e9 \u2660\"}]").toString());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->roomId, QStringView(u"Caf\u00e9 \u2660").toString());
}

} // namespace
