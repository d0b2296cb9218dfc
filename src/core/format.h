#pragma once
// Text forms of chip amounts and names, and the identity texts sent to the server.
//
// Every number form uses "," as the thousands separator and "." as the decimal separator,
// whatever the device language: nothing here reads the system locale. Negative amounts get
// the ASCII hyphen-minus "-", the sign that the server and every number parser understand.
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <optional>

#include "core/cards.h"
#include "core/vocabulary.h"

// Static conversions of numbers to text and back, plus the vocabulary conversions
// (ToEnum, EnumName) inherited from VocabularyConversions.
class MyExtension : public VocabularyConversions {
public:
    MyExtension() = delete;

    // Chip format "###,###,##0.00": the value taken to 15 significant digits, then rounded to
    // two decimals with halves away from zero; "-" in front of negative values. A value that
    // rounds to zero shows "0.00" without a sign.
    [[nodiscard]] static QString ConvertToCommaSeparatedValue(double value);
    // Slider format: the same pattern for a single-precision value taken to 7 significant digits.
    [[nodiscard]] static QString ConvertToCommaSeparatedValue(float value);
    // Whole amounts take the chip format (without this, an int argument would be ambiguous).
    template <std::integral T>
    [[nodiscard]] static QString ConvertToCommaSeparatedValue(T value)
    {
        return ConvertToCommaSeparatedValue(double(value));
    }

    // Short form with a unit suffix: 999 -> "999", 1500 -> "1.5K", 2500000 -> "2.5M".
    // Below 1 (and for NaN) "0". The mantissa is cut, not rounded, to two decimals.
    [[nodiscard]] static QString FormatNumberUS(double value);

    // Plain number: general format with at most 15 significant digits, no separators, no
    // trailing zeros, exponent form ("1E+15", "1.5E-06") at magnitudes of 1e15 and above or
    // below 1e-5. This is also the "amount text" sent to the server. Non-finite values give
    // "NaN", "Infinity" and "-Infinity".
    [[nodiscard]] static QString PlainNumber(double value);
    // Plain integer, for every integer type: decimal digits, "-" in front of negative values.
    template <std::integral T>
    requires(!std::same_as<T, bool>)
        [[nodiscard]] static QString PlainNumber(T value)
    {
        return QString::number(value);
    }

    // `value` rounded to a multiple of `roundToValue` in single precision, halves to the even
    // multiple: RoundTo(25, 10) = 20, RoundTo(35, 10) = 40. A step of 0 returns the value
    // unchanged.
    [[nodiscard]] static float RoundTo(float value, float roundToValue);

    // The float read back from the double's plain-number text (15 significant digits).
    // Magnitudes beyond the float range give an infinity, tiny ones a zero.
    [[nodiscard]] static float doubleToFloat(double value);
    // The double read back from the float written with 7 significant digits, so that a slider
    // value shown as 0.1 becomes the double 0.1, not the float's binary neighbour.
    [[nodiscard]] static double floatToDouble(float value);

    // The unit suffixes of the short form for 1000^0 .. 1000^4; larger groups use two letters
    // starting at kLetterA ("aa", "ab", ...).
    static constexpr std::array<std::u16string_view, 5> kUnits = {u"", u"K", u"M", u"B", u"T"};
    static constexpr int kLetterA = 97;
};

// Display texts for names, actions and hand ranks, the identity texts sent to the server,
// and the card lookup. One shared instance.
class Utility {
public:
    static Utility& Instance()
    {
        static Utility instance;
        return instance;
    }

    // `name` when it has fewer than 9 characters, else its first 8 followed by "..".
    // Characters are counted as Unicode code points, so a name is never cut inside one.
    [[nodiscard]] QString GetShortenName(const QString& name) const;
    // Label of a PokerPlayerAction number; "" for 5 and for every number without a member.
    [[nodiscard]] QString GetActionName(int actionNumber) const;
    // Inserts a blank before each capital that starts a new word: "RoyalFlush" -> "Royal Flush".
    // With preserveAcronyms a run of capitals stays joined: "ABCTest" -> "ABC Test"
    // (without it: "ABCTest").
    [[nodiscard]] QString AddSpacesToSentence(const QString& text, bool preserveAcronyms) const;
    // "TwoPair" -> "TWO PAIR"; "" -> "".
    [[nodiscard]] QString GetHandRank(const QString& handRank) const;
    // Exact comparison: "tournament" -> Touranment, "sng" -> sng, anything else -> cash.
    [[nodiscard]] GameType GetGameFormatFromString(QStringView text) const;

    [[nodiscard]] QString GetOSName() const { return QStringLiteral("android"); }
    QString GetApplicationVersion() const { return QStringLiteral(QM_APP_VERSION); }
    QString GetApplicationVersionWithOS() const
    {
        return QStringLiteral("v") + GetApplicationVersion() + QStringLiteral("a");
    }

    // The text of the last element of a packet's JSON array: a string element gives its
    // content, any other element its compact JSON text. Text that is not a JSON array, and
    // an empty array, give the empty text.
    [[nodiscard]] QString GetPacketString(const QString& packet) const;

    // The image of a card code in the shared card set (see core/cards.h); no value for a code
    // that breaks the format.
    [[nodiscard]] std::optional<CardImage> GetCard(QStringView code) const
    {
        return Cards::GetCard(code);
    }

private:
    Utility() = default;
};
