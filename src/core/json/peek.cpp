/*
 * Finds one member in the last element of a JSON array in a single forward pass, building no
 * values except that member's text. PeekLastMember walks the array and hands each object to
 * PeekMembers, which shares its reader and leaves it just past the closing brace. Earlier elements
 * are parsed too, since the last is known only at the closing bracket, and a failure anywhere
 * gives the default result.
 */
#include "core/json/peek.h"

#include "core/json/text_reader.h"

namespace Json {

namespace {

using detail::TextReader;

// The members of an object, from just after its brace; false when the text is broken.
bool PeekMembers(TextReader& r, const char* key, std::size_t keySize, MemberPeek& out)
{
    if (!r.enter())
        return false;
    char token = r.nextToken();
    while (token == '"') {
        TextReader::Key name;
        if (!r.readKey(name) || !r.nameSeparator())
            return false;
        if (name.equals(key, keySize)) {
            // A repeated key starts afresh: {"a":"x","a":null} must end as Null with no text left
            // from "x".
            out.text.clear();
            const char c = r.peek();
            if (c == '"') {
                r.advance();
                if (!r.readString(out.text))
                    return false;
                out.kind = MemberPeek::Kind::Text;
            } else if (c == 'n') {
                r.advance();
                if (!r.readNull())
                    return false;
                out.kind = MemberPeek::Kind::Null;
            } else {
                out.kind = c == '{' ? MemberPeek::Kind::Object : MemberPeek::Kind::Other;
                if (!r.skipValue())
                    return false;
            }
        } else if (!r.skipValue()) {
            return false;
        }
        token = r.nextToken();
        if (token != ',')
            break;
        // A comma must lead to another key, so {"a":1,} is refused.
        token = r.nextToken();
        if (token != '"')
            return false;
    }
    if (token != '}')
        return false;
    r.leave();
    return true;
}

} // namespace

MemberPeek PeekLastMember(QByteArrayView arrayText, const char* key, std::size_t keySize)
{
    TextReader r(arrayText);
    r.eatBom();
    if (r.nextToken() != '[' || !r.enter() || !r.eatSpace())
        return {};
    MemberPeek last;
    if (r.peek() == ']') {
        r.advance();
    } else {
        for (;;) {
            // skipValue reads its first byte unchecked, so some text must remain here.
            if (!r.eatSpace())
                return {};
            MemberPeek element;
            if (r.peek() == '{') {
                r.advance();
                element.lastIsObject = true;
                if (!PeekMembers(r, key, keySize, element))
                    return {};
            } else if (!r.skipValue()) {
                return {};
            }
            // Replaces the whole result: for key "a", [{"a":"x"},5] ends Absent with lastIsObject
            // false.
            last = std::move(element);
            const char next = r.nextToken();
            if (next == ']')
                break;
            if (next != ',')
                return {};
        }
    }
    r.leave();
    // Text after the array voids even a member already found.
    if (!r.end())
        return {};
    return last;
}

} // namespace Json
