#pragma once
// A pull parser over the UTF-8 text of one JSON document, read in place: no document tree, no
// copy of the text. The record decoder (decode_text.h) drives it with the records' field lists,
// one value at a time; whatever a record does not take is skipped, and checked all the same.
//
// The text is read by exactly the rules of QJsonDocument::fromJson, so that the text decoder and
// the QJsonObject decoder give the same outcome for every input, a refused text included (the
// same error at the same offset):
//   - refused, as the JSON standard says: trailing commas, leading zeros, a value missing,
//     unquoted or single-quoted keys, bad literals, invalid UTF-8 (overlong forms, encoded
//     surrogates, code points past U+10FFFF, cut sequences), a \u escape without four hex digits,
//     anything but blanks after the document, a document that is not an object or an array, and
//     more than 1024 levels of nesting;
//   - refused as well: a number a double cannot hold (1e400) or too small to be told from zero
//     (1e-400);
//   - taken, as Qt takes them: a control character inside a string (kept as it is), an unknown
//     escape (it stands for the character escaped: \x is x), a number without digits before or
//     after its point (.5, 1.), a \u escape of a lone surrogate (kept as that UTF-16 unit), and a
//     leading UTF-8 byte-order mark (ignored).
// A number is read as the double nearest to it; -0 reads as 0, as the QJsonValue of -0 does.
//
// Each reading call returns false once the text is found broken; the error and its offset are
// then kept, and nothing more should be read.
#include <QByteArrayView>
#include <QJsonParseError>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Json::detail {

// True when the n bytes at a and b are the same; inline for the short runs of member names.
inline bool sameBytes(const char* a, const char* b, std::size_t n)
{
    auto load8 = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    auto load4 = [](const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            if (load8(a + i) != load8(b + i))
                return false;
        }
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4)
        return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

class TextReader {
public:
    // Containers deeper than this make the text broken (DeepNesting), as for QJsonDocument.
    static constexpr int kNestingLimit = 1024;

    explicit TextReader(QByteArrayView text)
        : m_head(text.data()), m_pos(text.data()), m_end(text.data() + text.size())
    {
    }

    // --- Where the reading is.
    bool broken() const { return m_error != QJsonParseError::NoError; }
    // "invalid JSON at offset 7: unterminated string"; meaningful when broken().
    QString errorMessage() const;
    // Where the reading is, in bytes from the start of the text.
    qsizetype offset() const { return m_pos - m_head; }
    // The next character; only after eatSpace() returned true.
    char peek() const { return *m_pos; }
    void advance() { ++m_pos; }
    void backUp() { --m_pos; }

    // --- Structure (the same steps, in the same order, as Qt's parser takes them).
    // Skips a leading UTF-8 byte-order mark.
    void eatBom();
    // Skips blanks (space, tab, line feed, carriage return); true when a character is left.
    bool eatSpace()
    {
        while (m_pos < m_end) {
            const char c = *m_pos;
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
        return m_pos < m_end;
    }
    // Skips blanks and takes one character: a bracket, brace, colon, comma or quote is returned,
    // any other character is taken and 0 returned; 0 without taking anything at the end.
    char nextToken()
    {
        if (!eatSpace())
            return 0;
        const char c = *m_pos++;
        switch (c) {
        case '[':
        case '{':
        case ':':
        case ',':
        case ']':
        case '}':
        case '"':
            return c;
        default:
            return 0;
        }
    }
    // One more level of containers (just after its bracket or brace); false past the limit.
    bool enter()
    {
        if (++m_depth > kNestingLimit)
            return fail(QJsonParseError::DeepNesting);
        return true;
    }
    void leave() { --m_depth; }
    // After the name of a member: the colon and the start of its value.
    bool nameSeparator()
    {
        if (m_pos < m_end && *m_pos == ':') {
            ++m_pos;
            return eatSpace() || fail(QJsonParseError::UnterminatedObject);
        }
        return separatorAfterBlanks();
    }
    // Marks the text broken at the current position; returns false.
    bool fail(QJsonParseError::ParseError error);
    // After the document: only blanks may follow.
    bool end();

    // --- Values. Each starts just after the value's first character, which the caller has
    // looked at (the opening quote of a string, the first letter of a literal), except
    // readNumber, which starts at the number's first character.
    // A string, unescaped into `out` (UTF-8 to UTF-16).
    bool readString(QString& out);
    // A member name: its raw bytes and whether it holds escapes, so that it can be compared with
    // a field key without building a text.
    struct Key {
        const char* data = nullptr;
        qsizetype size = 0;
        bool escaped = false;
        // True when the name is exactly `key` (ASCII) once unescaped.
        bool equals(const char* key, std::size_t keySize) const;
    };
    bool readKey(Key& out);
    // Takes the member name when it is exactly `key` (ASCII without quotes or backslashes) and
    // returns true; otherwise takes nothing (readKey then reads the name).
    bool takeKey(const char* key, std::size_t keySize)
    {
        if (std::size_t(m_end - m_pos) <= keySize + 1 || m_pos[keySize] != '"'
            || !sameBytes(m_pos, key, keySize))
            return false;
        m_pos += keySize + 1;
        return true;
    }
    // A number as the nearest double.
    bool readNumber(double& out);
    // The rest of null / true / false after their first letter.
    bool readNull() { return literal("ull", 4); }
    bool readTrue() { return literal("rue", 4); }
    bool readFalse() { return literal("alse", 5); }
    // Any value, starting at its first character (not yet taken), checked and dropped.
    bool skipValue();

private:
    template <class Sink>
    bool scanString(Sink& sink);
    bool literal(const char* rest, int needed);
    bool member();
    bool separatorAfterBlanks();
    bool failAt(QJsonParseError::ParseError error, qsizetype offset);

    const char* m_head;
    const char* m_pos;
    const char* m_end;
    int m_depth = 0;
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
    qsizetype m_errorOffset = 0;
};

} // namespace Json::detail
