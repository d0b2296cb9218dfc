// A pushed table event from its packet text to the table's state, at a nine-seat table:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/bench/table/table_events [iterations]
// Each event is a Socket.IO packet as the client receives it (the UTF-8 bytes of the WebSocket
// frame the transport hands over, without the Engine.IO type): the client's decoding of the packet,
// then the table screen's event gate and presenters (GamePanel::Dispatch), as the socket's listener
// runs them. Measured twice: with the app's objects alone (decode and presenters), and with the
// app's window and QML loaded, so that every binding on the changed properties runs too (frame to
// screen state; the drawing of the next frame is not part of it). Per event: median and 99th
// percentile in µs.
//   "PlayerAction"    one seat's bet (its chips fly to the bet marker)
//     "(a check)"     the same seat's check: no chips fly, only the seat's own views change
//   "playerInfoList"  the nine seats of a running hand
// The per-packet debug log is not part of the figures (it is off unless switched on).
#include "app/app_context.h"
#include "net/socketio/packet.h"
#include "shell/ui_manager.h"
#include "table/game_panel.h"
#include "support/whole_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#if __has_include("core/json/args.h")
#define QM_BENCH_ARGS_TEXT 1
#endif

namespace {

// A packet as the transport hands it to the client: the frame's UTF-8 bytes (a tree from before
// the in-place decoding took the text QWebSocket handed over).
#ifdef QM_BENCH_ARGS_TEXT
using Packet = QByteArray;
Packet AsReceived(const QString& text)
{
    return text.toUtf8();
}
#else
using Packet = QString;
Packet AsReceived(const QString& text)
{
    return text;
}
#endif

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1)))];
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The client's decoding of one packet alone (what Receive does before the presenters), kept
// from being optimised away.
void DecodeOnly(Packet packet)
{
#ifdef QM_BENCH_ARGS_TEXT
    const sio::PacketDecoded decoded = sio::DecodeIncoming(std::move(packet));
    if (decoded.packet.args.text().isEmpty())
        std::abort();
#else
    const sio::PacketDecoded decoded = sio::DecodePacket(packet);
    QJsonArray args = decoded.packet.data.toArray();
    args.removeFirst();
    if (args.isEmpty())
        std::abort();
#endif
}

// What the client does with one received packet before and while its listener runs. The packet is
// the transport's to give away, as the frame's bytes are.
void Receive(GamePanel& table, Packet packet)
{
#ifdef QM_BENCH_ARGS_TEXT
    const sio::PacketDecoded decoded = sio::DecodeIncoming(std::move(packet));
    table.Dispatch(decoded.packet.event, decoded.packet.args);
#else
    // The client that parses every packet into a QJsonArray and drops the event name.
    const sio::PacketDecoded decoded = sio::DecodePacket(packet);
    QJsonArray args = decoded.packet.data.toArray();
    const QString name = args.at(0).toString();
    args.removeFirst();
    table.Dispatch(name, args);
#endif
}

QString EventPacket(const QString& event, const QString& record)
{
    return QStringLiteral("2/table_1,[\"%1\",%2]").arg(event, record);
}

QString InfoListPacket(int round)
{
    QStringList entries;
    for (int s = 0; s < 9; ++s)
        entries << QStringLiteral(R"({"id":"p%1","username":"player_%1","chips":%2,"betAmount":%3,"folded":false,"allIn":false,)"
                                  R"("talked":%5,"idealPlayer":false,"seatIndex":%1,"cards":["AS","KD"],"status":"Playing","avatar":%4,)"
                                  R"("waitForBigBlindData":{"waitForBigBlindCheckbox":false,"waitForBigBlindCheckboxValue":false}})")
                       .arg(s)
                       .arg(1000 + 37 * s - round % 50)
                       .arg(s % 3 == 0 ? 20 + round % 50 : 0)
                       .arg(s % 8)
                       .arg(round % 2 ? QStringLiteral("true") : QStringLiteral("false"));
    return EventPacket(QStringLiteral("playerInfoList"),
                       QStringLiteral(R"({"roomId":"R1","dealerPlayerId":"p4","gameId":"g1","playerInfo":[%1],)"
                                      R"("PlayerSidePot":{"mainPot":%2,"sidePot":[]}})")
                           .arg(entries.join(u','))
                           .arg(120 + round % 50));
}

// A call of 2 chips; `betAmount` 0 makes it a check, which sends no chips flying (the seat's own
// share of the event).
QString ActionPacket(int round, int betAmount = 2)
{
    return EventPacket(QStringLiteral("PlayerAction"),
                       QStringLiteral(R"({"action":{"roomId":"R1","playerId":"p%1","betAmount":%5,"totalBetAmount":%2,"action":4,)"
                                      R"("hasRaised":false,"gameRound":"PreFlop"},"playerBuyIn":%3,"totalTablePotAmount":%4,"players":[],"roomId":"R1"})")
                           .arg(1 + round % 8)
                           .arg(2 + round % 50)
                           .arg(900 - round % 50)
                           .arg(100 + round % 50)
                           .arg(betAmount));
}

QString CheckPacket(int round)
{
    return ActionPacket(round, 0);
}

// Times `iterations` receptions of the packets `make` gives; µs per event.
template <class Make>
void Time(const char* what, GamePanel& table, int iterations, Make make)
{
    // Each reception gets bytes of its own, made before the clock runs: the decoding works in
    // place on them, as on a received frame.
    const auto received = [&] {
        std::vector<Packet> packets;
        packets.reserve(size_t(iterations));
        for (int i = 0; i < iterations; ++i)
            packets.push_back(AsReceived(make(i)));
        return packets;
    };
    std::vector<Packet> packets = received();
    for (int i = 0; i < std::min(iterations, 50); ++i)
        Receive(table, AsReceived(make(i))); // warm-up
    std::vector<double> us;
    us.reserve(size_t(iterations));
    QElapsedTimer clock;
    clock.start();
    for (Packet& packet : packets) {
        const qint64 t0 = clock.nsecsElapsed();
        Receive(table, std::move(packet));
        us.push_back(double(clock.nsecsElapsed() - t0) / 1e3);
        // Timers and deferred deletions the event set off run between events, as they would.
        QCoreApplication::processEvents();
    }
    packets = received();
    std::vector<double> decode;
    decode.reserve(size_t(iterations));
    for (Packet& packet : packets) {
        const qint64 t0 = clock.nsecsElapsed();
        DecodeOnly(std::move(packet));
        decode.push_back(double(clock.nsecsElapsed() - t0) / 1e3);
    }
    std::printf("  %-16s median %8.2f us  p99 %8.2f us   (of which the packet decode: median %6.2f us)\n", what,
                Percentile(us, 0.5), Percentile(us, 0.99), Percentile(decode, 0.5));
}

void TimeBoth(GamePanel& table, int iterations)
{
    Time("PlayerAction", table, iterations, [](int round) { return ActionPacket(round); });
    Time("  (a check)", table, iterations, CheckPacket);
    Time("playerInfoList", table, iterations, InfoListPacket);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    AppContext::Options options;
    options.dataFolder = data.filePath(QStringLiteral("app"));
    options.preferencesFile = data.filePath(QStringLiteral("preferences.ini"));
    options.serverUrl = QStringLiteral("http://127.0.0.1:9"); // never opened: the app is not started
    options.sound = false;
    options.credentialService = QStringLiteral("Quillmark-test-bench");
    AppContext context(scheduler, options);

    context.ui().assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p0");
    GamePanel& table = context.tableScreen();
    RoomsListing::Room room;
    room.roomId = QStringLiteral("R1");
    room.roomName = QStringLiteral("Bench Table");
    room.namespaceString = QStringLiteral("table_1");
    room.maxPlayers = 9;
    room.pokerGameType = QStringLiteral("texas");
    room.pokerGameFormat = QStringLiteral("cash");
    room.smallBlind = 1;
    room.bigBlind = 2;
    table.SetRoomDataAndPlay(room);
    table.Show();
    Receive(table, AsReceived(EventPacket(QStringLiteral("OnSubscribeRoom"),
                                          QStringLiteral(R"({"roomId":"R1","tableNumber":"7","smallBlindChips":1,"bigBlindChips":2,)"
                                                         R"("gameHistory":{"cards":["AS","KD","2C"],"totalTablePotAmount":120,)"
                                                         R"("PlayerSidePot":{"mainPot":120,"sidePot":[]}}})"))));
    Receive(table, AsReceived(InfoListPacket(0)));
    int shown = 0;
    for (int slot = 0; slot < table.seatCount(); ++slot)
        shown += table.seats()->seatView(slot)->shown();
    std::printf("seats shown: %d; packets decoded %s\n", shown,
#ifdef QM_BENCH_ARGS_TEXT
                "in place, records from the text"
#else
                "into a QJsonArray"
#endif
    );

    std::printf("decode + presenters (no window):\n");
    TimeBoth(table, iterations);

    QQmlApplicationEngine engine;
    QQuickWindow* window = qm::test::LoadAppWindow(context, engine);
    if (!qm::test::WaitForWholeWindow(window))
        return 1;
    window->resize(1280, 720);
    Wait(500);
    std::printf("packet to screen state, with the window and its screens loaded:\n");
    TimeBoth(table, iterations);
    return 0;
}
