/*
 * Compares number and text conversions with tables of expected results. The first half covers
 * amounts: grouped with two decimals, shortened with a unit, plain, rounded to a step, and carried
 * between float and double through their decimal text. The float and double overloads work at
 * different precision, so the same number may give different text. The second half covers the
 * Utility singleton's names, labels and packet text. One test changes the process-wide locale and
 * puts it back; the others keep their data local.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// NaN equals nothing, itself included, so the tests judge it by its text or with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ChipFormat, GroupsThousandsAndRoundsHalvesAwayFromZero)
{
    // Two decimals always remain. 0.125 is an exact half and goes up to 0.13, -2.675 goes away
    // from zero to -2.68, and 999999.995 carries through every digit to 1,000,000.00. 0.1 + 0.2
    // has a stray binary tail that is gone at 15 digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1500, "1,500.00"},
        {1234567, "1,234,567.00"},
        {-1500, "-1,500.00"},
        {999.5, "999.50"},
        {100, "100.00"},
        {12345678.9, "12,345,678.90"},
        {1e15, "1,000,000,000,000,000.00"},
        // Halves are judged on the 15-digit decimal value, not on the binary neighbour
        // (2.675 is stored as 2.67499999999999982236431605997495353221893310546875).
        {2.675, "2.68"},
        {-2.675, "-2.68"},
        {1.005, "1.01"},
        {0.125, "0.13"},
        {999999.995, "1,000,000.00"},
        {0.1 + 0.2, "0.30"},
        {0.005, "0.01"},
        {0.004, "0.00"},
        // A negative amount that rounds to zero shows no sign.
        {-0.004, "0.00"},
        {-0.0, "0.00"},
        {kNaN, "NaN"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(c.value)), c.text) << c.value;
}

TEST(ChipFormat, SliderFormatRoundsAtSevenSignificantDigits)
{
    // The float 2.675f is 2.6749999523...: at 7 digits it is 2.675000 and rounds up, while the
    // same number as a double (15 digits) rounds down.
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(2.675f)), "2.68");
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(double(2.675f))), "2.67");
    // 1234567.89f is stored as 1234567.875: 7 digits give 1234568.
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(1234567.89f)), "1,234,568.00");
    // As a double the value keeps its fraction .875, an exact half at two decimals, which goes
    // away from zero to .88.
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(double(1234567.89f))), "1,234,567.88");
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(1500.0f)), "1,500.00");
    // The float is slightly beyond -0.1, but 7 digits drop the excess. The sign stays because the
    // rounded amount is not zero.
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(-0.1f)), "-0.10");
}

// Digits after the second decimal are cut, not rounded, so 1999 is 1.99K and never 2K. Amounts
// below one, negative amounts and NaN all show as 0.
TEST(ShortForm, CutsTheMantissaAndPicksTheUnit)
{
    // Each unit stands for another factor of 1000. After T come letter pairs counted from n = 5:
    // 1e15 gives aa, 1e18 has n = 6 and gives ab, and 1e93 has n = 31, where 31 - 5 = 26 moves the
    // first letter on to ba.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {999, "999"},
        {1500, "1.5K"},
        {2500000, "2.5M"},
        {999.999, "999.99"},
        {1000, "1K"},
        {1999, "1.99K"},
        {1e6, "1M"},
        {1.5e9, "1.5B"},
        {1e9, "1B"},
        // Just below 1000 the logarithm quotient is already 1.0; the group count is checked
        // against the power itself, and the 15-digit mantissa 1000 moves up one unit.
        {std::nextafter(1000.0, 0.0), "1K"},
        {std::nextafter(1e6, 0.0), "1M"},
        {1e12, "1T"},
        {1150, "1.15K"}, // 1.15 * 100 is 114.99999999999999 in binary
        {999999.999, "999.99K"},
        {1, "1"},
        {1.999, "1.99"},
        {1e15, "1aa"},
        {2.5e18, "2.5ab"},
        {1e93, "1ba"}, // n = 31: 97 + 26 / 26, 97 + 26 % 26
        {0.5, "0"},
        {0, "0"},
        {-5000, "0"},
        {kNaN, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(MyExtension::FormatNumberUS(c.value)), c.text) << c.value;
}

// Plain digits hold up to 15 places before the point: 999999999999999 is written out, 1e15 turns
// into 1E+15. At the small end 0.00001 is still plain while 0.0000015 becomes 1.5E-06, the
// exponent having at least two digits.
TEST(PlainNumber, GeneralFormatWithFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1500, "1500"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},
        {250, "250"},
        {0, "0"},
        {-0.0, "0"},
        {-1500.25, "-1500.25"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {-2e20, "-2E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e300, "1E+300"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-06"},
        {1e-100, "1E-100"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(MyExtension::PlainNumber(c.value)), c.text) << c.value;

    EXPECT_EQ(S(MyExtension::PlainNumber(42)), "42");
    EXPECT_EQ(S(MyExtension::PlainNumber(-7)), "-7");
    // This is -(2^53 + 1), which a double cannot hold, so whole numbers must be written without
    // passing through one.
    EXPECT_EQ(S(MyExtension::PlainNumber(qint64(-9007199254740993))), "-9007199254740993");
    // The largest 32-bit unsigned value; read as a signed int it would come out as -1.
    EXPECT_EQ(S(MyExtension::PlainNumber(4294967295u)), "4294967295");
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(-1234567)), "-1,234,567.00");
}

// Every form stays "," and "." when the app's and the C library's locales use other separators.
TEST(NumberForms, IgnoreTheLocale)
{
    // Holds a copy of the default locale for the restore at the end.
    const QLocale previous;
    // German swaps the two separators, with a point between thousands and a comma before decimals,
    // so any form that follows the locale would show up below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns a pointer to storage that the next call may overwrite, so the name is
    // copied into a string first.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // when installed; harmless when not

    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(1234567.5)), "1,234,567.50");
    EXPECT_EQ(S(MyExtension::ConvertToCommaSeparatedValue(1234.5f)), "1,234.50");
    EXPECT_EQ(S(MyExtension::FormatNumberUS(1500)), "1.5K");
    EXPECT_EQ(S(MyExtension::PlainNumber(12.5)), "12.5");
    EXPECT_EQ(MyExtension::doubleToFloat(12.5), 12.5f);
    EXPECT_EQ(MyExtension::floatToDouble(0.1f), 0.1);

    // Both settings belong to the whole process; left as they are, later tests would run with
    // German separators. The checks above use EXPECT, so a failed one still gets here.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previous);
}

TEST(RoundTo, RoundsToTheNearestStepWithHalvesToEven)
{
    // The quotient is rounded to the nearest whole number, halves to the even one: 25 / 10 = 2.5
    // gives 2 and so 20, 35 / 10 = 3.5 gives 4 and so 40. Likewise 1.25 / 0.5 = 2.5 gives 2 steps,
    // which is 1.0.
    const struct {
        float value, step, expected;
    } cases[] = {
        {25, 10, 20}, {35, 10, 40}, {26, 10, 30}, {24, 10, 20}, {15, 10, 20}, {-25, 10, -20}, {-26, 10, -30}, {1.25f, 0.5f, 1.0f}, {0.75f, 0.5f, 1.0f}, {0, 10, 0}, {12.5f, 0, 12.5f}, // a zero step leaves the value alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyExtension::RoundTo(c.value, c.step), c.expected)
            << c.value << " to " << c.step;
}

TEST(SliderConversions, GoThroughTheDecimalText)
{
    // 0.1 shown on a slider is the double 0.1, not the float's binary neighbour.
    EXPECT_EQ(MyExtension::floatToDouble(0.1f), 0.1);
    // Shows that a plain cast would not do: it keeps the float's binary error, about 0.0000000015.
    EXPECT_NE(double(0.1f), 0.1);
    EXPECT_EQ(MyExtension::floatToDouble(12.5f), 12.5);
    // The float holds 1234567.875, and its 7-digit text is 1234568, so the fraction is lost on the
    // way.
    EXPECT_EQ(MyExtension::floatToDouble(1234567.89f), 1234568.0);
    EXPECT_EQ(MyExtension::floatToDouble(-0.3f), -0.3);

    EXPECT_EQ(MyExtension::doubleToFloat(0.1), 0.1f);
    EXPECT_EQ(MyExtension::doubleToFloat(12.5), 12.5f);
    // 2^24 + 1 lies midway between two floats, and the tie goes to the even one, 16777216.
    EXPECT_EQ(MyExtension::doubleToFloat(16777217.0), 16777216.0f);
    // Values beyond the float range become infinity with their sign, and one too small for it
    // becomes zero.
    EXPECT_EQ(MyExtension::doubleToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(MyExtension::doubleToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(MyExtension::doubleToFloat(1e-300), 0.0f);
    EXPECT_TRUE(std::isnan(MyExtension::doubleToFloat(kNaN)));
}

TEST(Utility, ShortensNamesOfNineCharactersOrMore)
{
    // Eight characters fit; from nine on the first eight stay and two dots follow. Eight card
    // symbols take sixteen UTF-16 units but still count as eight, so they are left whole.
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("Ann"), QStringLiteral("Ann")},
        {QStringLiteral("12345678"), QStringLiteral("12345678")},
        {QStringLiteral("123456789"), QStringLiteral("12345678..")},
        {QStringLiteral("LongPlayerName"), QStringLiteral("LongPlay..")},
        // Code points outside the basic plane count as one character and are never split.
        {QString::fromUtf8("\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1"),
         QString::fromUtf8("\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1\U0001F0A1")},
        {QString::fromUtf8("abcdefg\U0001F0A1xyz"), QString::fromUtf8("abcdefg\U0001F0A1..")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Utility::Instance().GetShortenName(c.name)), S(c.expected));
}

TEST(Utility, ActionNames)
{
    // Numbers without a name give an empty text, whether they are gaps in the list, such as 5 and
    // 9, or outside it, such as -1 and 100.
    const struct {
        int action;
        const char* name;
    } cases[] = {
        {0, "Small Blind"},
        {1, "Big Blind"},
        {2, "Check"},
        {3, "Bet"},
        {4, "Call"},
        {5, ""},
        {6, "Fold"},
        {7, "Timeout"},
        {8, "All-in"},
        {9, ""},
        {-1, ""},
        {100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Utility::Instance().GetActionName(c.action)), c.name) << c.action;
}

TEST(Utility, AddsSpacesBetweenJoinedWords)
{
    // A capital after a lower-case letter gets a space before it. With preserveAcronyms a capital
    // that ends a run and starts a word gets one too: in ABCTest the T is followed by e, which
    // gives ABC Test. A space already there is not doubled.
    const struct {
        const char* text;
        bool preserveAcronyms;
        const char* expected;
    } cases[] = {
        {"", true, ""},
        {"RoyalFlush", true, "Royal Flush"},
        {"FourOfAKind", true, "Four Of A Kind"},
        {"FourOfAKind", false, "Four Of AKind"}, // "AK" is a run of capitals
        {"ABCTest", true, "ABC Test"},
        {"ABCTest", false, "ABCTest"},
        {"ABC", true, "ABC"},
        {"Royal Flush", true, "Royal Flush"},
        {"lowerThenUpper", false, "lower Then Upper"},
        {"x", false, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Utility::Instance().AddSpacesToSentence(QString::fromUtf8(c.text),
                                                            c.preserveAcronyms)),
                  c.expected)
            << c.text << " " << c.preserveAcronyms;
}

// The labels are the joined words split and put in upper case. ThreeOfAKind needs the acronym
// rule, or its last two words would run together as AKIND.
TEST(Utility, HandRankLabels)
{
    const struct {
        const char* rank;
        const char* label;
    } cases[] = {
        {"HighCard", "HIGH CARD"},
        {"OnePair", "ONE PAIR"},
        {"TwoPair", "TWO PAIR"},
        {"ThreeOfAKind", "THREE OF A KIND"},
        {"Straight", "STRAIGHT"},
        {"Flush", "FLUSH"},
        {"FullHouse", "FULL HOUSE"},
        {"FourOfAKind", "FOUR OF A KIND"},
        {"StraightFlush", "STRAIGHT FLUSH"},
        {"RoyalFlush", "ROYAL FLUSH"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Utility::Instance().GetHandRank(QString::fromUtf8(c.rank))), c.label);
}

TEST(Utility, IdentityTexts)
{
    const Utility& u = Utility::Instance();
    // Expected on every platform the tests run on; there is no case for the host system.
    EXPECT_EQ(S(u.GetOSName()), "android");
    EXPECT_EQ(S(u.GetApplicationVersion()), QM_APP_VERSION);
    EXPECT_EQ(S(u.GetApplicationVersionWithOS()), std::string("v") + QM_APP_VERSION + "a");
}

TEST(Utility, PacketStringIsTheLastElementOfTheArray)
{
    const Utility& u = Utility::Instance();
    const QString answer = u.GetPacketString(
        QStringLiteral(R"([null,{"status":"success","message":"","result":{"n":1.5}}])"));
    // Parsed again instead of compared as text, so the check does not depend on key order or
    // spacing.
    const QJsonObject object = QJsonDocument::fromJson(answer.toUtf8()).object();
    EXPECT_EQ(S(object.value(u"status").toString()), "success");
    EXPECT_EQ(object.value(u"result").toObject().value(u"n").toDouble(), 1.5);

    // A string element comes back without its quotes, any other as its JSON text. An empty array,
    // a packet that is not an array and broken JSON all give an empty text.
    const struct {
        const char* packet;
        const char* text;
    } cases[] = {
        {R"(["Chat","hello"])", "hello"},
        {R"([[1,2]])", "[1,2]"},
        {R"([1,2.5])", "2.5"},
        {R"([true])", "true"},
        {R"([])", ""},
        {R"({"status":"success"})", ""},
        {"not json", ""},
        {"", ""},
        {R"(["unterminated")", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(u.GetPacketString(QString::fromUtf8(c.packet))), c.text) << c.packet;
}

} // namespace
