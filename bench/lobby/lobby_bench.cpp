// A large "SearchLobby" answer, from the acknowledgement's JSON text to refilled cash rows, at
// 500, 5,000 and 50,000 rooms, for the refreshes a lobby sees:
//
//   Same        the 15-second refresh with nothing changed
//   OnePercent  1 % of the rooms changed one field (their player count)
//   Added       one room more, in the middle of the list
//   Removed     one room fewer, from the middle of the list
//   NewSet      every room different (the list is made afresh)
//
// FromText/<case> is the whole path the app takes, from the acknowledgement's packet text as the
// WebSocket transport hands it over (the UTF-8 bytes that arrived) to refilled rows: the packet
// decoded in place, the rooms decoded from the arguments' text, the refill. ViaDocument/<case> is
// the same packet through the QJsonDocument path (the packet's UTF-16 text, as QWebSocket handed
// it over, its payload parsed to a QJsonArray, the rooms decoded from it), for the ratio in one
// run. Refill/<case> is the refill of the rows alone (Apply
// on decoded rooms). Each iteration starts from the rows of the previous answer, set up outside
// the timed part. The text parse, the record decode and the freeing of the decoded rooms are also
// timed on their own (Stage*), so the shares can be read off.
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/records/room.h"
#include "lobby/table_data.h"
#include "net/socketio/packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// One room as the practice server writes it; `players` is the field a refresh usually changes.
QString RoomText(const QString& id, int i, int players)
{
    return QStringLiteral(
               R"({"tournamentId":"","roomId":"%1","roomName":"Table %2","status":"Running",)"
               R"("stake":"%3/%4","currencyType":"cash","type":"no_limit","playerCount":%5,"maxPlayers":9,)"
               R"("pot":0,"minBuyIn":%6,"maxBuyIn":%7,"gameLimit":"No_Limit","isLimitGame":false,)"
               R"("smallBlind":%3,"bigBlind":%4,"isTournament":false,"isPasswordProtected":%8,)"
               R"("isGPSRestriction":false,"isIPAddressRestriction":false,"namespaceString":"/%1",)"
               R"("pokerGameType":"texas","pokerGameFormat":"cash","tableNumber":"%2","name":""})")
        .arg(id)
        .arg(i)
        .arg(i % 50 + 1)
        .arg(2 * (i % 50 + 1))
        .arg(players)
        .arg(40 * (i % 50 + 1))
        .arg(200 * (i % 50 + 1))
        .arg(i % 7 == 0 ? "true" : "false");
}

enum class Refresh {
    Same,
    OnePercent,
    Added,
    Removed,
    NewSet
};

// The answer before and after one refresh of `rooms` tables.
struct Answers {
    QByteArray before;
    QByteArray after;
};

QByteArray Wrap(const QStringList& parts)
{
    return QStringLiteral(R"([{"result":[%1],"message":"","status":"success","statusCode":"200"}])")
        .arg(parts.join(u','))
        .toUtf8();
}

Answers MakeAnswers(int rooms, Refresh refresh)
{
    QStringList before, after;
    before.reserve(rooms);
    after.reserve(rooms + 1);
    const int middle = rooms / 2;
    for (int i = 0; i < rooms; ++i) {
        const QString id = QStringLiteral("room-%1").arg(i);
        const int players = i % 10;
        before << RoomText(id, i, players);
        switch (refresh) {
        case Refresh::Same:
            after << before.back();
            break;
        case Refresh::OnePercent:
            after << (i % 100 == 0 ? RoomText(id, i, (players + 1) % 10) : before.back());
            break;
        case Refresh::Added:
            if (i == middle)
                after << RoomText(QStringLiteral("room-new"), rooms, 3);
            after << before.back();
            break;
        case Refresh::Removed:
            if (i != middle)
                after << before.back();
            break;
        case Refresh::NewSet:
            after << RoomText(QStringLiteral("other-%1").arg(i), i, players);
            break;
        }
    }
    return {Wrap(before), Wrap(after)};
}

QList<RoomsListing::Room> Decode(const QJsonArray& ack)
{
    return Json::DecodePacket<RoomsListing>(ack).value().result;
}

QList<RoomsListing::Room> Decode(const QByteArray& text)
{
    return Decode(QJsonDocument::fromJson(text).array());
}

// A deep copy, so that the timed Apply does not also pay for detaching a shared list.
QList<RoomsListing::Room> Detached(const QList<RoomsListing::Room>& rooms)
{
    QList<RoomsListing::Room> copy = rooms;
    copy.detach();
    return copy;
}

const char* Name(Refresh r)
{
    switch (r) {
    case Refresh::Same: return "rows kept";
    case Refresh::OnePercent: return "1% changed";
    case Refresh::Added: return "one added";
    case Refresh::Removed: return "one removed";
    case Refresh::NewSet: return "new set";
    }
    return "";
}

// The acknowledgement's packet as the client receives it: "3<id>[...]".
QString AckPacket(const QByteArray& argsText)
{
    return QStringLiteral("312") + QString::fromUtf8(argsText);
}

template <Refresh R>
void FromText(benchmark::State& state)
{
    const Answers answers = MakeAnswers(int(state.range(0)), R);
    const auto before = Decode(answers.before);
    const QByteArray packet = AckPacket(answers.after).toUtf8();
    TableDataModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.Clear();
        model.Apply(Detached(before));
        state.ResumeTiming();
        const sio::PacketDecoded received = sio::DecodeIncoming(packet);
        auto listing = Json::DecodePacketText<RoomsListing>(received.packet.args);
        model.Apply(std::move(listing).value().result);
        benchmark::DoNotOptimize(model.count());
    }
    state.SetLabel(Name(R));
}

template <Refresh R>
void ViaDocument(benchmark::State& state)
{
    const Answers answers = MakeAnswers(int(state.range(0)), R);
    const auto before = Decode(answers.before);
    const QString packet = AckPacket(answers.after);
    TableDataModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.Clear();
        model.Apply(Detached(before));
        state.ResumeTiming();
        const sio::PacketDecoded received = sio::DecodePacket(packet);
        auto listing = Json::DecodePacket<RoomsListing>(received.packet.data.toArray());
        model.Apply(std::move(listing).value().result);
        benchmark::DoNotOptimize(model.count());
    }
    state.SetLabel(Name(R));
}

template <Refresh R>
void Refill(benchmark::State& state)
{
    const Answers answers = MakeAnswers(int(state.range(0)), R);
    const auto before = Decode(answers.before);
    const auto after = Decode(answers.after);
    TableDataModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.Clear();
        model.Apply(Detached(before));
        auto rooms = Detached(after);
        state.ResumeTiming();
        model.Apply(std::move(rooms));
        benchmark::DoNotOptimize(model.count());
    }
    state.SetLabel(Name(R));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(FromText, Refresh::Same)->Apply(Sizes);
BENCHMARK_TEMPLATE(FromText, Refresh::OnePercent)->Apply(Sizes);
BENCHMARK_TEMPLATE(FromText, Refresh::Added)->Apply(Sizes);
BENCHMARK_TEMPLATE(FromText, Refresh::Removed)->Apply(Sizes);
BENCHMARK_TEMPLATE(FromText, Refresh::NewSet)->Apply(Sizes);

BENCHMARK_TEMPLATE(ViaDocument, Refresh::Same)->Apply(Sizes);
BENCHMARK_TEMPLATE(ViaDocument, Refresh::OnePercent)->Apply(Sizes);
BENCHMARK_TEMPLATE(ViaDocument, Refresh::NewSet)->Apply(Sizes);

BENCHMARK_TEMPLATE(Refill, Refresh::Same)->Apply(Sizes);
BENCHMARK_TEMPLATE(Refill, Refresh::OnePercent)->Apply(Sizes);
BENCHMARK_TEMPLATE(Refill, Refresh::Added)->Apply(Sizes);
BENCHMARK_TEMPLATE(Refill, Refresh::Removed)->Apply(Sizes);
BENCHMARK_TEMPLATE(Refill, Refresh::NewSet)->Apply(Sizes);

// The stages before the refill: JSON text to a document, document to records.
void StageParse(benchmark::State& state)
{
    const QByteArray text = MakeAnswers(int(state.range(0)), Refresh::Same).after;
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(text).array().size());
}
BENCHMARK(StageParse)->Apply(Sizes);

// The client's part of FromText: the packet's in-place decoding (the whole text read once, the
// arguments kept as text).
void StageReceive(benchmark::State& state)
{
    const QByteArray packet = AckPacket(MakeAnswers(int(state.range(0)), Refresh::Same).after).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(sio::DecodeIncoming(packet).ok);
}
BENCHMARK(StageReceive)->Apply(Sizes);

// The rooms decoded from the arguments' text (FromText's decode).
void StageDecodeText(benchmark::State& state)
{
    const sio::PacketDecoded received = sio::DecodeIncoming(AckPacket(MakeAnswers(int(state.range(0)), Refresh::Same).after).toUtf8());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::DecodePacketText<RoomsListing>(received.packet.args).ok());
}
BENCHMARK(StageDecodeText)->Apply(Sizes);

void StageDecode(benchmark::State& state)
{
    const QJsonArray ack = QJsonDocument::fromJson(MakeAnswers(int(state.range(0)), Refresh::Same).after).array();
    for (auto _ : state)
        benchmark::DoNotOptimize(Decode(ack).size());
}
BENCHMARK(StageDecode)->Apply(Sizes);

// Freeing the decoded rooms, which every refresh pays whatever the rows do with them: a row that
// keeps its record frees the new one, a row that takes the new one frees the old. Part of every
// Refill figure above.
void StageFree(benchmark::State& state)
{
    const auto rooms = Decode(MakeAnswers(int(state.range(0)), Refresh::Same).after);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = Detached(rooms);
        state.ResumeTiming();
        copy = {};
        benchmark::DoNotOptimize(copy.size());
    }
}
BENCHMARK(StageFree)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
