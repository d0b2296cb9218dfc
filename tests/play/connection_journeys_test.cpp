// Journeys through server faults with a real mouse and keyboard, the player seated and playing
// at a practice table: the server killed mid-hand and started again on the same port and
// database, five times over; and the server frozen past its heartbeat's timeout and thawed.
#include "account/login_register_panel.h"
#include "core/format.h"
#include "lobby/lobby_panel.h"
#include "multitable/table_manager.h"
#include "shell/ui_manager.h"
#include "support/chat_peer.h"
#include "support/player_driver.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/seats.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qm::test::ChatPeer;
using qm::test::PlayerDriver;
using qm::test::PracticeServer;

const QString kPassword = QStringLiteral("pa55word");

// From the lobby to a seat at the heads-up table, with the buy-in the dialog offers first.
bool SitAtTheHeadsUpTable(PlayerDriver& app)
{
    GamePanel& table = app.app().tableScreen();
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^Heads-Up Duel, ")));
    return row && app.Tap(QStringLiteral("Join"), row)
           && app.WaitFor([&] { return table.shown() && table.roomId() == QStringLiteral("room-2"); }, QStringLiteral("the table"))
           && app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$")))) && app.Tap(QStringLiteral("Buy in"))
           && app.WaitFor([&] { return table.hasJoin() && table.seats()->GetOwnPlayer(); }, QStringLiteral("seated"));
}

// Waits for the own turn (the middle of a hand) and plays it with the free check or the call.
bool PlayATurn(PlayerDriver& app)
{
    QQuickItem* fold = app.Find(QStringLiteral("btnFold"), nullptr, 60000);
    if (!fold)
        return false;
    const int actions = app.Sent(QStringLiteral("PlayerAction"));
    QQuickItem* act = app.IsShown(QStringLiteral("btnCheck")) ? app.Find(QStringLiteral("btnCheck")) : app.Find(QStringLiteral("btnCall"));
    return act && app.Tap(act)
           && app.WaitFor([&] { return app.Sent(QStringLiteral("PlayerAction")) == actions + 1; }, QStringLiteral("the action"));
}

TEST(ConnectionJourneys, TheServerKilledMidHandAndStartedAgainFiveTimes)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString database = data.filePath(QStringLiteral("practice.sqlite"));
    PlayerDriver app(QStringLiteral("server_killed"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--db"), database,
                           QStringLiteral("--turn-seconds"), QStringLiteral("30")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("ivy"), kPassword) && app.LogIn(QStringLiteral("ivy"), kPassword)) << app.why();
    PracticeServer& server = app.server();
    GamePanel& table = app.app().tableScreen();
    LobbyPanel& lobby = app.app().lobbyScreen();

    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(app.OpenCashLobby() && SitAtTheHeadsUpTable(app)) << app.why();
        // Mid-hand: the own turn is on; the server dies without settling anything.
        ASSERT_TRUE(app.Find(QStringLiteral("btnFold"), nullptr, 60000)) << app.why();
        app.Shot(QStringLiteral("round %1: the own turn, then the server is killed").arg(round));
        server.Kill();
        ASSERT_TRUE(app.WaitFor([&] { return app.ui().loader()->visible(); }, QStringLiteral("the loader"))) << app.why();
        // What the player owns as the server left it: the balance and the stack at the table,
        // which the next start gives back.
        const std::optional<double> owned = PracticeServer::StoredChips(database, QStringLiteral("ivy"));
        ASSERT_TRUE(owned.has_value());

        ASSERT_TRUE(server.Restart()) << server.errorText().toStdString();
        // The new process knows no session: the login screen with the server's word.
        ASSERT_TRUE(app.WaitFor([&] { return app.app().loginScreen().shown() && app.DialogText() == QStringLiteral("Please log in again."); },
                                QStringLiteral("the login screen with the server's message"), 30000))
            << app.why();
        EXPECT_FALSE(table.shown());
        EXPECT_TRUE(app.app().tableManager().playingTableList().isEmpty());
        ASSERT_TRUE(app.Tap(QStringLiteral("OK"))) << app.why();
        ASSERT_TRUE(app.LogIn(QStringLiteral("ivy"), kPassword) && app.OpenCashLobby()) << app.why();
        // The server took the table's chips back into the balance: to the cent.
        EXPECT_EQ(app.ui().assetOfGame.SavedLoginData.chips, *owned);
        EXPECT_EQ(lobby.txtChips(), MyExtension::ConvertToCommaSeparatedValue(*owned));
        app.Shot(QStringLiteral("round %1: the lobby after logging in again").arg(round));
    }
    EXPECT_EQ(app.DialogText(), QString());
}

// Found by playing: logged out by the server while at a table (here the same account logs in on
// another device), the player was left with the table's add-table button over the login screen,
// a button that did nothing there.
TEST(ConnectionJourneys, LoggedInElsewhereFromATableLeavesNoTableButtonOnTheLoginScreen)
{
    PlayerDriver app(QStringLiteral("logged_in_elsewhere"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1")})) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("nora"), kPassword) && app.LogIn(QStringLiteral("nora"), kPassword) && app.OpenCashLobby()
                && SitAtTheHeadsUpTable(app))
        << app.why();
    GamePanel& table = app.app().tableScreen();
    QQuickItem* add = app.Find(QStringLiteral("addTableButton"));
    ASSERT_TRUE(add) << app.why();
    const QPointF addAt = add->mapToScene(QPointF(add->width() / 2, add->height() / 2));

    ChatPeer otherDevice;
    ASSERT_TRUE(otherDevice.Start(app, {app.server().BaseUrl(), table.state().room().namespaceString, table.roomId(),
                                        QStringLiteral("nora"), kPassword}))
        << otherDevice.error().toStdString();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().loginScreen().shown() && !app.DialogText().isEmpty(); },
                            QStringLiteral("the login screen with the server's message"), 30000))
        << app.why();
    app.Shot(QStringLiteral("logged in elsewhere: the server's message"));
    ASSERT_TRUE(app.Tap(QStringLiteral("OK"))) << app.why();
    EXPECT_FALSE(table.shown());
    EXPECT_TRUE(app.app().tableManager().playingTableList().isEmpty());
    EXPECT_FALSE(app.IsShown(QStringLiteral("addTableButton")));
    app.Shot(QStringLiteral("logged in elsewhere: the login screen"));

    // A tap where the button was reaches the login screen's background: nothing opens.
    ASSERT_TRUE(app.TapAt(addAt, QStringLiteral("where the add-table button was"))) << app.why();
    EXPECT_TRUE(app.app().loginScreen().shown());
    EXPECT_FALSE(app.app().lobbyScreen().shown());
    EXPECT_FALSE(table.shown());

    // Back from the other device: the server kept the seat, so the lobby shows the table's tile
    // (and no add-table button); the tile opens the table with its button once more.
    otherDevice.Stop();
    ASSERT_TRUE(app.LogIn(QStringLiteral("nora"), kPassword) && app.OpenCashLobby()) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("miniTableTile"))) << app.why();
    EXPECT_FALSE(app.IsShown(QStringLiteral("addTableButton")));
    ASSERT_TRUE(app.Tap(QStringLiteral("miniTableTile"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return table.shown() && table.hasJoin(); }, QStringLiteral("the table again"))) << app.why();
    EXPECT_TRUE(app.Find(QStringLiteral("addTableButton"))) << app.why();
    app.Shot(QStringLiteral("logged in elsewhere: back at the table"));
}

TEST(ConnectionJourneys, TheServerFrozenPastItsHeartbeatAndThawed)
{
    PlayerDriver app(QStringLiteral("server_frozen"));
    // A heartbeat of 2 + 2 s: a silent server is noticed in about four seconds.
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("30"),
                           QStringLiteral("--ping-interval-seconds"), QStringLiteral("2"), QStringLiteral("--ping-timeout-seconds"),
                           QStringLiteral("2")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("jude"), kPassword) && app.LogIn(QStringLiteral("jude"), kPassword) && app.OpenCashLobby()
                && SitAtTheHeadsUpTable(app))
        << app.why();
    GamePanel& table = app.app().tableScreen();
    ASSERT_TRUE(PlayATurn(app)) << app.why();
    const int announced = app.Sent(QStringLiteral("ReconnectPlayer"));
    const int replayed = app.Sent(QStringLiteral("ReconnectGame"));

    app.server().Freeze();
    ASSERT_TRUE(app.WaitFor([&] { return app.ui().loader()->visible(); }, QStringLiteral("the connection given up"), 20000))
        << app.why();
    app.Shot(QStringLiteral("the server is frozen"));
    app.Idle(3000); // frozen well past the heartbeat's timeout
    app.server().Thaw();

    // Announced again with the login's token, the table replayed: the same seat, no dialog.
    ASSERT_TRUE(app.WaitFor([&] { return app.Sent(QStringLiteral("ReconnectGame")) > replayed; }, QStringLiteral("the table replayed"), 30000))
        << app.why();
    EXPECT_GT(app.Sent(QStringLiteral("ReconnectPlayer")), announced);
    ASSERT_TRUE(app.WaitFor([&] {
        return table.shown() && table.roomId() == QStringLiteral("room-2") && table.seats()->GetOwnPlayer()
               && !app.ui().loader()->visible();
    },
                            QStringLiteral("the table rebuilt"), 30000))
        << app.why();
    EXPECT_EQ(app.DialogText(), QString());
    EXPECT_FALSE(app.app().loginScreen().shown());
    // Play goes on.
    ASSERT_TRUE(PlayATurn(app)) << app.why();
    ASSERT_TRUE(PlayATurn(app)) << app.why();
    EXPECT_EQ(app.DialogText(), QString());
}

} // namespace
