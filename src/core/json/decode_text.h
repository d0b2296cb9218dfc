#pragma once
// The record decoder over JSON text: the same field lists and the same rules as the QJsonObject
// decoder (decode.h), read straight from the UTF-8 bytes of a frame by a pull parser
// (text_reader.h), without a QJsonDocument or a QString copy of the text:
//
//     const Json::Decoded<PlayerInfoList> list = Json::DecodePacketText<PlayerInfoList>(frameText);
//
// Every input gives the outcome Decode/DecodePacket give for it: the same values, the same
// failure messages with the same key paths (a broken text names Qt's error and offset), the
// same "Answers" rule. Where the QJsonObject decoder leans on the parsed document, this one
// reproduces it:
//   - a key given twice: its last value counts (a null there makes the field absent again);
//   - of several fields that do not read, the failure names the first in the record's field list,
//     whatever their order in the text; in a list, the first element that does not read;
//   - a broken text is a broken text wherever the break is, even after a value that did not read
//     or inside a value the record does not take.
// Keys are compared with the field keys in place (the next field in the list first, as servers
// send them in order); strings are unescaped straight into the record's QString, numbers read
// once as a double. What a decode allocates is the record's own texts and lists; beyond them only
// a failure (its message), an integer sent as text, and an escaped string of more than 256
// characters (its buffer) take memory.
#include "core/json/args.h"
#include "core/json/decode.h"
#include "core/json/text_reader.h"

#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Json {

namespace detail {

// How the reading of one value ended: read; not of the field's type (the failure is filled and
// the value was skipped, so the text goes on); or the text is broken (stop).
enum class Step : unsigned char {
    Read,
    Wrong,
    Broken
};

template <Record T>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(T::fields)>>;

// Which fields of one object were given and which did not read, with the failures of the latter
// (kept until the object ends: a later value of the same key replaces them).
template <std::size_t N>
class FieldStates {
    static_assert(N <= 64, "a record of more than 64 fields needs a wider field set");

public:
    // Marks field i given; true when it was given before.
    bool given(std::size_t i)
    {
        const bool before = m_given & bit(i);
        m_given |= bit(i);
        return before;
    }
    void wrong(std::size_t i, DecodeError&& error)
    {
        if (!m_errors)
            m_errors = std::make_unique<DecodeError[]>(N);
        m_errors[i] = std::move(error);
        m_wrong |= bit(i);
    }
    void forget(std::size_t i) { m_wrong &= ~bit(i); }
    bool anyWrong() const { return m_wrong != 0; }
    bool isWrong(std::size_t i) const { return m_wrong & bit(i); }
    // The failure of the first field (in the field list) that did not read; anyWrong() first.
    std::size_t firstWrong() const { return std::size_t(std::countr_zero(m_wrong)); }
    DecodeError takeError(std::size_t i) { return std::move(m_errors[i]); }

private:
    static constexpr std::uint64_t bit(std::size_t i) { return std::uint64_t(1) << i; }

    std::uint64_t m_given = 0;
    std::uint64_t m_wrong = 0;
    std::unique_ptr<DecodeError[]> m_errors;
};

// Scalars (decode_text.cpp). The value starts at the reader's next character and is not null
// (null is read by the caller, as an absent key or a default list element).
Step readValue(TextReader& r, QString& out, As mode, DecodeError& err);
Step readValue(TextReader& r, int& out, As mode, DecodeError& err);
Step readValue(TextReader& r, double& out, As mode, DecodeError& err);
Step readValue(TextReader& r, float& out, As mode, DecodeError& err);
Step readValue(TextReader& r, bool& out, As mode, DecodeError& err);
// A value of the wrong type: skipped (and checked), then Wrong.
Step skipWrong(TextReader& r, DecodeError& err, QString expected);

template <IntEnum E>
Step readValue(TextReader& r, E& out, As mode, DecodeError& err);
template <Record T>
Step readValue(TextReader& r, T& out, As mode, DecodeError& err);
template <class X>
Step readValue(TextReader& r, QList<X>& out, As mode, DecodeError& err);
template <Record T>
bool readMembers(TextReader& r, T& out, FieldStates<kFieldCount<T>>& states);

template <IntEnum E>
Step readValue(TextReader& r, E& out, As mode, DecodeError& err)
{
    int raw = 0;
    const Step step = readValue(r, raw, mode, err);
    if (step == Step::Read)
        out = static_cast<E>(raw);
    return step;
}

// A record's defaults, for a field whose key comes again (the first value is dropped).
template <Record T>
const T& defaultRecord()
{
    static const T defaults{};
    return defaults;
}

template <Record T, std::size_t I>
Step readField(TextReader& r, T& out, FieldStates<kFieldCount<T>>& states)
{
    constexpr const auto& f = std::get<I>(T::fields);
    auto& member = out.*(f.member);
    if (states.given(I)) {
        member = defaultRecord<T>().*(f.member);
        states.forget(I);
    }
    if (r.peek() == 'n') {
        r.advance();
        return r.readNull() ? Step::Read : Step::Broken;
    }
    DecodeError err;
    const Step step = readValue(r, member, f.mode, err);
    if (step == Step::Wrong)
        states.wrong(I, std::move(err));
    return step == Step::Broken ? Step::Broken : Step::Read;
}

// A record's field keys and the reader of each field, by position in its field list.
template <Record T>
struct FieldTable {
    static constexpr std::size_t N = kFieldCount<T>;
    using Reader = Step (*)(TextReader&, T&, FieldStates<N>&);
    struct Name {
        const char* key;
        std::size_t size;
    };

    static constexpr std::array<Name, N> names = std::apply(
        [](const auto&... f) { return std::array<Name, N>{Name{f.key, f.keySize}...}; }, T::fields);
    // Keys are compared with the raw bytes of member names (TextReader::takeKey).
    static constexpr bool plainKeys = [] {
        for (const Name& n : names) {
            if (n.size == 0)
                return false;
            for (std::size_t i = 0; i < n.size; ++i) {
                const char c = n.key[i];
                if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
                    return false;
            }
        }
        return true;
    }();
    static_assert(plainKeys, "field keys are printable ASCII without quotes or backslashes");
    static constexpr std::array<Reader, N> readers = []<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<Reader, N>{&readField<T, I>...};
    }
    (std::make_index_sequence<N>{});

    static bool matches(const TextReader::Key& key, std::size_t i)
    {
        const Name& n = names[i];
        if (key.escaped)
            return key.equals(n.key, n.size);
        return std::size_t(key.size) == n.size && sameBytes(key.data, n.key, n.size);
    }
    // The field of `key`, or -1; `hint` (the field after the last one found) is tried first.
    static int find(const TextReader::Key& key, std::size_t hint)
    {
        if (hint < N && matches(key, hint))
            return int(hint);
        for (std::size_t i = 0; i < N; ++i) {
            if (matches(key, i))
                return int(i);
        }
        return -1;
    }
    static QLatin1String name(std::size_t i) { return QLatin1String(names[i].key, qsizetype(names[i].size)); }
};

// The members of an object, from just after its brace to just after its closing brace. False
// when the text is broken; fields that did not read are in `states`.
template <Record T>
bool readMembers(TextReader& r, T& out, FieldStates<kFieldCount<T>>& states)
{
    using Table = FieldTable<T>;
    if (!r.enter())
        return false;
    char token = r.nextToken();
    std::size_t hint = 0;
    while (token == '"') {
        int i = -1;
        if (hint < Table::N && r.takeKey(Table::names[hint].key, Table::names[hint].size)) {
            i = int(hint);
        } else {
            TextReader::Key key;
            if (!r.readKey(key))
                return false;
            i = Table::find(key, hint);
        }
        if (!r.nameSeparator())
            return false;
        if (i < 0) {
            if (!r.skipValue())
                return false;
        } else {
            hint = std::size_t(i) + 1;
            if (Table::readers[std::size_t(i)](r, out, states) == Step::Broken)
                return false;
        }
        token = r.nextToken();
        if (token != ',')
            break;
        token = r.nextToken();
        if (token == '}')
            return r.fail(QJsonParseError::MissingObject);
    }
    if (token != '}')
        return r.fail(QJsonParseError::UnterminatedObject);
    r.leave();
    return true;
}

// The failure of an object: its first field that did not read, with that field's key in front.
template <Record T>
DecodeError objectError(FieldStates<kFieldCount<T>>& states)
{
    const std::size_t i = states.firstWrong();
    DecodeError err = states.takeError(i);
    err.prependKey(FieldTable<T>::name(i));
    return err;
}

template <Record T>
Step readValue(TextReader& r, T& out, As, DecodeError& err)
{
    if (r.peek() != '{')
        return skipWrong(r, err, QStringLiteral("object"));
    r.advance();
    FieldStates<kFieldCount<T>> states;
    if (!readMembers(r, out, states))
        return Step::Broken;
    if (!states.anyWrong())
        return Step::Read;
    err = objectError<T>(states);
    return Step::Wrong;
}

template <class X>
Step readValue(TextReader& r, QList<X>& out, As mode, DecodeError& err)
{
    if (r.peek() != '[')
        return skipWrong(r, err, QStringLiteral("array"));
    r.advance();
    if (!r.enter())
        return Step::Broken;
    if (!r.eatSpace()) {
        r.fail(QJsonParseError::UnterminatedArray);
        return Step::Broken;
    }
    out.clear();
    if (r.peek() == ']') {
        r.advance();
        r.leave();
        return Step::Read;
    }
    // After the first element that does not read, the rest are only checked.
    bool wrong = false;
    for (qsizetype i = 0;; ++i) {
        if (!r.eatSpace()) {
            r.fail(QJsonParseError::UnterminatedArray);
            return Step::Broken;
        }
        if (wrong) {
            if (!r.skipValue())
                return Step::Broken;
        } else {
            X& item = out.emplace_back();
            if (r.peek() == 'n') {
                r.advance();
                if (!r.readNull())
                    return Step::Broken;
            } else {
                const Step step = readValue(r, item, mode, err);
                if (step == Step::Broken)
                    return Step::Broken;
                if (step == Step::Wrong) {
                    err.prependIndex(i);
                    wrong = true;
                }
            }
        }
        const char token = r.nextToken();
        if (token == ']')
            break;
        if (token != ',') {
            r.fail(r.eatSpace() ? QJsonParseError::MissingValueSeparator
                                : QJsonParseError::UnterminatedArray);
            return Step::Broken;
        }
    }
    r.leave();
    return wrong ? Step::Wrong : Step::Read;
}

// The outcome for the object decoded, with the "Answers" rule of decode.h: the fields that did
// not read fall back to empty values, and a readable refusal is the outcome.
template <Record T>
Decoded<T> finish(T&& out, FieldStates<kFieldCount<T>>& states)
{
    if (!states.anyWrong())
        return Decoded<T>::success(std::move(out));
    if constexpr (Answer<T>) {
        bool verdictRead = true;
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (
                [&] {
                    if (!states.isWrong(I))
                        return;
                    constexpr const auto& f = std::get<I>(T::fields);
                    using M = std::remove_cvref_t<decltype(out.*(f.member))>;
                    out.*(f.member) = M{};
                    if constexpr (std::is_same_v<M, QString>) {
                        if (f.member == &T::status || f.member == &T::message)
                            verdictRead = false;
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<kFieldCount<T>>{});
        if (verdictRead && !out.isSuccess())
            return Decoded<T>::success(std::move(out));
    }
    return Decoded<T>::failure(objectError<T>(states).message());
}

} // namespace detail

// Decodes the JSON text of one object (UTF-8) into a fresh record: DecodeObjectText's outcome.
template <Record T>
Decoded<T> DecodeText(QByteArrayView objectText)
{
    detail::TextReader r(objectText);
    r.eatBom();
    const char token = r.nextToken();
    if (token == '{') {
        T out{};
        detail::FieldStates<detail::kFieldCount<T>> states;
        if (!detail::readMembers(r, out, states) || !r.end())
            return Decoded<T>::failure(r.errorMessage());
        return detail::finish(std::move(out), states);
    }
    if (token == '[') {
        r.backUp();
        if (!r.skipValue() || !r.end())
            return Decoded<T>::failure(r.errorMessage());
        return Decoded<T>::failure(QStringLiteral("expected object"));
    }
    r.fail(QJsonParseError::IllegalValue);
    return Decoded<T>::failure(r.errorMessage());
}

// Decodes an acknowledgement's argument array or a pushed event, as JSON text (UTF-8), from its
// last element: DecodePacket's outcome. Every object element is decoded as it comes; the last
// one read is kept.
template <Record T>
Decoded<T> DecodePacketText(QByteArrayView packetText)
{
    detail::TextReader r(packetText);
    r.eatBom();
    const char token = r.nextToken();
    if (token == '{') {
        r.backUp();
        if (!r.skipValue() || !r.end())
            return Decoded<T>::failure(r.errorMessage());
        return Decoded<T>::failure(QStringLiteral("packet: expected array"));
    }
    if (token != '[') {
        r.fail(QJsonParseError::IllegalValue);
        return Decoded<T>::failure(r.errorMessage());
    }
    if (!r.enter())
        return Decoded<T>::failure(r.errorMessage());
    if (!r.eatSpace()) {
        r.fail(QJsonParseError::UnterminatedArray);
        return Decoded<T>::failure(r.errorMessage());
    }

    T out{};
    detail::FieldStates<detail::kFieldCount<T>> states;
    qsizetype count = 0;
    bool objectRead = false;
    bool lastIsObject = false;
    if (r.peek() == ']') {
        r.advance();
    } else {
        for (;; ++count) {
            if (!r.eatSpace()) {
                r.fail(QJsonParseError::UnterminatedArray);
                return Decoded<T>::failure(r.errorMessage());
            }
            lastIsObject = r.peek() == '{';
            if (lastIsObject) {
                if (objectRead) {
                    out = T{};
                    states = {};
                }
                r.advance();
                if (!detail::readMembers(r, out, states))
                    return Decoded<T>::failure(r.errorMessage());
                objectRead = true;
            } else if (!r.skipValue()) {
                return Decoded<T>::failure(r.errorMessage());
            }
            const char next = r.nextToken();
            if (next == ']') {
                ++count;
                break;
            }
            if (next != ',') {
                r.fail(r.eatSpace() ? QJsonParseError::MissingValueSeparator
                                    : QJsonParseError::UnterminatedArray);
                return Decoded<T>::failure(r.errorMessage());
            }
        }
    }
    r.leave();
    if (!r.end())
        return Decoded<T>::failure(r.errorMessage());
    if (count == 0)
        return Decoded<T>::failure(QStringLiteral("packet: expected a non-empty array"));
    if (!lastIsObject)
        return Decoded<T>::failure(QStringLiteral("packet[%1]: expected object").arg(count - 1));
    return detail::finish(std::move(out), states);
}

// The same from a received packet's arguments (their frame text; see args.h).
template <Record T>
Decoded<T> DecodePacketText(const Args& packet)
{
    return DecodePacketText<T>(packet.text());
}

} // namespace Json
