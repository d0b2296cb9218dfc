#pragma once
// Wire codec of the two protocol layers that a Socket.IO connection stacks on one WebSocket:
//
//   Engine.IO v4 frames: a type digit then data ("0{...}" open, "2" ping, "3" pong,
//   "4<socket.io packet>" message, "1" close; "5"/"6" upgrade/noop are recognised and ignored).
//
//   Socket.IO v5 packets carried in a message frame: a type digit, an optional namespace
//   ("/name,"), an optional acknowledgement id (digits) and a JSON payload, for example
//   `2/tables,7["JoinRoom",{"roomId":"r1"}]`.
//
// Decoding never throws and never trusts the input: every malformed frame comes back as a
// result whose `error` says what was wrong, so a hostile or broken server cannot crash the app.
#include "core/json/args.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace sio {

enum class EngineType {
    Open = 0,
    Close = 1,
    Ping = 2,
    Pong = 3,
    Message = 4,
    Upgrade = 5,
    Noop = 6
};

struct EnginePacket {
    EngineType type = EngineType::Noop;
    QString data;
};

struct EngineDecoded {
    bool ok = false;
    QString error;
    EnginePacket packet;
};

EngineDecoded DecodeEngine(QStringView frame);
QString EncodeEngine(EngineType type, QStringView data = {});

// The handshake that the server sends in its open frame.
struct OpenInfo {
    QString sid;
    int pingInterval = 25000; // ms
    int pingTimeout = 20000;  // ms
    qint64 maxPayload = 1000000;
};

struct OpenDecoded {
    bool ok = false;
    QString error;
    OpenInfo info;
};

// Reads the JSON object of an open frame; `sid` must be a non-empty text and the timings
// positive numbers (absent timings keep the protocol defaults above).
OpenDecoded DecodeOpen(QStringView json);

enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct Packet {
    PacketType type = PacketType::Event;
    QString nsp = QStringLiteral("/");
    qint64 id = -1;                                      // acknowledgement id, -1 when absent
    QJsonValue data = QJsonValue(QJsonValue::Undefined); // Undefined when the packet has no payload
    // The payload already written as JSON text; when set it is sent instead of `data`, so a
    // caller can keep the key order of its objects (QJsonObject sorts keys).
    QString rawData;
    // A received EVENT or ACK (DecodeIncoming): the event's name (EVENT only) and the arguments
    // as their frame text; `data` stays Undefined for them.
    QString event;
    Json::Args args;
};

struct PacketDecoded {
    bool ok = false;
    QString error;
    Packet packet; // filled as far as it was read, also on error (namespace, id) for logging
};

// Largest acknowledgement id accepted: ids are counters, and anything longer than this cannot
// be represented exactly by a JavaScript peer either.
inline constexpr qint64 kMaxAckId = 9007199254740991; // 2^53 - 1

PacketDecoded DecodePacket(QStringView text);

// Decodes a received packet from its UTF-8 text (the frame without its Engine.IO type), with the
// outcome of DecodePacket: the same packets taken, the same refused. An EVENT or an ACK comes back
// without a parsed payload: its name in `event` and its arguments in `args`, the text of their
// array inside `text` itself (the buffer is reused, not copied; see Json::Args). Other packets
// carry `data` as DecodePacket gives it.
PacketDecoded DecodeIncoming(QByteArray text);

// Encodes a packet; `data` must be Undefined, an object or an array (a CONNECT_ERROR may carry
// a text as well).
QString EncodePacket(const Packet& packet);

// The UTF-8 text of an EVENT packet on `nsp` with acknowledgement id `id` (-1: none) whose data is
// [event, ...args]: byte for byte EncodePacket's text of that packet, converted to UTF-8, written
// without building the data array or a UTF-16 copy.
QByteArray EncodeEvent(QStringView nsp, qint64 id, const QString& event, const QJsonArray& args);
// The same with the data already written as JSON text (the whole ["event",...] array), as
// EncodePacket writes a packet's rawData.
QByteArray EncodeEventData(QStringView nsp, qint64 id, QByteArrayView data);
// The JSON text of the array ["event"] without its closing bracket: `["event`, then `"`, as
// Qt's JSON writer escapes it.
QByteArray EventArrayStart(const QString& event);

// The event name of an EVENT packet's payload, or an empty text.
QString EventName(const QJsonValue& data);

} // namespace sio
