// The text decoder's own choices, where the JSON standard leaves room or where Qt's parser and
// the standard part, each pinned on a small record with one field of every kind; every case is
// also checked against the QJsonObject decoder, which must agree.
#include "core/json/decode_text.h"
#include "decoder_agreement.h"
#include "print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct Item {
    QString id;
    double chips = 0;

    static constexpr auto fields = std::tuple{
        Json::Field{"id", &Item::id},
        Json::Field{"chips", &Item::chips},
    };
};

struct Probe {
    QString text;
    int count = 0;
    double amount = 0;
    bool flag = false;
    bool on = true; // a default that is not the type's own
    QStringList cards;
    QList<Item> items;
    Item inner;
    QString code;  // text or number
    int level = 0; // number or text holding a number

    static constexpr auto fields = std::tuple{
        Json::Field{"text", &Probe::text},
        Json::Field{"count", &Probe::count},
        Json::Field{"amount", &Probe::amount},
        Json::Field{"flag", &Probe::flag},
        Json::Field{"on", &Probe::on},
        Json::Field{"cards", &Probe::cards},
        Json::Field{"items", &Probe::items},
        Json::Field{"inner", &Probe::inner},
        Json::Field{"code", &Probe::code, Json::As::NumberOrText},
        Json::Field{"level", &Probe::level, Json::As::NumberOrText},
    };
};

struct Case {
    const char* name;
    QByteArray object; // the JSON text decoded
    const char* error; // the failure message; nullptr when it decodes
    std::function<void(const Probe&)> check = {};
};

QByteArray Deep(int levels)
{
    return "{\"other\":" + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "}";
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // Keys given twice: the last value counts, as in a parsed QJsonObject.
        {"DuplicateKeyLastValueCounts", R"({"text":"a","count":1,"text":"b"})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.text, "b");
             EXPECT_EQ(p.count, 1);
         }},
        {"DuplicateNullRestoresTheDefault", R"({"on":false,"count":3,"on":null,"count":null})", nullptr,
         [](const Probe& p) {
             EXPECT_TRUE(p.on);
             EXPECT_EQ(p.count, 0);
         }},
        {"DuplicateReplacesAWrongType", R"({"count":"x","count":2})", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.count, 2); }},
        {"DuplicateOfAWrongTypeFails", R"({"count":2,"count":"x"})", "count: expected integer"},
        {"DuplicateListIsNotAppended", R"({"cards":["AS","KD"],"cards":["QH"]})", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.cards, QStringList{"QH"}); }},
        {"DuplicateRecordStartsAfresh", R"({"inner":{"id":"a","chips":1},"inner":{"chips":2}})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.inner.id, QString());
             EXPECT_EQ(p.inner.chips, 2.0);
         }},
        {"KeySpeltWithEscapesMatches", R"({"te\u0078t":"x","\u0063ount":4})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.text, "x");
             EXPECT_EQ(p.count, 4);
         }},
        {"KeysInAnyOrder", R"({"level":5,"items":[{"chips":1,"id":"i"}],"text":"t"})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.level, 5);
             EXPECT_EQ(p.text, "t");
             ASSERT_EQ(p.items.size(), 1);
             EXPECT_EQ(p.items[0].id, "i");
         }},
        // Of several wrong fields the first of the field list is named, not the first in the text.
        {"FirstListedWrongFieldIsNamed", R"({"inner":{"chips":"x"},"flag":1,"text":5})",
         "text: expected string"},
        {"FirstWrongElementIsNamed", R"({"items":[{},{"chips":true},{"id":1}]})",
         "items[1].chips: expected number"},
        // A broken text is reported wherever the break is, before any wrong type.
        {"BrokenAfterAWrongType", R"({"count":"x","text":})",
         "invalid JSON at offset 21: object is missing after a comma"},
        {"BrokenInsideASkippedValue", R"({"other":{"a":[1,2,]},"text":"t"})",
         "invalid JSON at offset 20: object is missing after a comma"},
        // Strings: UTF-8 to UTF-16, escapes; Qt keeps control characters, unknown escapes and lone
        // surrogates, and so does this decoder.
        {"Utf8AndEscapes", "{\"text\":\"caf\xc3\xa9 \\u2660 \xf0\x9f\x82\xa1 \\ud83c\\udca1\\n\"}", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.text, QStringView(u"caf\u00e9 \u2660 \U0001F0A1 \U0001F0A1\n").toString()); }},
        {"ControlCharactersKept", "{\"text\":\"a\tb\x01\"}", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.text, QStringView(u"a\tb\u0001").toString()); }},
        {"UnknownEscapeIsTheCharacter", R"({"text":"\x\q"})", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.text, "xq"); }},
        {"LoneSurrogateKept", R"({"text":"\ud800!"})", nullptr,
         [](const Probe& p) {
             ASSERT_EQ(p.text.size(), 2);
             EXPECT_EQ(p.text[0].unicode(), 0xD800);
         }},
        {"BadUnicodeEscape", R"({"text":"\u12x4"})", "invalid JSON at offset 13: invalid escape sequence"},
        {"InvalidUtf8", "{\"text\":\"\xc0\x80\"}", "invalid JSON at offset 9: invalid UTF8 string"},
        {"EncodedSurrogate", "{\"text\":\"\xed\xa0\x80\"}", "invalid JSON at offset 9: invalid UTF8 string"},
        {"ByteOrderMarkIgnored", "\xef\xbb\xbf{\"text\":\"x\"}", nullptr,
         [](const Probe& p) { EXPECT_EQ(p.text, "x"); }},
        // Numbers: the nearest double; an int field takes whole values in range, however written.
        {"IntWrittenAsFractionOrExponent", R"({"count":1.0,"level":1e2})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.count, 1);
             EXPECT_EQ(p.level, 100);
         }},
        {"IntRefusesAFraction", R"({"count":1.5})", "count: expected integer"},
        {"IntRefusesOutOfRange", R"({"count":1e10})", "count: expected integer"},
        {"NumbersWithoutDigitsAroundThePoint", R"({"amount":.5,"count":1.})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.amount, 0.5);
             EXPECT_EQ(p.count, 1);
         }},
        {"NegativeZeroIsZero", R"({"amount":-0.0,"code":-0})", nullptr,
         [](const Probe& p) {
             EXPECT_FALSE(std::signbit(p.amount));
             EXPECT_EQ(p.code, "0");
         }},
        {"NearestDouble", R"({"amount":0.1000000000000000055511151231257827,"code":9007199254740993})", nullptr,
         [](const Probe& p) {
             EXPECT_EQ(p.amount, 0.1);
             EXPECT_EQ(p.code, "9007199254740992");
         }},
        {"NumberPastADouble", R"({"amount":1e400})", "invalid JSON at offset 15: illegal number"},
        {"NumberUnderflowingToZero", R"({"amount":1e-400})", "invalid JSON at offset 16: illegal number"},
        {"LeadingZero", R"({"count":01})", "invalid JSON at offset 11: unterminated object"},
        // Structure.
        {"TrailingCommaInList", R"({"cards":["AS",]})", "invalid JSON at offset 16: object is missing after a comma"},
        {"TrailingCommaInObject", R"({"text":"t",})", "invalid JSON at offset 13: object is missing after a comma"},
        {"StringEndsTheText", R"({"text":"t)", "invalid JSON at offset 11: unterminated string"},
        {"NestedToTheLimit", Deep(1024), nullptr, [](const Probe&) {}},
        {"NestedPastTheLimit", Deep(1025), "invalid JSON at offset 1033: too deeply nested document"},
        {"ArrayForTheRecord", R"([{"text":"t"}])", "expected object"},
    };
    return cases;
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class TextDecoderRules : public ::testing::TestWithParam<Case> {};

TEST_P(TextDecoderRules, Object)
{
    const Case& c = GetParam();
    const Json::Decoded<Probe> d = Json::DecodeText<Probe>(c.object);
    if (c.error) {
        EXPECT_FALSE(d.ok());
        EXPECT_EQ(d.error(), QString::fromUtf8(c.error));
    } else {
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        c.check(d.value());
    }
    EXPECT_EQ(DecoderAgreement::Disagreement<Probe>(c.object), QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDecoderRules, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The decoded record owns its texts: the frame's bytes can go as soon as the decode returns.
TEST(TextDecoder, RecordOutlivesTheFrame)
{
    QByteArray frame = R"(["E",{"text":"plain","cards":["AS"],"items":[{"id":"caf\u00e9"}]}])";
    const Json::Decoded<Probe> d = Json::DecodePacketText<Probe>(frame);
    frame.fill('x');
    frame.clear();
    frame.squeeze();
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->text, "plain");
    EXPECT_EQ(d->cards, QStringList{"AS"});
    EXPECT_EQ(d->items.value(0).id, QStringView(u"caf\u00e9").toString());
}

} // namespace
