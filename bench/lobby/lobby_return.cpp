// Going between the lobby and the table screen in the app's own window (Main.qml with the app's
// presenters, no server): the time from a screen shown to its first frame on screen, and from a
// cash list answer of 40 rooms to the frame that shows them.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build-rel/bench/lobby/lobby_return [rounds]
//
// Each round: the table screen shown (the lobby hidden), then the lobby shown (the table hidden),
// then the rooms given to its list. Median and 90th percentile over the rounds (default 40), in ms.
#include "app/app_context.h"
#include "lobby/lobby_panel.h"
#include "shell/scheduler.h"
#include "support/app_options.h"
#include "support/lobby_rooms.h"
#include "support/whole_window.h"
#include "table/game_panel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Milliseconds from `change` to the next frame on screen.
template <typename Change>
double ToFrame(QQuickWindow& window, Change change)
{
    bool swapped = false;
    const auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    change();
    window.update();
    if (!QTest::qWaitFor([&] { return swapped; }, 5000)) {
        std::fprintf(stderr, "lobby_return: no frame within 5 s\n");
        std::exit(1);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    return ms;
}

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %6.2f ms   p90 %6.2f ms\n", what, ms[ms.size() / 2], ms[ms.size() * 9 / 10]);
}

} // namespace

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication qapp(argc, argv);
    const int rounds = std::max(5, argc > 1 ? std::atoi(argv[1]) : 40);

    QTemporaryDir data;
    Scheduler scheduler(Scheduler::Clock::Real);
    AppContext app(scheduler, qm::test::AppOptions(data, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("lobby-return")));
    QQmlApplicationEngine engine;
    QQuickWindow* window = qm::test::LoadAppWindow(app, engine);
    if (!window)
        return 1;
    window->show();
    if (!QTest::qWaitForWindowExposed(window) || !qm::test::WaitForWholeWindow(window))
        return 1;

    const QList<RoomsListing::Room> rooms = qm::test::CashRooms(40);
    LobbyPanel& lobby = app.lobbyScreen();
    GamePanel& table = app.tableScreen();
    std::vector<double> toTable, toLobby, toRows;
    for (int round = 0; round < rounds + 2; ++round) {
        const double t = ToFrame(*window, [&] {
            lobby.Hide();
            table.Show();
        });
        QTest::qWait(50);
        const double l = ToFrame(*window, [&] {
            table.Hide();
            lobby.Show();
        });
        const double r = ToFrame(*window, [&] { lobby.cashRows()->Apply(rooms); });
        QTest::qWait(50);
        if (round < 2)
            continue; // the first rounds load what later rounds find made
        toTable.push_back(t);
        toLobby.push_back(l);
        toRows.push_back(r);
    }
    std::printf("%d rounds (offscreen, software renderer)\n", rounds);
    Print("table screen shown to frame", toTable);
    Print("lobby shown to frame", toLobby);
    Print("40 rooms to the lobby's frame", toRows);
    return 0;
}
