#include "core/format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A finite value as decimal significant digits: value = ±d0.d1d2... × 10^exponent.
// All text work below is done on these digits, so no binary rounding and no locale is
// involved once the value has been taken to its significant digits.
struct Decimal {
    bool negative = false;
    std::string digits; // exactly the requested number of significant digits
    int exponent = 0;

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Rounds a finite value to `significant` digits (correctly rounded, as printf would).
Decimal ToSignificant(double value, int significant)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   significant - 1);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    // text[i] == 'e', followed by a sign and the exponent digits
    int exponent = 0;
    std::from_chars(text.data() + i + 2, text.data() + text.size(), exponent);
    d.exponent = text[i + 1] == '-' ? -exponent : exponent;
    return d;
}

enum class Cut {
    HalfAwayFromZero,
    Truncate
};

// The magnitude of `d` with exactly `decimals` fraction digits: integer digits (at least one,
// no leading zeros) and fraction digits.
void ToFixed(const Decimal& d, int decimals, Cut cut, std::string& integerPart,
             std::string& fractionPart)
{
    const auto digitAt = [&d](int power) {
        const int index = d.exponent - power;
        return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] - '0' : 0;
    };
    std::string all;
    for (int power = std::max(d.exponent, 0); power >= -decimals; --power)
        all.push_back(char('0' + digitAt(power)));
    // The digits are a finite decimal, so a next digit of 5 or more means at least a half.
    if (cut == Cut::HalfAwayFromZero && digitAt(-decimals - 1) >= 5) {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[std::size_t(i)] == '9')
            all[std::size_t(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[std::size_t(i)];
    }
    integerPart = all.substr(0, all.size() - std::size_t(decimals));
    fractionPart = all.substr(all.size() - std::size_t(decimals));
    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// "###,###,##0.00" of a value already taken to its significant digits.
QString ChipFormat(const Decimal& d)
{
    std::string integerPart, fractionPart;
    ToFixed(d, 2, Cut::HalfAwayFromZero, integerPart, fractionPart);
    std::string text;
    const bool allZero = integerPart == "0" && fractionPart == "00";
    if (d.negative && !allZero)
        text.push_back('-');
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (i > 0 && (integerPart.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(integerPart[i]);
    }
    text.push_back('.');
    text += fractionPart;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// General format with `significant` digits: fixed notation for decimal exponents from -5 to
// significant - 1, exponent notation ("1.5E+15", "1E-06") outside.
QString GeneralFormat(double value, int significant)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    Decimal d = ToSignificant(value, significant);
    if (d.isZero())
        return QStringLiteral("0");
    const auto last = d.digits.find_last_not_of('0');
    d.digits.resize(last + 1);

    std::string text;
    if (d.negative)
        text.push_back('-');
    const int e = d.exponent;
    if (e >= significant || e < -5) {
        text.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            text.push_back('.');
            text.append(d.digits, 1);
        }
        text.push_back('E');
        text.push_back(e < 0 ? '-' : '+');
        const int magnitude = std::abs(e);
        if (magnitude < 10)
            text.push_back('0');
        text += std::to_string(magnitude);
    } else if (e >= 0) {
        const std::size_t integerDigits = std::size_t(e) + 1;
        if (d.digits.size() <= integerDigits) {
            text += d.digits;
            text.append(integerDigits - d.digits.size(), '0');
        } else {
            text.append(d.digits, 0, integerDigits);
            text.push_back('.');
            text.append(d.digits, integerDigits);
        }
    } else {
        text += "0.";
        text.append(std::size_t(-e - 1), '0');
        text += d.digits;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

QString MyExtension::ConvertToCommaSeparatedValue(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return ChipFormat(ToSignificant(value, 15));
}

QString MyExtension::ConvertToCommaSeparatedValue(float value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return ChipFormat(ToSignificant(double(value), 7));
}

QString MyExtension::FormatNumberUS(double value)
{
    if (std::isnan(value) || value < 1)
        return QStringLiteral("0");
    if (std::isinf(value))
        return NonFiniteText(value);

    // Number of whole thousands groups. The logarithm quotient is rounded and can land on the
    // next integer for values just below a power of 1000 (999.9999999999999 gives 1.0), so it
    // is corrected against the powers themselves.
    int n = int(std::log(value) / std::log(1000.0));
    while (n > 0 && value < std::pow(1000.0, n))
        --n;
    while (value >= std::pow(1000.0, n + 1))
        ++n;

    // The mantissa is cut to two decimals on its 15-significant-digit decimal form, so that
    // 1150 gives 1.15K rather than the 1.14K that cutting the binary 1.149999... would give.
    std::string integerPart, fractionPart;
    ToFixed(ToSignificant(value / std::pow(1000.0, n), 15), 2, Cut::Truncate, integerPart,
            fractionPart);
    if (integerPart.size() > 3) { // the mantissa reached 1000: it is one of the next unit
        ++n;
        integerPart = "1";
        fractionPart = "00";
    }

    QString text = QString::fromLatin1(integerPart.data(), qsizetype(integerPart.size()));
    while (!fractionPart.empty() && fractionPart.back() == '0')
        fractionPart.pop_back();
    if (!fractionPart.empty())
        text += QLatin1Char('.') + QString::fromLatin1(fractionPart.data(), qsizetype(fractionPart.size()));

    if (n < int(kUnits.size())) {
        const auto unit = kUnits[std::size_t(n)];
        text += QStringView(unit.data(), qsizetype(unit.size()));
    } else {
        text += QChar(char16_t(kLetterA + (n - 5) / 26));
        text += QChar(char16_t(kLetterA + (n - 5) % 26));
    }
    return text;
}

QString MyExtension::PlainNumber(double value)
{
    return GeneralFormat(value, 15);
}

float MyExtension::RoundTo(float value, float roundToValue)
{
    if (roundToValue == 0.0f)
        return value;
    const float quotient = value / roundToValue;
    float whole = std::floor(quotient);
    const float fraction = quotient - whole; // exact in single precision
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f))
        whole += 1.0f;
    return whole * roundToValue;
}

float MyExtension::doubleToFloat(double value)
{
    if (!std::isfinite(value))
        return float(value);
    const QByteArray text = PlainNumber(value).toLatin1();
    float result = 0.0f;
    const auto res = std::from_chars(text.constData(), text.constData() + text.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        const float magnitude = std::abs(value) >= 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
        return std::copysign(magnitude, float(value));
    }
    return result;
}

double MyExtension::floatToDouble(float value)
{
    if (!std::isfinite(value))
        return double(value);
    char buf[32];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::scientific, 6);
    double result = 0.0;
    std::from_chars(buf, written.ptr, result);
    return result;
}

QString Utility::GetShortenName(const QString& name) const
{
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.size() < 9)
        return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 8)
           + QStringLiteral("..");
}

QString Utility::GetActionName(int actionNumber) const
{
    switch (actionNumber) {
    case 0: return QStringLiteral("Small Blind");
    case 1: return QStringLiteral("Big Blind");
    case 2: return QStringLiteral("Check");
    case 3: return QStringLiteral("Bet");
    case 4: return QStringLiteral("Call");
    case 6: return QStringLiteral("Fold");
    case 7: return QStringLiteral("Timeout");
    case 8: return QStringLiteral("All-in");
    default: return QString();
    }
}

QString Utility::AddSpacesToSentence(const QString& text, bool preserveAcronyms) const
{
    if (text.isEmpty())
        return QString();
    QString result;
    result.reserve(text.size() * 2);
    result.append(text[0]);
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar p = text[i - 1];
        if (c.isUpper()) {
            const bool wordStart = p != u' ' && !p.isUpper();
            const bool acronymEnd = preserveAcronyms && p.isUpper() && i + 1 < text.size()
                                    && !text[i + 1].isUpper();
            if (wordStart || acronymEnd)
                result.append(u' ');
        }
        result.append(c);
    }
    return result;
}

QString Utility::GetHandRank(const QString& handRank) const
{
    return AddSpacesToSentence(handRank, true).toUpper();
}

GameType Utility::GetGameFormatFromString(QStringView text) const
{
    if (text == u"tournament")
        return GameType::Touranment;
    if (text == u"sng")
        return GameType::sng;
    return GameType::cash;
}

QString Utility::GetPacketString(const QString& packet) const
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(packet.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return QString();
    const QJsonArray array = document.array();
    if (array.isEmpty())
        return QString();
    const QJsonValue last = array.last();
    if (last.isString())
        return last.toString();
    if (last.isObject())
        return QString::fromUtf8(QJsonDocument(last.toObject()).toJson(QJsonDocument::Compact));
    if (last.isArray())
        return QString::fromUtf8(QJsonDocument(last.toArray()).toJson(QJsonDocument::Compact));
    // A scalar: its JSON text, taken from a one-element array "[...]".
    const QByteArray wrapped = QJsonDocument(QJsonArray{last}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}
