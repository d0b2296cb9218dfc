/*
 * Reads single JSON values into C++ scalars, words the failures and opens packets for the
 * QJsonObject decoder. The header's templates walk a record's fields and call the decodeValue
 * overloads here; an overload that refuses a value sets only `expected`, and its callers add the
 * path step by step as they return. The packet functions run before that walk and report through a
 * plain error text. numberText and intFromText also serve the text decoder, so a change to them
 * alters both.
 */
#include "core/json/decode.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <climits>
#include <cmath>

namespace Json {

QString DecodeError::message() const
{
    const QString what = QStringLiteral("expected ") + expected;
    if (path.isEmpty())
        return what;
    return path + QStringLiteral(": ") + what;
}

// Runs from the innermost failure outwards, so each step goes in front. A path that starts with an
// index takes the key without a dot: "[2].chips" becomes "playerInfo[2].chips".
void DecodeError::prependKey(QLatin1String key)
{
    if (path.isEmpty())
        path = key;
    else if (path.startsWith(u'['))
        path.prepend(key);
    else
        path = key + QLatin1Char('.') + path;
}

void DecodeError::prependIndex(qsizetype index)
{
    QString step = QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    // A dot is needed only before a key: index 0 in front of "[1]" gives "[0][1]", in front of
    // "chips" it gives "[0].chips".
    if (!path.isEmpty() && !path.startsWith(u'['))
        step += QLatin1Char('.');
    path.prepend(step);
}

namespace detail {

QString numberText(double d)
{
    // Below 2^53 in magnitude the cast to qint64 cannot overflow, so 200.0 becomes "200";
    // fractions, larger numbers and non-finite ones take the shortest form below.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

bool intFromText(const QString& text, int& out)
{
    bool ok = false;
    // toInt refuses empty text, fractions and overflow: " 42 " gives 42, while "4.5" and
    // "2147483648" fail and leave `out` as it was.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    out = n;
    return true;
}

QString parseErrorMessage(const QJsonParseError& error)
{
    return QStringLiteral("invalid JSON at offset %1: %2").arg(error.offset).arg(error.errorString());
}

bool decodeValue(ValueRef v, QString& out, As mode, DecodeError& err)
{
    if (v.isString()) {
        out = v.toString();
        return true;
    }
    if (mode == As::AnyText) {
        out.clear();
        return true;
    }
    if (mode == As::NumberOrText && v.isDouble()) {
        out = numberText(v.toDouble());
        return true;
    }
    err.expected = mode == As::NumberOrText ? QStringLiteral("string or number")
                                            : QStringLiteral("string");
    return false;
}

bool decodeValue(ValueRef v, int& out, As mode, DecodeError& err)
{
    if (v.isDouble()) {
        // toInteger gives the fallback for a number with a fraction or beyond 64 bits; the
        // fallback itself is outside the int range, so it is refused with them.
        const qint64 whole = v.toInteger(LLONG_MIN);
        if (whole >= INT_MIN && whole <= INT_MAX) {
            out = static_cast<int>(whole);
            return true;
        }
    } else if (mode == As::NumberOrText && v.isString() && intFromText(v.toString(), out)) {
        return true;
    }
    // Numbers with a fraction or outside the int range end here too, not only values of another
    // type.
    err.expected = mode == As::NumberOrText ? QStringLiteral("integer or integer text")
                                            : QStringLiteral("integer");
    return false;
}

bool decodeValue(ValueRef v, double& out, As, DecodeError& err)
{
    if (!v.isDouble()) {
        err.expected = QStringLiteral("number");
        return false;
    }
    out = v.toDouble();
    return true;
}

bool decodeValue(ValueRef v, float& out, As, DecodeError& err)
{
    if (!v.isDouble()) {
        err.expected = QStringLiteral("number");
        return false;
    }
    out = static_cast<float>(v.toDouble());
    return true;
}

bool decodeValue(ValueRef v, bool& out, As, DecodeError& err)
{
    if (!v.isBool()) {
        err.expected = QStringLiteral("boolean");
        return false;
    }
    out = v.toBool();
    return true;
}

bool lastObject(const QJsonArray& packet, QJsonObject& out, QString& error)
{
    if (packet.isEmpty()) {
        error = QStringLiteral("packet: expected a non-empty array");
        return false;
    }
    const QJsonValue last = packet.last();
    if (!last.isObject()) {
        // The index is that of the last element: a packet of two that ends in a text gives
        // "packet[1]: expected object".
        error = QStringLiteral("packet[%1]: expected object").arg(packet.size() - 1);
        return false;
    }
    out = last.toObject();
    return true;
}

namespace {

bool parse(const QByteArray& text, QJsonDocument& doc, QString& error)
{
    QJsonParseError parseError;
    doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = parseErrorMessage(parseError);
        return false;
    }
    return true;
}

} // namespace

bool parseArray(const QByteArray& text, QJsonArray& out, QString& error)
{
    QJsonDocument doc;
    if (!parse(text, doc, error))
        return false;
    if (!doc.isArray()) {
        error = QStringLiteral("packet: expected array");
        return false;
    }
    out = doc.array();
    return true;
}

// Broken text gives Qt's error and offset, a valid array gives "expected object"; `out` is written
// only on success.
bool parseObject(const QByteArray& text, QJsonObject& out, QString& error)
{
    QJsonDocument doc;
    if (!parse(text, doc, error))
        return false;
    if (!doc.isObject()) {
        error = QStringLiteral("expected object");
        return false;
    }
    out = doc.object();
    return true;
}

} // namespace detail
} // namespace Json
