// Feeds arbitrary bytes, as the payload of a pushed event and of an acknowledgement, through the
// path a received packet takes in the app: the in-place packet decoder (DecodeIncoming), then the
// records decoded from the arguments' text (DecodePacketText), the room check and the member
// checks read from that text. Each must give what the QJsonArray path gives for the same packet
// (DecodePacket over the parsed arguments, the room check and QJsonObject look-ups on them); a
// disagreement is printed and aborts. No crash, no leak, no undefined behaviour.
// Seeds and dictionary: those of the record fuzzer (corpus/fuzz_received and fuzz_received.dict
// link to them).
#include "core/json/decode_text.h"
#include "core/json/peek.h"
#include "core/records/all.h"
#include "core/room_check.h"
#include "decoder_agreement.h"
#include "net/socketio/packet.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what, const QByteArray& text)
{
    std::fprintf(stderr, "received-packet path disagrees: %s\ntext: %s\n", what, text.left(2000).constData());
    std::abort();
}

template <class T>
void Agree(const Json::Args& args, const QJsonArray& array, const QByteArray& text)
{
    const QString d = DecoderAgreement::Compare("packet", Json::DecodePacket<T>(array), Json::DecodePacketText<T>(args));
    if (!d.isEmpty())
        Fail(qPrintable(d), text);
}

// What PeekLastMember must say of `key`, from the parsed array.
Json::MemberPeek::Kind KindIn(const QJsonArray& array, const QString& key)
{
    using Kind = Json::MemberPeek::Kind;
    if (array.isEmpty() || !array.last().isObject())
        return Kind::Absent;
    const QJsonObject object = array.last().toObject();
    if (!object.contains(key))
        return Kind::Absent;
    const QJsonValue v = object.value(key);
    if (v.isNull())
        return Kind::Null;
    if (v.isString())
        return Kind::Text;
    if (v.isObject())
        return Kind::Object;
    return Kind::Other;
}

// `frame` as the WebSocket hands it over (UTF-16), and its UTF-8 text as the client reads it.
void CheckPacket(const QString& frame)
{
    const QByteArray text = frame.toUtf8();
    const sio::PacketDecoded incoming = sio::DecodeIncoming(text);
    const sio::PacketDecoded reference = sio::DecodePacket(frame);
    if (incoming.ok != reference.ok || incoming.error != reference.error)
        Fail("packet outcome", text);
    if (!incoming.ok)
        return;
    const sio::Packet& p = incoming.packet;
    if (p.type != sio::PacketType::Event && p.type != sio::PacketType::Ack)
        return;
    QJsonArray array = reference.packet.data.toArray();
    if (p.type == sio::PacketType::Event)
        array.removeFirst();
    const Json::Args& args = p.args;

    Agree<PlayerAction>(args, array, text);
    Agree<PlayerInfoList>(args, array, text);
    Agree<IAmBack>(args, array, text);
    Agree<PlayerCardsAll>(args, array, text);
    Agree<PokerGameHistory>(args, array, text);
    Agree<RoomsListing>(args, array, text);
    Agree<ResetGame>(args, array, text);
    Agree<PokerGameWinner>(args, array, text);

    for (const QString& room : {QStringLiteral("room-1"), QString()}) {
        for (const auto rule : {RoomCheck::Rule::Same, RoomCheck::Rule::SameOrEmpty, RoomCheck::Rule::SameIfPresent}) {
            if (RoomCheck::PassesPacket(rule, args, room) != RoomCheck::PassesPacket(rule, array, room))
                Fail("room check", text);
        }
    }
    const Json::MemberPeek roomId = Json::PeekLastMember(args.text(), "roomId");
    if (roomId.kind != KindIn(array, QStringLiteral("roomId"))
        || roomId.lastIsObject != (!array.isEmpty() && array.last().isObject()))
        Fail("roomId member", text);
    if (roomId.kind == Json::MemberPeek::Kind::Text
        && roomId.text != array.last().toObject().value(QStringLiteral("roomId")).toString())
        Fail("roomId text", text);
    if (Json::PeekLastMember(args.text(), "PlayerSidePot").kind != KindIn(array, QStringLiteral("PlayerSidePot"))
        || Json::PeekLastMember(args.text(), "action").kind != KindIn(array, QStringLiteral("action")))
        Fail("member kind", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is the payload as the seeds hold it (["Event",{...}]); a pushed event on a
    // namespace, and the same text as an acknowledgement's arguments.
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckPacket(QStringLiteral("2/cash_regular_texas,") + input);
    CheckPacket(QStringLiteral("37") + input);
    return 0;
}
