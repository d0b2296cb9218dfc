// Micro-benchmarks of the Socket.IO packet codec: decoding a pushed table event and an
// acknowledgement, and encoding a request.
#include "net/socketio/packet.h"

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

} // namespace

BENCHMARK_MAIN();
