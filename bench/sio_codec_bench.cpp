// Micro-benchmarks of the Socket.IO packet codec: decoding a pushed table event and an
// acknowledgement, and encoding a request, as QString text and the way the client sends it
// (EncodeEvent, straight to UTF-8); and the WebSocket frames around them: a client frame written
// (masked) and a server frame read.
#include "net/socketio/packet.h"
#include "net/socketio/ws_frame.h"

#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

const QString kEvent = QStringLiteral(
    "2/cash_regular_texas,[\"PlayerAction\",{\"roomId\":\"room-7f3a\",\"playerId\":\"player-1234\",\"seatIndex\":3,"
    "\"betAmount\":\"1500\",\"action\":4,\"cards\":[\"AS\",\"KD\"],\"totalTablePotAmount\":12750.5}]");
const QString kAck = QStringLiteral("3/cash_regular_texas,42[null,{\"status\":\"success\",\"message\":\"\",\"result\":{\"chips\":1500}}]");

void DecodeEvent(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::DecodePacket(kEvent));
}
BENCHMARK(DecodeEvent);

void DecodeAck(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::DecodePacket(kAck));
}
BENCHMARK(DecodeAck);

void EncodeRequest(benchmark::State& state)
{
    sio::Packet p;
    p.nsp = QStringLiteral("/cash_regular_texas");
    p.id = 42;
    p.data = QJsonArray{QStringLiteral("JoinRoom"),
                        QJsonObject{{QStringLiteral("roomId"), QStringLiteral("room-7f3a")}, {QStringLiteral("chips"), QStringLiteral("1500")}, {QStringLiteral("seatIndex"), 3}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::EncodePacket(p));
}
BENCHMARK(EncodeRequest);

// The request's UTF-8 text through the QString encoder, as the client wrote it before it had
// EncodeEvent (the data array built with the event name first, then converted).
void EncodeRequestViaQString(benchmark::State& state)
{
    const QJsonArray args{QJsonObject{{QStringLiteral("roomId"), QStringLiteral("room-7f3a")}, {QStringLiteral("chips"), QStringLiteral("1500")}, {QStringLiteral("seatIndex"), 3}}};
    for (auto _ : state) {
        QJsonArray data = args;
        data.prepend(QStringLiteral("JoinRoom"));
        sio::Packet p;
        p.nsp = QStringLiteral("/cash_regular_texas");
        p.id = 42;
        p.data = data;
        benchmark::DoNotOptimize(sio::EncodePacket(p).toUtf8());
    }
}
BENCHMARK(EncodeRequestViaQString);

void EncodeRequestUtf8(benchmark::State& state)
{
    const QJsonArray args{QJsonObject{{QStringLiteral("roomId"), QStringLiteral("room-7f3a")}, {QStringLiteral("chips"), QStringLiteral("1500")}, {QStringLiteral("seatIndex"), 3}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::EncodeEvent(u"/cash_regular_texas", 42, QStringLiteral("JoinRoom"), args));
}
BENCHMARK(EncodeRequestUtf8);

void DecodeEventIncoming(benchmark::State& state)
{
    const QByteArray text = kEvent.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::DecodeIncoming(text));
}
BENCHMARK(DecodeEventIncoming);

void WriteClientFrame(benchmark::State& state)
{
    const QByteArray packet = kEvent.toUtf8();
    QByteArray out;
    for (auto _ : state) {
        out.resize(0);
        sio::ws::AppendClientFrame(out, sio::ws::Opcode::Text, 0x12345678, "4", packet);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(WriteClientFrame);

void ReadServerFrame(benchmark::State& state)
{
    const QByteArray packet = '4' + kEvent.toUtf8();
    QByteArray frame;
    frame += char(0x81);
    frame += char(126);
    frame += char(packet.size() >> 8);
    frame += char(packet.size() & 0xFF);
    frame += packet;
    sio::ws::FrameReader reader;
    sio::ws::FrameReader::Message m;
    for (auto _ : state) {
        reader.append(frame);
        reader.next(m);
        benchmark::DoNotOptimize(m.payload.data());
    }
}
BENCHMARK(ReadServerFrame);

} // namespace

BENCHMARK_MAIN();
