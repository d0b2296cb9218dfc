// Feeds arbitrary bytes to the Socket.IO wire codec: Engine.IO frames, the handshake, and
// Socket.IO packets. Every input must decode to a value or an error (no crash, no leak, no
// undefined behaviour), an error must say what was wrong, and a packet that decodes must
// encode to a text that decodes to the same packet. The in-place decoder of received packets
// (DecodeIncoming, fed the UTF-8 text as the client feeds it) must give the same outcome as the
// QJsonValue decoder for every input: the same error, or the same packet with the same arguments.
// An EVENT written by the client's UTF-8 encoder (EncodeEvent) must be EncodePacket's text, byte
// for byte.
#include "net/socketio/packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameJson(const QJsonValue& a, const QJsonValue& b)
{
    // QJsonValue compares numbers as doubles, so -0 and 0 match, as they do on the wire.
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const sio::EngineDecoded frame = sio::DecodeEngine(text);
    Check(frame.ok == frame.error.isEmpty());
    if (frame.ok && frame.packet.type == sio::EngineType::Open) {
        const sio::OpenDecoded open = sio::DecodeOpen(frame.packet.data);
        Check(open.ok == open.error.isEmpty());
        if (open.ok)
            Check(!open.info.sid.isEmpty() && open.info.pingInterval > 0 && open.info.pingTimeout > 0);
    }

    const sio::PacketDecoded packet = sio::DecodePacket(text);
    Check(packet.ok == packet.error.isEmpty());
    if (packet.ok) {
        Check(packet.packet.nsp.startsWith(u'/'));
        Check(packet.packet.id >= -1 && packet.packet.id <= sio::kMaxAckId);
        const QString encoded = sio::EncodePacket(packet.packet);
        const sio::PacketDecoded again = sio::DecodePacket(encoded);
        Check(again.ok);
        Check(again.packet.type == packet.packet.type);
        Check(again.packet.nsp == packet.packet.nsp || (packet.packet.nsp == QLatin1String("/") && again.packet.nsp == QLatin1String("/")));
        Check(again.packet.id == packet.packet.id);
        Check(SameJson(again.packet.data, packet.packet.data));
        (void)sio::EventName(packet.packet.data);
        // The client's own UTF-8 writer of events gives Qt's bytes for whatever the parser made.
        if (packet.packet.type == sio::PacketType::Event) {
            QJsonArray args = packet.packet.data.toArray();
            const QString name = args.takeAt(0).toString();
            Check(sio::EncodeEvent(packet.packet.nsp, packet.packet.id, name, args) == encoded.toUtf8());
        }
    }

    const sio::PacketDecoded incoming = sio::DecodeIncoming(text.toUtf8());
    Check(incoming.ok == packet.ok);
    Check(incoming.error == packet.error);
    if (incoming.ok) {
        const sio::Packet& p = incoming.packet;
        Check(p.type == packet.packet.type && p.nsp == packet.packet.nsp && p.id == packet.packet.id);
        if (p.type == sio::PacketType::Event || p.type == sio::PacketType::Ack) {
            QJsonArray args = packet.packet.data.toArray();
            if (p.type == sio::PacketType::Event)
                Check(p.event == args.takeAt(0).toString());
            // The arguments' text is a JSON array of its own, holding the same values.
            QJsonParseError error{};
            const QJsonDocument own = QJsonDocument::fromJson(p.args.text().toByteArray(), &error);
            Check(error.error == QJsonParseError::NoError && own.isArray());
            Check(own.array() == args);
            Check(p.args.array() == args);
        } else {
            Check(SameJson(p.data, packet.packet.data));
        }
    }
    return 0;
}
