// The table screen in the real app window against the practice server with bots: from the
// lobby into a cash table, watching, buying in through the dialog, seated at the bottom seat,
// the mini table, back to the lobby and in again through the tile, and leaving with the stack
// returned to the balance. Screenshots go to build/screenshots/table_e2e/.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/practice_server.h"
#include "app_driver.h"
#include "table/game_panel.h"
#include "support/app_options.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace e2e;

TEST(TableJourney, FromTheLobbyToASeatAndBack)
{
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("5")}, {}))
        << server.errorText().toStdString();
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    const AppContext::Options options = qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("table"));

    RunningApp app(scheduler, options, QStringLiteral(QM_BINARY_DIR "/screenshots/table_e2e"));
    ASSERT_TRUE(app.window);
    app.window->resize(1280, 720);
    ASSERT_TRUE(WaitFor([&] { return app.context->connection().RootSocket()->connected(); }));

    std::string why;
    ASSERT_TRUE(app.EnterLobby(QStringLiteral("TableTester"), &why)) << why;
    LobbyPanel& lobby = app.context->lobbyScreen();
    TableDataModel* rows = lobby.cashRows();
    const double balanceAtStart = app.ui().assetOfGame.SavedLoginData.chips;

    // A nine-seat cash table without a password.
    int pick = -1;
    for (int i = 0; i < rows->rowCount() && pick < 0; ++i)
        if (rows->at(i).data.maxPlayers == 9 && !rows->at(i).data.isPasswordProtected)
            pick = i;
    ASSERT_GE(pick, 0);
    const RoomsListing::Room room = rows->at(pick).data;
    lobby.OnGameButtonTap(pick);

    GamePanel& table = app.context->tableScreen();
    TableSeats& seats = *table.seats();
    ASSERT_TRUE(WaitFor([&] { return table.shown() && !lobby.shown(); })) << app.ui().messagePanel()->txtTitle().toStdString();
    EXPECT_EQ(table.roomId(), room.roomId);
    // Watching: the bots are drawn, free seats offer a button.
    ASSERT_TRUE(WaitFor([&] { return seats.GetActivePlayerCount() >= 2 && !app.ui().loader()->visible(); }));
    EXPECT_FALSE(table.hasJoin());
    int freeSlot = -1;
    for (int slot = 0; slot < seats.SeatCount() && freeSlot < 0; ++slot)
        if (seats.seatButtonShown(slot))
            freeSlot = slot;
    ASSERT_GE(freeSlot, 0);
    app.Shot("table_watched.png");

    // Buying in through the dialog.
    seats.OnSeatButtonTap(freeSlot);
    BuyinPanel& buyin = *table.buyin();
    ASSERT_TRUE(WaitFor([&] { return buyin.shown(); })) << app.ui().messagePanel()->txtTitle().toStdString();
    EXPECT_EQ(buyin.selectedSeatIndex(), seats.SeatRequestedAt(freeSlot));
    app.Shot("buyin.png");
    const double amount = buyin.sliderValue();
    EXPECT_GT(amount, 0);
    buyin.OnSelectBuyinButtonTap();
    ASSERT_TRUE(WaitFor([&] { return table.hasJoin(); })) << app.ui().messagePanel()->txtTitle().toStdString();
    ASSERT_TRUE(WaitFor([&] { return seats.GetOwnPlayer() != nullptr; }));
    EXPECT_EQ(seats.GetPlayerIndexByPlayerId(app.ui().assetOfGame.SavedLoginData.PlayerId), 0);
    EXPECT_TRUE(seats.seatView(0)->shown());
    for (int slot = 0; slot < seats.SeatCount(); ++slot)
        EXPECT_FALSE(seats.seatButtonShown(slot)) << slot;
    app.Shot("table_seated.png");

    // The table has its tile, selected.
    TableManager& tiles = app.context->tableManager();
    ASSERT_EQ(tiles.playingTableList(), QStringList{room.roomId});
    ASSERT_EQ(tiles.MiniTables().size(), 1);
    MiniTable* tile = tiles.MiniTables().first();
    EXPECT_TRUE(tile->imgSelected());

    // Frame time with nine seat views in the window (figures for the notes).
    const Frames frames = FrameTimes(app.window, 2000);
    std::printf("table frames: %zu, gap median %.2f ms p99 %.2f ms; work median %.2f ms p99 %.2f ms\n",
                frames.gaps.size(), Percentile(frames.gaps, 0.5), Percentile(frames.gaps, 0.99),
                Percentile(frames.work, 0.5), Percentile(frames.work, 0.99));
    // A whole frame drawn from scratch (the software renderer otherwise repaints only what
    // changed): the window grabbed 30 times.
    std::vector<double> full;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        (void)app.window->grabWindow();
        full.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("table full frame: median %.2f ms p99 %.2f ms\n", Percentile(full, 0.5), Percentile(full, 0.99));

    // Back to the lobby: the seat and the tile are kept.
    table.BackButtonTap();
    ASSERT_TRUE(WaitFor([&] { return lobby.shown() && !table.shown(); }));
    EXPECT_EQ(tiles.playingTableList(), QStringList{room.roomId});
    EXPECT_FALSE(tile->imgSelected());
    app.Shot("lobby_with_tile.png");

    // The tile brings the table back, still seated.
    tile->OnMiniTableButtonTap();
    ASSERT_TRUE(WaitFor([&] { return table.shown() && !lobby.shown() && table.hasJoin() && seats.GetOwnPlayer() != nullptr; }))
        << app.ui().messagePanel()->txtTitle().toStdString();
    EXPECT_EQ(seats.GetPlayerIndexByPlayerId(app.ui().assetOfGame.SavedLoginData.PlayerId), 0);
    ASSERT_TRUE(WaitFor([&] { return !tiles.touchLock(); }));
    EXPECT_TRUE(tile->imgSelected());

    // Leaving through the lobby button returns the stack to the balance.
    ASSERT_TRUE(WaitFor([&] { return seats.GetOwnPlayer() != nullptr; }));
    table.LobbyButtonTap();
    ASSERT_TRUE(app.ui().messagePanel()->visible());
    const double stack = seats.GetOwnPlayer()->BuyInAmount();
    app.ui().messagePanel()->OnAffirmativeButtonTap();
    ASSERT_TRUE(WaitFor([&] { return lobby.shown() && !table.shown(); })) << app.ui().messagePanel()->txtTitle().toStdString();
    EXPECT_FALSE(table.hasJoin());
    EXPECT_TRUE(tiles.playingTableList().isEmpty());
    EXPECT_EQ(tiles.tileCount(), 0);
    // The stack at leaving time went back (a hand may have changed it while seated).
    EXPECT_GT(stack, 0);
    EXPECT_NEAR(app.ui().assetOfGame.SavedLoginData.chips, balanceAtStart - amount + stack, 1e-6);
    app.Shot("lobby_after_leaving.png");
}

} // namespace
