/*
 * Reads scalars for the text decoder, choosing by the first character of the value and consuming
 * it through the reader. The templates in the header call these overloads for fields and list
 * elements, after handling null themselves. Wrong means the value was consumed and the text can go
 * on, so the caller may continue with the next separator; Broken ends the whole decode.
 */
#include "core/json/decode_text.h"

#include <climits>
#include <cmath>

namespace Json::detail {

namespace {

// Qt reads every value that is not a string, literal, array or object as a number (and refuses
// it there when it is none); a stray comma or closing bracket is refused by skipValue.
bool startsNumber(char c)
{
    switch (c) {
    case '"':
    case 'n':
    case 't':
    case 'f':
    case '[':
    case '{':
    case ',':
    case ']':
    case '}':
        return false;
    default:
        return true;
    }
}

// The int rule of the QJsonObject decoder: a whole number in the int range (3.0 and 1e2 count).
bool wholeInt(double d, int& out)
{
    // The range is tested before the cast because converting a double outside the int range is
    // undefined. 2147483648 fails here, 2.5 fails on the truncation, and 1e2 gives 100.
    if (d < double(INT_MIN) || d > double(INT_MAX) || std::trunc(d) != d)
        return false;
    out = int(d);
    return true;
}

} // namespace

// The skip also checks the refused value's syntax, so a break inside it yields Broken and outranks
// the type failure.
Step skipWrong(TextReader& r, DecodeError& err, QString expected)
{
    err.expected = std::move(expected);
    return r.skipValue() ? Step::Wrong : Step::Broken;
}

Step readValue(TextReader& r, QString& out, As mode, DecodeError& err)
{
    const char c = r.peek();
    if (c == '"') {
        r.advance();
        return r.readString(out) ? Step::Read : Step::Broken;
    }
    if (mode == As::AnyText) {
        out.clear();
        return r.skipValue() ? Step::Read : Step::Broken;
    }
    // A character that starts no JSON value also passes startsNumber; readNumber then refuses it,
    // which makes the text Broken rather than the field Wrong.
    if (mode == As::NumberOrText && startsNumber(c)) {
        double d = 0;
        if (!r.readNumber(d))
            return Step::Broken;
        out = numberText(d);
        return Step::Read;
    }
    return skipWrong(r, err,
                     mode == As::NumberOrText ? QStringLiteral("string or number")
                                              : QStringLiteral("string"));
}

Step readValue(TextReader& r, int& out, As mode, DecodeError& err)
{
    auto expected = [mode] {
        return mode == As::NumberOrText ? QStringLiteral("integer or integer text")
                                        : QStringLiteral("integer");
    };
    const char c = r.peek();
    if (startsNumber(c)) {
        double d = 0;
        if (!r.readNumber(d))
            return Step::Broken;
        if (wholeInt(d, out))
            return Step::Read;
    } else if (c == '"' && mode == As::NumberOrText) {
        r.advance();
        QString text;
        if (!r.readString(text))
            return Step::Broken;
        if (intFromText(text, out))
            return Step::Read;
    } else {
        return skipWrong(r, err, expected());
    }
    // The number or text has already been consumed here, so skipWrong must not be used: it would
    // skip past what follows. 2.5 ends here, as does "abc" in NumberOrText mode.
    err.expected = expected();
    return Step::Wrong;
}

Step readValue(TextReader& r, double& out, As, DecodeError& err)
{
    if (!startsNumber(r.peek()))
        return skipWrong(r, err, QStringLiteral("number"));
    return r.readNumber(out) ? Step::Read : Step::Broken;
}

Step readValue(TextReader& r, float& out, As, DecodeError& err)
{
    if (!startsNumber(r.peek()))
        return skipWrong(r, err, QStringLiteral("number"));
    double d = 0;
    if (!r.readNumber(d))
        return Step::Broken;
    out = static_cast<float>(d);
    return Step::Read;
}

Step readValue(TextReader& r, bool& out, As, DecodeError& err)
{
    const char c = r.peek();
    if (c == 't') {
        r.advance();
        // Set before the remaining letters are checked; if they do not match, Broken fails the
        // whole decode and this value is dropped with the record.
        out = true;
        return r.readTrue() ? Step::Read : Step::Broken;
    }
    if (c == 'f') {
        r.advance();
        out = false;
        return r.readFalse() ? Step::Read : Step::Broken;
    }
    return skipWrong(r, err, QStringLiteral("boolean"));
}

} // namespace Json::detail
