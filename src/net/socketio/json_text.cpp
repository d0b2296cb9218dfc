#include "net/socketio/json_text.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace sio {
namespace {

char HexDigit(uint v)
{
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}

// A JSON string literal: quote and backslash escaped, the five usual control characters by their
// letters, the other ones below 0x20 as \u00xx, everything else as UTF-8.
bool AppendString(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    // Worst cases: 6 bytes for an escaped unit, 3 for a unit of UTF-8, 4 for a surrogate pair.
    out.resize(at + 2 + 6 * text.size());
    char* p = out.data() + at;
    *p++ = '"';
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            if (u >= 0x20 && u != u'"' && u != u'\\') {
                *p++ = char(u);
                continue;
            }
            *p++ = '\\';
            switch (u) {
            case u'"': *p++ = '"'; break;
            case u'\\': *p++ = '\\'; break;
            case 0x08: *p++ = 'b'; break;
            case 0x0C: *p++ = 'f'; break;
            case 0x0A: *p++ = 'n'; break;
            case 0x0D: *p++ = 'r'; break;
            case 0x09: *p++ = 't'; break;
            default:
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = HexDigit(u >> 4);
                *p++ = HexDigit(u & 0xF);
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            out.resize(at);
            return false; // an unpaired surrogate
        }
    }
    *p++ = '"';
    out.resize(p - out.constData());
    return true;
}

// The elements of arrays and objects are read where they stand (QJsonValueConstRef): a copy as a
// QJsonValue would build a container of its own for every string.
template <typename Value>
bool AppendValue(QByteArray& out, const Value& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return true;
    case QJsonValue::Double: {
        // A whole number made as one (an int, a qint64, or parsed from digits) is written as its
        // digits; a double in its shortest 'g' form, "null" when it is not finite. A number is
        // held without a container, so making it a value of its own costs nothing.
        const QCborValue number = QCborValue::fromJsonValue(QJsonValue(value));
        if (number.isInteger()) {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, number.toInteger());
            out.append(digits, written.ptr - digits);
        } else {
            const double d = number.toDouble();
            if (std::isfinite(d))
                out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            else
                out += "null";
        }
        return true;
    }
    case QJsonValue::String:
        return AppendString(out, value.toString());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out += '[';
        for (auto it = array.constBegin(); it != array.constEnd(); ++it) {
            if (it != array.constBegin())
                out += ',';
            if (!AppendValue(out, *it))
                return false;
        }
        out += ']';
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out += '{';
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it != object.constBegin())
                out += ',';
            if (!AppendString(out, it.key()))
                return false;
            out += ':';
            if (!AppendValue(out, it.value()))
                return false;
        }
        out += '}';
        return true;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return true;
    }
    out += "null";
    return true;
}

} // namespace

bool AppendCompactJson(QByteArray& out, const QJsonValue& value)
{
    const qsizetype at = out.size();
    if (AppendValue(out, value))
        return true;
    out.resize(at);
    return false;
}

bool AppendCompactJson(QByteArray& out, QJsonValueConstRef value)
{
    const qsizetype at = out.size();
    if (AppendValue(out, value))
        return true;
    out.resize(at);
    return false;
}

} // namespace sio
