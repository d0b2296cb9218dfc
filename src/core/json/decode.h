#pragma once
// The one JSON decoder for every record the server sends.
//
// A record is a plain struct whose members carry the server's JSON keys. It lists its fields
// once, as a static tuple of Json::Field (key + member pointer):
//
//     struct ResetGame {
//         QString roomId;
//         static constexpr auto fields = std::tuple{Json::Field{"roomId", &ResetGame::roomId}};
//     };
//
// and Json::Decode<ResetGame>(object) fills it by key name:
//   - a key without a field is ignored; a field without a key keeps its default (empty text, 0,
//     false, an empty list, a nested record with default fields);
//   - a JSON null is treated as an absent key (the server sends nulls for values it has not set);
//     inside a list a null element becomes a default element, so positions are kept;
//   - a value of the wrong type is a decode failure, returned as a value whose message names the
//     key path, e.g. "playerInfo[2].chips: expected number". Nothing is thrown.
//
// Value kinds: QString takes a JSON string; int takes a JSON number without a fraction inside the
// int range; a scoped enumeration over int takes its integer value the same way; double and
// float take any JSON number; bool takes true/false; QList<X> (QStringList too) takes an array
// of X; a record takes an object. A number is not taken for a text field: identifiers are
// texts, and a number there is a server fault worth seeing. Two field modes relax the rules
// for fields whose type differs between servers:
//   - Json::As::NumberOrText: a text field also takes a number (written in its shortest decimal
//     form, 200 -> "200"); an int field also takes a text holding a whole decimal number.
//   - Json::As::AnyText: a text field takes any value; everything but a string gives the empty
//     text. Used by the untyped envelope, whose `result` may hold an object or a list.
//
// Packets: an acknowledgement's argument array, or a pushed event ["EventName", {...}], is
// decoded from its LAST element, which must be an object.
//
// Answers: a record with QString members `status` and `message` and `bool isSuccess() const`
// (the answer envelopes, RoomsListing, StacksUpdate ...) keeps a refusal readable. A server that
// refuses a request often sends `"result": ""` where a success carries an object or a list; the
// strict decode fails on it, and the player would never learn why the request was refused. So
// when the strict decode of an answer fails, it is read again field by field: a field that does
// not read keeps its default, and when `status` and `message` both read and the verdict is not a
// success, that answer is the outcome. A success whose fields do not all read, and an answer
// whose status or message does not read, stay decode failures. This holds for the object decoded
// (Decode, DecodePacket, DecodeObjectText), not for records nested inside it.
//
// Keys are compared as Latin-1 views against the object, so decoding allocates only the values.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QJsonValueConstRef>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Json {

// How strictly a field takes its JSON value (see above).
enum class As {
    Strict,
    NumberOrText,
    AnyText
};

// One field of a record: its JSON key and the member it fills.
template <class Owner, class Member>
struct Field {
    const char* key;
    std::size_t keySize;
    Member Owner::*member;
    As mode;

    template <std::size_t N>
    constexpr Field(const char (&k)[N], Member Owner::*m, As how = As::Strict)
        : key(k), keySize(N - 1), member(m), mode(how)
    {
    }
    QLatin1String name() const { return QLatin1String(key, qsizetype(keySize)); }
};

// A decode failure: where (key path inside the decoded object) and what was expected.
struct DecodeError {
    QString path;     // "playerInfo[2].chips"; empty when the failure is the whole value
    QString expected; // "number", "object", ...; or a description of what went wrong

    // "playerInfo[2].chips: expected number"
    QString message() const;

    // Called while unwinding, so the path is only built when a decode fails.
    void prependKey(QLatin1String key);
    void prependIndex(qsizetype index);
};

// The outcome of a decode: the record, or the failure's message. Test ok() before value().
template <class T>
class [[nodiscard]] Decoded {
public:
    static Decoded success(T v)
    {
        Decoded d;
        d.m_value = std::move(v);
        d.m_ok = true;
        return d;
    }
    static Decoded failure(QString message)
    {
        Decoded d;
        d.m_error = std::move(message);
        return d;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // The record; a default record when the decode failed.
    const T& value() const& { return m_value; }
    // By value from a temporary, so that `const auto& r = Decode<T>(o).value();` cannot dangle.
    T value() && { return std::move(m_value); }
    const T* operator->() const { return &m_value; }
    // Empty on success.
    const QString& error() const { return m_error; }

private:
    T m_value{};
    QString m_error;
    bool m_ok = false;
};

template <class T>
concept Record = requires
{
    T::fields;
};

// A record that carries a verdict (see "Answers" above).
template <class T>
concept Answer = Record<T> && std::is_same_v<decltype(T::status), QString> && std::is_same_v<decltype(T::message), QString> && requires(const T& t)
{
    {
        t.isSuccess()
        } -> std::same_as<bool>;
};

namespace detail {

// Values are read through QJsonValueConstRef, a view into the parsed document, so reading a
// field does not build a QJsonValue of its own.
using ValueRef = QJsonValueConstRef;

// Scalars (decode.cpp). Each returns false and fills err.expected on a wrong type; the value is
// never null here (null is handled as absent by the caller).
bool decodeValue(ValueRef v, QString& out, As mode, DecodeError& err);
bool decodeValue(ValueRef v, int& out, As mode, DecodeError& err);
bool decodeValue(ValueRef v, double& out, As mode, DecodeError& err);
bool decodeValue(ValueRef v, float& out, As mode, DecodeError& err);
bool decodeValue(ValueRef v, bool& out, As mode, DecodeError& err);

// Scoped enumerations over int only: every int is then a valid value of the type, so the
// server's number is kept as sent (a value without a member is the reader's business).
template <class E>
concept IntEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int> && std::is_same_v<std::underlying_type_t<E>, int>;

template <IntEnum E>
bool decodeValue(ValueRef v, E& out, As mode, DecodeError& err)
{
    int raw = 0;
    if (!decodeValue(v, raw, mode, err))
        return false;
    out = static_cast<E>(raw);
    return true;
}

template <Record T>
bool decodeObject(const QJsonObject& o, T& out, DecodeError& err);

template <Record T>
bool decodeValue(ValueRef v, T& out, As, DecodeError& err)
{
    if (!v.isObject()) {
        err.expected = QStringLiteral("object");
        return false;
    }
    return decodeObject(v.toObject(), out, err);
}

template <class X>
bool decodeValue(ValueRef v, QList<X>& out, As mode, DecodeError& err)
{
    if (!v.isArray()) {
        err.expected = QStringLiteral("array");
        return false;
    }
    const QJsonArray a = v.toArray();
    out.clear();
    out.reserve(a.size());
    qsizetype i = 0;
    for (auto it = a.constBegin(), end = a.constEnd(); it != end; ++it, ++i) {
        X& item = out.emplace_back();
        const ValueRef element = *it;
        if (element.isNull())
            continue;
        if (!decodeValue(element, item, mode, err)) {
            err.prependIndex(i);
            return false;
        }
    }
    return true;
}

template <class T, class M>
bool decodeField(const QJsonObject& o, T& out, const Field<T, M>& f, DecodeError& err)
{
    const auto it = o.constFind(f.name());
    if (it == o.constEnd())
        return true;
    const ValueRef v = *it;
    if (v.isNull())
        return true;
    if (!decodeValue(v, out.*(f.member), f.mode, err)) {
        err.prependKey(f.name());
        return false;
    }
    return true;
}

template <Record T>
bool decodeObject(const QJsonObject& o, T& out, DecodeError& err)
{
    return std::apply(
        [&](const auto&... f) { return (decodeField(o, out, f, err) && ...); }, T::fields);
}

// One field of an answer read on its own: a value that does not read leaves the default in place;
// `verdictRead` turns false when that field is the status or the message.
template <class T, class M>
void decodeFieldOrDefault(const QJsonObject& o, T& out, const Field<T, M>& f, bool& verdictRead)
{
    DecodeError ignored;
    if (decodeField(o, out, f, ignored))
        return;
    out.*(f.member) = M{};
    if constexpr (std::is_same_v<M, QString>) {
        if (f.member == &T::status || f.member == &T::message)
            verdictRead = false;
    }
}

// Reads every field of an answer that reads; true when the outcome is a readable refusal.
template <Answer T>
bool decodeRefusal(const QJsonObject& o, T& out)
{
    bool verdictRead = true;
    std::apply([&](const auto&... f) { (decodeFieldOrDefault(o, out, f, verdictRead), ...); }, T::fields);
    return verdictRead && !out.isSuccess();
}

// The value rules both decoders share (decode.cpp).
// A JSON number as the text of a NumberOrText field: whole numbers without a fraction or
// exponent (200, -3), others in the shortest form that reads back to the same double (12.5).
QString numberText(double d);
// A text holding a whole decimal number in the int range, surrounding blanks allowed (the
// NumberOrText rule of an int field).
bool intFromText(const QString& text, int& out);
// "invalid JSON at offset 7: unterminated string"
QString parseErrorMessage(const QJsonParseError& error);

// The last element of a packet array, or the failure's message.
bool lastObject(const QJsonArray& packet, QJsonObject& out, QString& error);
// Parses JSON text that must be an array (or, for objectText, an object).
bool parseArray(const QByteArray& text, QJsonArray& out, QString& error);
bool parseObject(const QByteArray& text, QJsonObject& out, QString& error);

} // namespace detail

// Decodes one object into a fresh record.
template <Record T>
Decoded<T> Decode(const QJsonObject& object)
{
    T out{};
    DecodeError err;
    if (detail::decodeObject(object, out, err))
        return Decoded<T>::success(std::move(out));
    if constexpr (Answer<T>) {
        T refusal{};
        if (detail::decodeRefusal(object, refusal))
            return Decoded<T>::success(std::move(refusal));
    }
    return Decoded<T>::failure(err.message());
}

// Decodes any JSON value that should be an object.
template <Record T>
Decoded<T> Decode(const QJsonValue& value)
{
    if (!value.isObject())
        return Decoded<T>::failure(QStringLiteral("expected object"));
    return Decode<T>(value.toObject());
}

// Decodes an acknowledgement's argument array or a pushed event from its last element.
template <Record T>
Decoded<T> DecodePacket(const QJsonArray& packet)
{
    QJsonObject last;
    QString error;
    if (!detail::lastObject(packet, last, error))
        return Decoded<T>::failure(error);
    return Decode<T>(last);
}

// The same, from the JSON text of the array.
template <Record T>
Decoded<T> DecodePacket(const QByteArray& packetText)
{
    QJsonArray packet;
    QString error;
    if (!detail::parseArray(packetText, packet, error))
        return Decoded<T>::failure(error);
    return DecodePacket<T>(packet);
}
template <Record T>
Decoded<T> DecodePacket(const QString& packetText)
{
    return DecodePacket<T>(packetText.toUtf8());
}

// Decodes the JSON text of one object (for instance a packet's last element, as text).
template <Record T>
Decoded<T> DecodeObjectText(const QByteArray& objectText)
{
    QJsonObject object;
    QString error;
    if (!detail::parseObject(objectText, object, error))
        return Decoded<T>::failure(error);
    return Decode<T>(object);
}

} // namespace Json
