// Frame figures of the table screen, in the app's own window and QML, with nine seats drawn.
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/bench/table/table_frames [seconds [shot.png]]
// For each scene: frames drawn, the gap between two frames and the work of one frame
// (synchronising the scene graph and rendering it), median and 99th percentile in ms. The
// offscreen platform paces frames itself, so the gap shows that pacing as long as the work
// is shorter; the work and the process's CPU time per frame are the figures to compare.
#include "app/app_context.h"
#include "core/json/args.h"
#include "core/constants.h"
#include "shell/render_backend.h"
#include "shell/ui_manager.h"
#include "table/game_panel.h"
#include "table/table_layout.h"
#include "support/whole_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A pushed event's arguments as the client hands them to the table: their JSON text.
Json::Args Packet(const QString& json)
{
    return Json::Args(json.toUtf8());
}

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

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs `perFrame` before every frame for `ms` and prints the figures of `name`.
void Measure(const char* name, QQuickWindow* window, int ms, const std::function<void()>& perFrame)
{
    std::vector<double> gaps, work;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1, start = -1;
    auto a = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] { start = clock.nsecsElapsed(); }, Qt::DirectConnection);
    auto b = QObject::connect(
        window, &QQuickWindow::afterRendering, window, [&] {
            if (start >= 0)
                work.push_back(double(clock.nsecsElapsed() - start) / 1e6);
        },
        Qt::DirectConnection);
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            gaps.push_back(double(now - last) / 1e6);
        last = now;
        if (perFrame)
            perFrame();
        window->update();
    });
    window->update();
    const double cpu0 = CpuMs();
    Wait(ms);
    const double cpu = CpuMs() - cpu0;
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    // A scene whose frames are partly empty (nothing changed) and partly drawn has a two-humped
    // work: its median jumps from one hump to the other with a small change in the share of
    // empty frames. The mean work and the CPU per second add up and are the figures to compare.
    double workSum = 0;
    for (double w : work)
        workSum += w;
    std::printf("%-28s frames %5zu  gap median %6.2f p99 %6.2f ms  work median %6.2f mean %6.2f p99 %6.2f ms  cpu/frame %5.2f ms  cpu %5.1f %%\n",
                name, gaps.size(), Percentile(gaps, 0.5), Percentile(gaps, 0.99), Percentile(work, 0.5),
                work.empty() ? 0.0 : workSum / double(work.size()), Percentile(work, 0.99),
                gaps.empty() ? 0.0 : cpu / double(gaps.size()), cpu / double(ms) * 100);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // As the app does once its renderer is chosen.
    RenderBackend::KeepRasterFillsOnOneWorkerIfSoftware({});
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    AppContext::Options options;
    options.dataFolder = data.filePath(QStringLiteral("app"));
    options.preferencesFile = data.filePath(QStringLiteral("preferences.ini"));
    options.serverUrl = QStringLiteral("http://127.0.0.1:9"); // never opened: the app is not started
    options.sound = false;
    // Its own credential store entry: other apps started by the tests meanwhile never touch it.
    options.credentialService = QStringLiteral("Quillmark-test-bench");
    AppContext context(scheduler, options);
    QQmlApplicationEngine engine;
    QQuickWindow* window = qm::test::LoadAppWindow(context, engine);
    if (!qm::test::WaitForWholeWindow(window))
        return 1;
    window->resize(1280, 720);

    // Nine players, the logged-in one among them, a flop and a river on the table.
    context.ui().assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p0");
    GamePanel& table = context.tableScreen();
    RoomsListing::Room room;
    room.roomId = QStringLiteral("R1");
    room.roomName = QStringLiteral("Bench Table");
    room.maxPlayers = 9;
    room.pokerGameType = QStringLiteral("texas");
    room.pokerGameFormat = QStringLiteral("cash");
    room.smallBlind = 1;
    room.bigBlind = 2;
    table.SetRoomDataAndPlay(room);
    table.Show();
    table.Dispatch(QStringLiteral("OnSubscribeRoom"),
                   Packet(QStringLiteral(R"([{"roomId":"R1","tableNumber":"7","smallBlindChips":1,"bigBlindChips":2,
                      "gameHistory":{"cards":["AS","KD","2C","9H","TC"],"totalTablePotAmount":120,
                      "PlayerSidePot":{"mainPot":120,"sidePot":[]}}}])")));
    QStringList entries;
    for (int s = 0; s < 9; ++s)
        entries << QStringLiteral(R"({"id":"p%1","seatIndex":%1,"username":"player_%1","chips":%2,"betAmount":%3,"status":"Playing","avatar":%4})")
                       .arg(s)
                       .arg(1000 + 37 * s)
                       .arg(s % 3 == 0 ? 20 : 0)
                       .arg(s % 8);
    table.Dispatch(QStringLiteral("playerInfoList"),
                   Packet(QStringLiteral(R"([{"roomId":"R1","dealerPlayerId":"p4","playerInfo":[%1]}])").arg(entries.join(','))));
    Wait(500);
    int shown = 0;
    for (int slot = 0; slot < table.seatCount(); ++slot)
        shown += table.seats()->seatView(slot)->shown();
    std::printf("seats drawn: %d\n", shown);
    if (argc > 2)
        window->grabWindow().save(QString::fromLocal8Bit(argv[2]));

    // 1. One seat's turn ring running.
    PokerPlayer* acting = table.seats()->seatView(3);
    acting->OpenTimer();
    acting->StartTimer(60, 60);
    Measure("nine seats, turn ring", window, seconds * 1000, {});

    // 2. Dealing: two cards to each seat, 0.25 s flights 0.1 s apart, over and over.
    TransientObjects& flying = *table.transient();
    int next = 0;
    double lastStart = -1;
    Measure("nine seats, dealing", window, seconds * 1000, [&] {
        if (scheduler.Now() - lastStart < 0.1)
            return;
        lastStart = scheduler.Now();
        const int slot = next++ % 9;
        TransientObjects::Item card;
        card.kind = TransientObjects::Kind::Card;
        card.pos = TableLayout::kDealer;
        card.source = QStringLiteral("qrc:/assets/cards/BC.svg");
        const int id = flying.Add(card);
        flying.StartFlight(id, TableLayout::SeatCentre(slot), 0.25);
        scheduler.After(&flying, 0.3, [&flying, id] { flying.Remove(id); });
    });
    flying.Clear();

    // 3. Real deals through the hand presenter: the table cleared, then two cards to each of
    //    the nine seats (own cards face up), every 2.5 s.
    const auto cardsOf = [](int s) {
        return s == 0 ? QStringLiteral(R"({"roomId":"R1","playerId":"p0","cards":["AH","KH"],"cardActiveTime":0,"flipAnimation":true})")
                      : QStringLiteral(R"({"roomId":"R1","playerId":"p%1","cards":["BC","BC"],"cardActiveTime":0,"flipAnimation":false})").arg(s);
    };
    QStringList dealt;
    for (int s = 0; s < 9; ++s)
        dealt << cardsOf(s);
    const Json::Args deal = Packet(QStringLiteral(R"([{"roomId":"R1","playersCards":[%1]}])").arg(dealt.join(',')));
    const Json::Args reset = Packet(QStringLiteral(R"([{"roomId":"R1"}])"));
    double lastDeal = -10;
    Measure("hand presenter, dealing", window, seconds * 1000, [&] {
        if (scheduler.Now() - lastDeal < 2.5)
            return;
        lastDeal = scheduler.Now();
        table.Dispatch(QStringLiteral("ResetGame"), reset);
        table.Dispatch(QStringLiteral("OnPlayersCardsDistribution"), deal);
    });

    // 4. The winners' sequence: a main pot and a side pot flying to two winners, their hand
    //    names rising, every 4 s.
    const Json::Args winners = Packet(QStringLiteral(R"([{"winners":[
        {"roomId":"R1","playerId":"p2","playerName":"player_2","amount":90,"winningType":"Two Pair","chips":1164,
         "sidePotPlayerIndex":-1,"sidePotPlayerId":"","winnerSeatIndex":2,"bestCards":[]},
        {"roomId":"R1","playerId":"p5","playerName":"player_5","amount":30,"winningType":"Flush","chips":1215,
         "sidePotPlayerIndex":4,"sidePotPlayerId":"p5","winnerSeatIndex":5,"bestCards":[]}],
        "players":[],"headsUpFinished":0,"previousGameId":"g1","previousGameNumber":"7-1","roomId":"R1"}])"));
    double lastWin = -10;
    Measure("hand presenter, winners", window, seconds * 1000, [&] {
        if (scheduler.Now() - lastWin < 4)
            return;
        lastWin = scheduler.Now();
        table.Dispatch(QStringLiteral("GameFinished"), winners);
    });
    table.Dispatch(QStringLiteral("ResetGame"), reset);

    // 5. From a pushed event to the frame that shows it: an action with its label and chips.
    {
        std::vector<double> apply, shown;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 200; ++i) {
            const Json::Args action = Packet(QStringLiteral(R"([{"action":{"roomId":"R1","playerId":"p%1","betAmount":2,"totalBetAmount":%2,"action":4,"hasRaised":false,"gameRound":"PreFlop"},"playerBuyIn":%3,"totalTablePotAmount":%4,"players":[],"roomId":"R1"}])")
                                                 .arg(1 + i % 8)
                                                 .arg(2 + i)
                                                 .arg(900 - i)
                                                 .arg(100 + i));
            bool swapped = false;
            auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
            const qint64 t0 = clock.nsecsElapsed();
            table.Dispatch(QStringLiteral("PlayerAction"), action);
            apply.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
            while (!swapped)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            shown.push_back(double(clock.nsecsElapsed() - t0) / 1e6);
            QObject::disconnect(c);
            Wait(20);
        }
        std::printf("%-28s applied median %.3f p99 %.3f ms; on screen median %.2f p99 %.2f ms\n", "pushed action to frame",
                    Percentile(apply, 0.5), Percentile(apply, 0.99), Percentile(shown, 0.5), Percentile(shown, 0.99));
    }

    // 6. The whole table repainted every frame (the worst case for the software renderer).
    QQuickItem* screen = window->contentItem()->findChild<QQuickItem*>(QStringLiteral("tableScreen"));
    bool flip = false;
    Measure("nine seats, full repaint", window, seconds * 1000, [&] {
        if (screen)
            screen->setOpacity((flip = !flip) ? 0.999 : 1.0);
    });
    return 0;
}
