#include "core/json/text_reader.h"

#include "core/json/decode.h"

#include <QVarLengthArray>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace Json::detail {

namespace {

static_assert(std::endian::native == std::endian::little, "the string scan reads bytes from the low end");

using Byte = unsigned char;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of each byte of `w` that is a quote, a backslash or not ASCII. Bits above the
// lowest one may be false (a borrow), so only the lowest is read.
inline std::uint64_t specialBytes(std::uint64_t w)
{
    const std::uint64_t quote = w ^ (kOnes * '"');
    const std::uint64_t backslash = w ^ (kOnes * '\\');
    return (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | w) & kHighs;
}

// The first byte from p on that is a quote, a backslash or not ASCII; `end` when there is none.
inline const Byte* skipPlain(const Byte* p, const Byte* end)
{
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (const std::uint64_t special = specialBytes(w))
            return p + (std::countr_zero(special) >> 3);
        p += 8;
    }
    while (p < end && *p != '"' && *p != '\\' && *p < 0x80)
        ++p;
    return p;
}

// The well-formed UTF-8 sequence that starts with the byte at p (not ASCII): its length, and its
// code point in `cp`; 0 when the bytes are no such sequence (a stray continuation byte, an
// overlong form, an encoded surrogate, a code point past U+10FFFF, a sequence cut short).
inline int utf8Sequence(const Byte* p, const Byte* end, char32_t& cp)
{
    const Byte b = p[0];
    const std::ptrdiff_t left = end - p;
    auto cont = [](Byte c) { return (c & 0xC0) == 0x80; };
    if (b < 0xC2)
        return 0;
    if (b < 0xE0) {
        if (left < 2 || !cont(p[1]))
            return 0;
        cp = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b < 0xF0) {
        if (left < 3)
            return 0;
        const Byte lo = b == 0xE0 ? 0xA0 : 0x80;
        const Byte hi = b == 0xED ? 0x9F : 0xBF;
        if (p[1] < lo || p[1] > hi || !cont(p[2]))
            return 0;
        cp = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return 3;
    }
    if (b < 0xF5) {
        if (left < 4)
            return 0;
        const Byte lo = b == 0xF0 ? 0x90 : 0x80;
        const Byte hi = b == 0xF4 ? 0x8F : 0xBF;
        if (p[1] < lo || p[1] > hi || !cont(p[2]) || !cont(p[3]))
            return 0;
        cp = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
             | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

inline int hexValue(Byte c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a string scan hands over. A string without escapes is given whole, as its bytes; one with
// escapes as the bytes before its first escape, then one code point at a time.
struct SkipSink {
    void plain(const char*, qsizetype, bool) {}
    void escapedStart(const char*, qsizetype, bool) {}
    void add(char32_t) {}
    void escapedEnd(const char*) {}
};

struct KeySink {
    TextReader::Key& key;
    void plain(const char* s, qsizetype n, bool)
    {
        key.data = s;
        key.size = n;
        key.escaped = false;
    }
    void escapedStart(const char* s, qsizetype, bool) { key.data = s; }
    void add(char32_t) {}
    void escapedEnd(const char* stop)
    {
        key.size = stop - key.data;
        key.escaped = true;
    }
};

struct TextSink {
    QString& out;
    QVarLengthArray<char16_t, 256> units;

    void plain(const char* s, qsizetype n, bool ascii)
    {
        out = ascii ? QString::fromLatin1(s, n) : QString::fromUtf8(s, n);
    }
    void escapedStart(const char* s, qsizetype n, bool ascii)
    {
        units.reserve(n + 16);
        const Byte* p = reinterpret_cast<const Byte*>(s);
        const Byte* const end = p + n;
        if (ascii) {
            for (; p < end; ++p)
                units.append(char16_t(*p));
            return;
        }
        // Already checked: every sequence here is well formed.
        while (p < end) {
            if (*p < 0x80) {
                units.append(char16_t(*p++));
                continue;
            }
            char32_t cp = 0;
            const int len = utf8Sequence(p, end, cp);
            add(cp);
            p += len;
        }
    }
    void add(char32_t cp)
    {
        if (cp < 0x10000) {
            units.append(char16_t(cp));
        } else {
            units.append(char16_t(0xD7C0 + (cp >> 10)));
            units.append(char16_t(0xDC00 | (cp & 0x3FF)));
        }
    }
    void escapedEnd(const char*)
    {
        out = QString(reinterpret_cast<const QChar*>(units.constData()), units.size());
    }
};

} // namespace

QString TextReader::errorMessage() const
{
    QJsonParseError error;
    error.offset = int(m_errorOffset);
    error.error = m_error;
    return parseErrorMessage(error);
}

void TextReader::eatBom()
{
    if (m_end - m_pos > 3 && Byte(m_pos[0]) == 0xEF && Byte(m_pos[1]) == 0xBB && Byte(m_pos[2]) == 0xBF)
        m_pos += 3;
}

bool TextReader::fail(QJsonParseError::ParseError error)
{
    return failAt(error, m_pos - m_head);
}

bool TextReader::failAt(QJsonParseError::ParseError error, qsizetype offset)
{
    m_error = error;
    m_errorOffset = offset;
    return false;
}

bool TextReader::end()
{
    eatSpace();
    if (m_pos < m_end)
        return fail(QJsonParseError::GarbageAtEnd);
    return true;
}

bool TextReader::separatorAfterBlanks()
{
    if (nextToken() != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    if (!eatSpace())
        return fail(QJsonParseError::UnterminatedObject);
    return true;
}

bool TextReader::literal(const char* rest, int needed)
{
    if (m_end - m_pos < needed)
        return fail(QJsonParseError::IllegalValue);
    for (; *rest; ++rest) {
        if (*m_pos++ != *rest)
            return fail(QJsonParseError::IllegalValue);
    }
    return true;
}

// Qt reads a string in up to two passes (the second only when it holds an escape); the errors
// and their offsets below are the ones those passes give. An unterminated string is reported one
// past the end of the text, as Qt's offset does.
template <class Sink>
bool TextReader::scanString(Sink& sink)
{
    const char* const start = m_pos;
    const Byte* const end = reinterpret_cast<const Byte*>(m_end);
    const Byte* p = reinterpret_cast<const Byte*>(m_pos);
    const qsizetype pastEnd = (m_end - m_head) + 1;
    bool ascii = true;
    for (;;) {
        p = skipPlain(p, end);
        if (p == end) {
            m_pos = m_end;
            return failAt(QJsonParseError::UnterminatedString, pastEnd);
        }
        if (*p == '"' || *p == '\\')
            break;
        char32_t cp = 0;
        const int len = utf8Sequence(p, end, cp);
        if (len == 0) {
            m_pos = reinterpret_cast<const char*>(p);
            return fail(QJsonParseError::IllegalUTF8String);
        }
        ascii = false;
        p += len;
    }
    const char* const stop = reinterpret_cast<const char*>(p);
    if (*p == '"') {
        m_pos = stop + 1;
        if (m_pos >= m_end)
            return fail(QJsonParseError::UnterminatedString);
        sink.plain(start, stop - start, ascii);
        return true;
    }
    if (stop + 1 >= m_end) {
        m_pos = stop + 1;
        return fail(QJsonParseError::UnterminatedString);
    }

    sink.escapedStart(start, stop - start, ascii);
    while (p < end && *p != '"') {
        const Byte c = *p;
        if (c == '\\') {
            ++p;
            if (p >= end) {
                m_pos = m_end;
                return fail(QJsonParseError::IllegalEscapeSequence);
            }
            const Byte escaped = *p++;
            char32_t cp = escaped;
            switch (escaped) {
            case 'b': cp = 0x8; break;
            case 'f': cp = 0xC; break;
            case 'n': cp = 0xA; break;
            case 'r': cp = 0xD; break;
            case 't': cp = 0x9; break;
            case 'u': {
                if (end - p < 4) {
                    m_pos = reinterpret_cast<const char*>(p);
                    return fail(QJsonParseError::IllegalEscapeSequence);
                }
                cp = 0;
                for (int i = 0; i < 4; ++i, ++p) {
                    const int digit = hexValue(*p);
                    if (digit < 0) {
                        m_pos = reinterpret_cast<const char*>(p);
                        return fail(QJsonParseError::IllegalEscapeSequence);
                    }
                    cp = cp << 4 | char32_t(digit);
                }
                break;
            }
            default:
                // '"', '\\' and '/' stand for themselves; so does any other character, as in Qt.
                break;
            }
            sink.add(cp);
        } else if (c < 0x80) {
            sink.add(c);
            ++p;
        } else {
            char32_t cp = 0;
            const int len = utf8Sequence(p, end, cp);
            if (len == 0) {
                m_pos = reinterpret_cast<const char*>(p);
                return fail(QJsonParseError::IllegalUTF8String);
            }
            sink.add(cp);
            p += len;
        }
    }
    if (p == end) {
        m_pos = m_end;
        return failAt(QJsonParseError::UnterminatedString, pastEnd);
    }
    m_pos = reinterpret_cast<const char*>(p) + 1;
    if (m_pos >= m_end)
        return fail(QJsonParseError::UnterminatedString);
    sink.escapedEnd(reinterpret_cast<const char*>(p));
    return true;
}

bool TextReader::readString(QString& out)
{
    TextSink sink{out, {}};
    return scanString(sink);
}

bool TextReader::readKey(Key& out)
{
    KeySink sink{out};
    return scanString(sink);
}

bool TextReader::Key::equals(const char* key, std::size_t keySize) const
{
    if (!escaped)
        return std::size_t(size) == keySize && sameBytes(data, key, keySize);
    // Unescaped on the fly; the name was checked when it was read.
    const Byte* p = reinterpret_cast<const Byte*>(data);
    const Byte* const end = p + size;
    std::size_t i = 0;
    while (p < end) {
        char32_t unit = *p++;
        if (unit == '\\') {
            unit = *p++;
            switch (unit) {
            case 'b': unit = 0x8; break;
            case 'f': unit = 0xC; break;
            case 'n': unit = 0xA; break;
            case 'r': unit = 0xD; break;
            case 't': unit = 0x9; break;
            case 'u':
                unit = 0;
                for (int k = 0; k < 4; ++k)
                    unit = unit << 4 | char32_t(hexValue(*p++));
                break;
            default:
                break;
            }
        } else if (unit >= 0x80) {
            return false; // not ASCII: no field key holds it
        }
        if (i >= keySize || unit != Byte(key[i]))
            return false;
        ++i;
    }
    return i == keySize;
}

// Qt's number: an optional minus, then 0 or any run of digits, an optional point with any run of
// digits, an optional exponent; the whole of it must then read as a finite double that is not
// zero by underflow. A number that ends the text is refused (TerminationByNumber).
bool TextReader::readNumber(double& out)
{
    const char* const start = m_pos;
    if (m_pos < m_end && *m_pos == '-')
        ++m_pos;
    const char* const digits = m_pos;
    if (m_pos < m_end && *m_pos == '0') {
        ++m_pos;
    } else {
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    const char* const digitsEnd = m_pos;
    bool whole = true;
    if (m_pos < m_end && *m_pos == '.') {
        whole = false;
        ++m_pos;
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        whole = false;
        ++m_pos;
        if (m_pos < m_end && (*m_pos == '-' || *m_pos == '+'))
            ++m_pos;
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos >= m_end)
        return fail(QJsonParseError::TerminationByNumber);

    // Whole numbers of up to 15 digits are exact as doubles: no rounding to do.
    const std::ptrdiff_t count = digitsEnd - digits;
    if (whole && count > 0 && count <= 15) {
        std::int64_t n = 0;
        for (const char* d = digits; d < digitsEnd; ++d)
            n = n * 10 + (*d - '0');
        out = double(start == digits ? n : -n);
        return true;
    }
    double d = 0;
    const auto [ptr, ec] = std::from_chars(start, m_pos, d, std::chars_format::general);
    if (ec != std::errc() || ptr != m_pos)
        return fail(QJsonParseError::IllegalNumber);
    out = d == 0 ? 0.0 : d;
    return true;
}

bool TextReader::member()
{
    SkipSink sink;
    return scanString(sink) && nameSeparator();
}

// Qt's parser descends into containers; here the open ones are a stack of bits (one per level:
// set for an object), so that a deep value costs no call depth.
bool TextReader::skipValue()
{
    constexpr int kWords = kNestingLimit / 64 + 1;
    std::uint64_t objects[kWords];
    int open = 0;
    auto push = [&](bool object) {
        const std::uint64_t bit = std::uint64_t(1) << (open % 64);
        if (object)
            objects[open / 64] |= bit;
        else
            objects[open / 64] &= ~bit;
        ++open;
    };
    auto topIsObject = [&] { return (objects[(open - 1) / 64] >> ((open - 1) % 64)) & 1; };

    for (;;) {
        // A value starts here.
        switch (*m_pos++) {
        case 'n':
            if (!readNull())
                return false;
            break;
        case 't':
            if (!readTrue())
                return false;
            break;
        case 'f':
            if (!readFalse())
                return false;
            break;
        case '"': {
            SkipSink sink;
            if (!scanString(sink))
                return false;
            break;
        }
        case '[':
            if (!enter())
                return false;
            if (!eatSpace())
                return fail(QJsonParseError::UnterminatedArray);
            if (*m_pos == ']') {
                ++m_pos;
                leave();
                break;
            }
            push(false);
            continue;
        case '{': {
            if (!enter())
                return false;
            const char token = nextToken();
            if (token == '}') {
                leave();
                break;
            }
            if (token != '"')
                return fail(QJsonParseError::UnterminatedObject);
            if (!member())
                return false;
            push(true);
            continue;
        }
        case ',':
            return fail(QJsonParseError::IllegalValue);
        case ']':
        case '}':
            return fail(QJsonParseError::MissingObject);
        default: {
            --m_pos;
            double ignored;
            if (!readNumber(ignored))
                return false;
            break;
        }
        }

        // A value ended: close the containers it ends, then go on to the next element or member.
        for (;;) {
            if (open == 0)
                return true;
            const char token = nextToken();
            if (!topIsObject()) {
                if (token == ']') {
                    --open;
                    leave();
                    continue;
                }
                if (token != ',')
                    return fail(eatSpace() ? QJsonParseError::MissingValueSeparator
                                           : QJsonParseError::UnterminatedArray);
                if (!eatSpace())
                    return fail(QJsonParseError::UnterminatedArray);
                break;
            }
            if (token == '}') {
                --open;
                leave();
                continue;
            }
            if (token != ',')
                return fail(QJsonParseError::UnterminatedObject);
            const char next = nextToken();
            if (next == '}')
                return fail(QJsonParseError::MissingObject);
            if (next != '"')
                return fail(QJsonParseError::UnterminatedObject);
            if (!member())
                return false;
            break;
        }
    }
}

} // namespace Json::detail
