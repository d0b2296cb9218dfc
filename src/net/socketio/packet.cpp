#include "net/socketio/packet.h"

#include "core/json/text_reader.h"
#include "net/socketio/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <charconv>

namespace sio {
namespace {

// Parses any JSON value. QJsonDocument only takes an object or an array at the top level, so
// other values (a text, a number, null) are read as the only element of an array.
bool ParseJsonValue(QStringView text, QJsonValue* out, QString* error)
{
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    if (first == text.size()) {
        *error = QStringLiteral("empty payload");
        return false;
    }
    QJsonParseError parseError{};
    const QChar c = text[first];
    if (c == u'[' || c == u'{') {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            *error = QStringLiteral("invalid JSON payload: ") + parseError.errorString();
            return false;
        }
        *out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return true;
    }
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped += '[';
    wrapped += text.toUtf8();
    wrapped += ']';
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &parseError);
    // "1,2" would read as two elements: a scalar payload must be exactly one value.
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        *error = QStringLiteral("invalid JSON payload");
        return false;
    }
    *out = doc.array().at(0);
    return true;
}

QByteArray ToJson(const QJsonValue& value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // A scalar: written as a one-element array, then unwrapped.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The elements of an array after its first, from just after the first element to the end of
// the text; false when the text is not exactly the rest of one JSON array.
bool SkipRestOfArray(Json::detail::TextReader& r, char token)
{
    while (token == ',') {
        if (!r.eatSpace() || !r.skipValue())
            return false;
        token = r.nextToken();
    }
    if (token != ']')
        return false;
    r.leave();
    return r.end();
}

// The usual EVENT and ACK: type, optional namespace and id, then an array read in place. Returns
// false for anything else, which the QJsonValue decoder then reads (or refuses) as it always has.
bool DecodeIncomingFast(QByteArray& text, Packet& p)
{
    const char* s = text.constData();
    const qsizetype n = text.size();
    if (n < 3 || (s[0] != '2' && s[0] != '3'))
        return false;
    const PacketType type = s[0] == '2' ? PacketType::Event : PacketType::Ack;
    qsizetype i = 1;
    QString nsp = QStringLiteral("/");
    if (s[i] == '/') {
        const qsizetype start = i;
        while (i < n && s[i] != ',')
            ++i;
        nsp = QString::fromUtf8(s + start, i - start);
        if (i < n)
            ++i;
    }
    qint64 id = -1;
    if (i < n && IsDigit(s[i])) {
        const qsizetype start = i;
        qint64 value = 0;
        while (i < n && IsDigit(s[i])) {
            if (i - start >= 16)
                return false;
            value = value * 10 + (s[i] - '0');
            ++i;
        }
        if (value > kMaxAckId)
            return false;
        id = value;
    }
    if (i >= n || s[i] != '[')
        return false;
    if (type == PacketType::Ack && id < 0)
        return false;

    const qsizetype payload = i;
    Json::detail::TextReader r(QByteArrayView(s + payload, n - payload));
    qsizetype argsAt = payload;
    QString event;
    if (type == PacketType::Ack) {
        if (!r.skipValue() || !r.end())
            return false;
    } else {
        r.nextToken(); // the bracket
        if (!r.enter() || !r.eatSpace() || r.peek() != '"')
            return false;
        r.advance();
        if (!r.readString(event))
            return false;
        const char token = r.nextToken();
        // The arguments' array starts where the name ends: the comma after it, or the last byte
        // before the closing bracket of an event without arguments, becomes its opening bracket.
        const qsizetype tokenAt = payload + r.offset() - 1;
        if (token == ',')
            argsAt = tokenAt;
        else if (token == ']')
            argsAt = tokenAt - 1;
        else
            return false;
        if (!SkipRestOfArray(r, token))
            return false;
        text[argsAt] = '[';
    }
    p.type = type;
    p.nsp = std::move(nsp);
    p.id = id;
    p.event = std::move(event);
    p.args = Json::Args(std::move(text), argsAt);
    return true;
}

} // namespace

EngineDecoded DecodeEngine(QStringView frame)
{
    EngineDecoded result;
    if (frame.isEmpty()) {
        result.error = QStringLiteral("empty frame");
        return result;
    }
    const QChar c = frame[0];
    if (c < u'0' || c > u'6') {
        result.error = QStringLiteral("unknown frame type '%1'").arg(c);
        return result;
    }
    result.ok = true;
    result.packet.type = static_cast<EngineType>(c.unicode() - u'0');
    result.packet.data = frame.mid(1).toString();
    return result;
}

QString EncodeEngine(EngineType type, QStringView data)
{
    QString text;
    text.reserve(data.size() + 1);
    text += QChar(u'0' + static_cast<int>(type));
    text += data;
    return text;
}

OpenDecoded DecodeOpen(QStringView json)
{
    OpenDecoded result;
    QJsonValue value;
    if (!ParseJsonValue(json, &value, &result.error))
        return result;
    if (!value.isObject()) {
        result.error = QStringLiteral("open frame is not an object");
        return result;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue sid = object.value(QLatin1String("sid"));
    if (!sid.isString() || sid.toString().isEmpty()) {
        result.error = QStringLiteral("open frame without sid");
        return result;
    }
    result.info.sid = sid.toString();
    // Timings must be whole positive milliseconds (at least 1) that fit a timer; an unusable value is an error rather than a
    // heartbeat check that fires at once or never.
    auto readMs = [&](const char* key, int* out) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        const double d = v.toDouble(-1);
        if (!v.isDouble() || !(d >= 1) || d > 24.0 * 3600 * 1000) {
            result.error = QStringLiteral("open frame with invalid %1").arg(QLatin1String(key));
            return false;
        }
        *out = static_cast<int>(d);
        return true;
    };
    if (!readMs("pingInterval", &result.info.pingInterval) || !readMs("pingTimeout", &result.info.pingTimeout))
        return result;
    const QJsonValue maxPayload = object.value(QLatin1String("maxPayload"));
    if (maxPayload.isDouble() && maxPayload.toDouble() > 0)
        result.info.maxPayload = static_cast<qint64>(qMin(maxPayload.toDouble(), 9.0e15));
    result.ok = true;
    return result;
}

PacketDecoded DecodePacket(QStringView text)
{
    PacketDecoded result;
    Packet& p = result.packet;
    if (text.isEmpty()) {
        result.error = QStringLiteral("empty packet");
        return result;
    }
    const QChar c = text[0];
    if (c < u'0' || c > u'6') {
        result.error = QStringLiteral("unknown packet type '%1'").arg(c);
        return result;
    }
    p.type = static_cast<PacketType>(c.unicode() - u'0');
    qsizetype i = 1;

    const bool binary = p.type == PacketType::BinaryEvent || p.type == PacketType::BinaryAck;
    if (binary) {
        // "<count>-": read so that the rest of the header is checked, then refused below.
        const qsizetype start = i;
        while (i < text.size() && IsDigit(text[i]) && i - start < 10)
            ++i;
        if (i == start || i >= text.size() || text[i] != u'-') {
            result.error = QStringLiteral("malformed attachment count");
            return result;
        }
        ++i;
    }

    if (i < text.size() && text[i] == u'/') {
        const qsizetype start = i;
        while (i < text.size() && text[i] != u',')
            ++i;
        p.nsp = text.mid(start, i - start).toString();
        if (i < text.size())
            ++i; // the comma
    }

    if (i < text.size() && IsDigit(text[i])) {
        const qsizetype start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i - start > 16) {
            result.error = QStringLiteral("acknowledgement id too long");
            return result;
        }
        bool ok = false;
        const qint64 id = text.mid(start, i - start).toLongLong(&ok);
        if (!ok || id > kMaxAckId) {
            result.error = QStringLiteral("acknowledgement id out of range");
            return result;
        }
        p.id = id;
    }

    if (binary) {
        result.error = QStringLiteral("binary attachments are not supported");
        return result;
    }

    const QStringView rest = text.mid(i);
    if (!rest.isEmpty()) {
        QJsonValue value;
        if (!ParseJsonValue(rest, &value, &result.error))
            return result;
        p.data = value;
    }

    switch (p.type) {
    case PacketType::Connect:
        if (!p.data.isUndefined() && !p.data.isObject()) {
            result.error = QStringLiteral("CONNECT payload is not an object");
            return result;
        }
        break;
    case PacketType::Disconnect:
        if (!p.data.isUndefined()) {
            result.error = QStringLiteral("DISCONNECT with a payload");
            return result;
        }
        break;
    case PacketType::Event: {
        const QJsonArray args = p.data.toArray();
        if (!p.data.isArray() || args.isEmpty() || !args.at(0).isString()) {
            result.error = QStringLiteral("EVENT payload is not [name, ...]");
            return result;
        }
        break;
    }
    case PacketType::Ack:
        if (!p.data.isArray()) {
            result.error = QStringLiteral("ACK payload is not an array");
            return result;
        }
        if (p.id < 0) {
            result.error = QStringLiteral("ACK without an id");
            return result;
        }
        break;
    case PacketType::ConnectError:
        if (!p.data.isObject() && !p.data.isString()) {
            result.error = QStringLiteral("CONNECT_ERROR payload is not an object or a text");
            return result;
        }
        break;
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        break; // refused above
    }
    result.ok = true;
    return result;
}

PacketDecoded DecodeIncoming(QByteArray text)
{
    PacketDecoded result;
    if (DecodeIncomingFast(text, result.packet)) {
        result.ok = true;
        return result;
    }
    result = DecodePacket(QString::fromUtf8(text));
    Packet& p = result.packet;
    if (result.ok && (p.type == PacketType::Event || p.type == PacketType::Ack)) {
        QJsonArray args = p.data.toArray();
        if (p.type == PacketType::Event) {
            p.event = args.at(0).toString();
            args.removeFirst();
        }
        p.args = Json::Args(std::move(args));
        p.data = QJsonValue(QJsonValue::Undefined);
    }
    return result;
}

QString EncodePacket(const Packet& packet)
{
    QString text;
    text += QChar(u'0' + static_cast<int>(packet.type));
    if (!packet.nsp.isEmpty() && packet.nsp != QLatin1String("/")) {
        text += packet.nsp;
        text += u',';
    }
    if (packet.id >= 0)
        text += QString::number(packet.id);
    if (!packet.rawData.isEmpty())
        text += packet.rawData;
    else if (!packet.data.isUndefined())
        text += QString::fromUtf8(ToJson(packet.data));
    return text;
}

namespace {

// "2", the namespace unless it is the root, the acknowledgement id: EncodePacket's header of an
// EVENT packet.
void AppendEventHeader(QByteArray& out, QStringView nsp, qint64 id)
{
    out += '0' + char(PacketType::Event);
    if (!nsp.isEmpty() && nsp != QLatin1String("/")) {
        // An ASCII namespace, the usual one, is its own UTF-8.
        if (std::all_of(nsp.begin(), nsp.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            for (const QChar c : nsp)
                out += char(c.unicode());
        } else {
            out += nsp.toUtf8();
        }
        out += ',';
    }
    if (id >= 0) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, id);
        out.append(digits, written.ptr - digits);
    }
}

// `["event"` of an event's array, appended to `out`.
void AppendEventArrayStart(QByteArray& out, const QString& event)
{
    // Names of printable ASCII without a quote or a backslash are written as they are (what
    // Qt's writer does with them); anything else is left to Qt's writer.
    const bool plain = std::all_of(event.begin(), event.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\';
    });
    if (plain) {
        out += "[\"";
        for (const QChar c : event)
            out += char(c.unicode());
        out += '"';
        return;
    }
    QByteArray text = QJsonDocument(QJsonArray{event}).toJson(QJsonDocument::Compact);
    text.chop(1);
    out += text;
}

} // namespace

QByteArray EventArrayStart(const QString& event)
{
    QByteArray text;
    text.reserve(event.size() + 3);
    AppendEventArrayStart(text, event);
    return text;
}

QByteArray EncodeEvent(QStringView nsp, qint64 id, const QString& event, const QJsonArray& args)
{
    QByteArray out;
    out.reserve(nsp.size() + event.size() + 256);
    AppendEventHeader(out, nsp, id);
    AppendEventArrayStart(out, event);
    const qsizetype argsAt = out.size();
    bool written = true;
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        out += ',';
        if (!AppendCompactJson(out, *it)) {
            written = false;
            break;
        }
    }
    if (!written) {
        // Left to Qt's writer: the arguments' own array text, "[...]", whose elements follow the
        // name after a comma.
        out.resize(argsAt);
        out += ',';
        out += QByteArrayView(QJsonDocument(args).toJson(QJsonDocument::Compact)).sliced(1);
        return out;
    }
    out += ']';
    return out;
}

QByteArray EncodeEventData(QStringView nsp, qint64 id, QByteArrayView data)
{
    QByteArray out;
    out.reserve(nsp.size() + 24 + data.size());
    AppendEventHeader(out, nsp, id);
    out += data;
    return out;
}

QString EventName(const QJsonValue& data)
{
    const QJsonArray args = data.toArray();
    return args.isEmpty() ? QString() : args.at(0).toString();
}

} // namespace sio
