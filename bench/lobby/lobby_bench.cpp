// A lobby answer of 5,000 rooms, from the acknowledgement (as the socket hands it over) to
// refilled cash rows; the stages, the socket's JSON text parse included, are measured apart.
//
//   RefillSameTables: the 15-second refresh with an unchanged set of tables (rows re-filled in place)
//   RebuildNewTables: every answer has a different set (the list is made afresh)
#include "core/json/decode.h"
#include "core/records/room.h"
#include "lobby/table_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QByteArray LobbyAnswer(int rooms, int generation)
{
    QStringList parts;
    parts.reserve(rooms);
    for (int i = 0; i < rooms; ++i) {
        parts << QStringLiteral(
                     R"({"tournamentId":"","roomId":"room-%1-%2","roomName":"Table %2","status":"Running",)"
                     R"("stake":"%3/%4","currencyType":"cash","type":"no_limit","playerCount":%5,"maxPlayers":9,)"
                     R"("pot":0,"minBuyIn":%6,"maxBuyIn":%7,"gameLimit":"No_Limit","isLimitGame":false,)"
                     R"("smallBlind":%3,"bigBlind":%4,"isTournament":false,"isPasswordProtected":%8,)"
                     R"("isGPSRestriction":false,"isIPAddressRestriction":false,"namespaceString":"/room-%2",)"
                     R"("pokerGameType":"texas","pokerGameFormat":"cash","tableNumber":"%2","name":""})")
                     .arg(generation)
                     .arg(i)
                     .arg(i % 50 + 1)
                     .arg(2 * (i % 50 + 1))
                     .arg(i % 10)
                     .arg(40 * (i % 50 + 1))
                     .arg(200 * (i % 50 + 1))
                     .arg(i % 7 == 0 ? "true" : "false");
    }
    return QStringLiteral(R"([{"result":[%1],"message":"","status":"success","statusCode":"200"}])")
        .arg(parts.join(u','))
        .toUtf8();
}

QJsonArray Ack(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).array();
}

// What the lobby does with an acknowledgement, as the socket hands it over (already parsed).
void DecodeAndApply(TableDataModel& model, const QJsonArray& ack)
{
    auto listing = Json::DecodePacket<RoomsListing>(ack);
    model.Apply(std::move(listing).value().result);
}

void RefillSameTables(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    const QJsonArray ack = Ack(LobbyAnswer(rooms, 0));
    TableDataModel model;
    DecodeAndApply(model, ack);
    for (auto _ : state) {
        DecodeAndApply(model, ack);
        benchmark::DoNotOptimize(model.count());
    }
    state.SetLabel("rows kept");
}
BENCHMARK(RefillSameTables)->Arg(5000)->Unit(benchmark::kMillisecond);

void RebuildNewTables(benchmark::State& state)
{
    const int rooms = int(state.range(0));
    const QJsonArray a = Ack(LobbyAnswer(rooms, 1)), b = Ack(LobbyAnswer(rooms, 2));
    TableDataModel model;
    bool flip = false;
    for (auto _ : state) {
        DecodeAndApply(model, flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(model.count());
    }
    state.SetLabel("rows rebuilt");
}
BENCHMARK(RebuildNewTables)->Arg(5000)->Unit(benchmark::kMillisecond);

// The stages on their own: JSON text to a document, document to records, records to rows.
void StageParse(benchmark::State& state)
{
    const QByteArray text = LobbyAnswer(int(state.range(0)), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(text).array().size());
}
BENCHMARK(StageParse)->Arg(5000)->Unit(benchmark::kMillisecond);

void StageDecode(benchmark::State& state)
{
    const QJsonArray ack = QJsonDocument::fromJson(LobbyAnswer(int(state.range(0)), 0)).array();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::DecodePacket<RoomsListing>(ack)->result.size());
}
BENCHMARK(StageDecode)->Arg(5000)->Unit(benchmark::kMillisecond);

void StageRefill(benchmark::State& state)
{
    const QJsonArray ack = QJsonDocument::fromJson(LobbyAnswer(int(state.range(0)), 0)).array();
    const auto rooms = Json::DecodePacket<RoomsListing>(ack)->result;
    TableDataModel model;
    model.Apply(rooms);
    for (auto _ : state) {
        model.Apply(rooms); // a copy of the list each time, as a fresh answer would bring
        benchmark::DoNotOptimize(model.count());
    }
}
BENCHMARK(StageRefill)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
