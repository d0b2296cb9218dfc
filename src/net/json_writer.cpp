/*
 * Builds a JSON object in one byte buffer, so members stand in the order of the calls. Each value
 * method has Key write the separator and quoted key, then appends its value. The buffer stays
 * unclosed; Json() adds the brace to a copy.
 */
#include "net/json_writer.h"

#include "core/format.h"

#include <cmath>

void JsonObjectWriter::AppendString(QByteArray& out, QStringView text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        // Unsigned, since UTF-8 bytes from 0x80 up would be negative as signed chars, pass the
        // test below 0x20 and index hex out of range.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += ch; // UTF-8 passes through: JSON text is UTF-8
            }
        }
    }
    out += '"';
}

QByteArray JsonObjectWriter::NumberText(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    return MyExtension::PlainNumber(value).toLatin1();
}

void JsonObjectWriter::Key(QStringView key)
{
    // The buffer starts as "{", so a size above 1 means a member precedes this one. Repeated keys
    // are not detected.
    if (body_.size() > 1)
        body_ += ',';
    AppendString(body_, key);
    body_ += ':';
}

JsonObjectWriter& JsonObjectWriter::Text(QStringView key, QStringView value)
{
    Key(key);
    AppendString(body_, value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Int(QStringView key, qint64 value)
{
    Key(key);
    body_ += QByteArray::number(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Bool(QStringView key, bool value)
{
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Number(QStringView key, double value)
{
    Key(key);
    body_ += NumberText(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Amount(QStringView key, double value)
{
    Key(key);
    // A non-finite amount is sent as the string "0".
    body_ += '"';
    body_ += NumberText(value);
    body_ += '"';
    return *this;
}
