// Journeys from the lobby with a real mouse: a double tap on a row's Join, and a double tap on
// the Yes of the table's leave question.
#include "lobby/lobby_panel.h"
#include "shell/ui_manager.h"
#include "support/player_driver.h"
#include "table/game_panel.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using qm::test::PlayerDriver;

const QString kLeaveQuestion = QStringLiteral("Are you sure you want to leave Game? ");

// A player in the cash lobby of a practice server with one bot per table.
bool IntoTheLobby(PlayerDriver& app, const QString& username)
{
    return app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7")})
           && app.Register(username, QStringLiteral("pa55word")) && app.LogIn(username, QStringLiteral("pa55word"))
           && app.OpenCashLobby();
}

// "SubscribeRoom" requests for `roomId`: the table screen's (with the location and the product
// name) and the mini table's (the room's tile, with only the player and the room).
struct Subscriptions {
    int table = 0, tile = 0;
};
Subscriptions SubscriptionsOf(const PlayerDriver& app, const QString& roomId)
{
    Subscriptions n;
    for (const QString& line : app.log().Matching(QStringLiteral("Emit SubscribeRoom :"))) {
        if (!line.contains(QStringLiteral("\"roomId\":\"") + roomId + u'"'))
            continue;
        if (line.contains(QStringLiteral("\"productName\"")))
            ++n.table;
        else
            ++n.tile;
    }
    return n;
}

TEST(LobbyJourneys, ADoubleTapOnJoinEntersTheTableOnce)
{
    PlayerDriver app(QStringLiteral("double_tap_join"));
    ASSERT_TRUE(IntoTheLobby(app, QStringLiteral("carol"))) << app.why();
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^Starter, ")));
    ASSERT_TRUE(row) << app.why();
    ASSERT_TRUE(app.DoubleTap(QStringLiteral("Join"), row)) << app.why();

    GamePanel& table = app.app().tableScreen();
    ASSERT_TRUE(app.WaitFor([&] { return table.shown() && SubscriptionsOf(app, QStringLiteral("room-1")).table > 0; },
                            QStringLiteral("the table")))
        << app.why();
    app.Idle(1000); // a second entry would subscribe 0.25 s after its tap
    app.Shot(QStringLiteral("at the table"));
    const Subscriptions sent = SubscriptionsOf(app, QStringLiteral("room-1"));
    EXPECT_EQ(sent.table, 1);
    EXPECT_EQ(sent.tile, 1);
    EXPECT_EQ(app.Sent(QStringLiteral("SubscribeRoom")), 2) << "no other room was entered";
    EXPECT_TRUE(table.shown());
    EXPECT_FALSE(app.app().lobbyScreen().shown());
    EXPECT_EQ(app.DialogText(), QString());
}

TEST(LobbyJourneys, ADoubleTapOnYesLeavesTheTableForTheLobby)
{
    PlayerDriver app(QStringLiteral("double_tap_leave"));
    ASSERT_TRUE(IntoTheLobby(app, QStringLiteral("dave"))) << app.why();
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^Starter, ")));
    ASSERT_TRUE(row) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Join"), row)) << app.why();
    GamePanel& table = app.app().tableScreen();
    ASSERT_TRUE(app.WaitFor([&] { return table.shown() && SubscriptionsOf(app, QStringLiteral("room-1")).table == 1; },
                            QStringLiteral("the table")))
        << app.why();
    const int subscriptions = app.Sent(QStringLiteral("SubscribeRoom"));

    ASSERT_TRUE(app.Tap(QStringLiteral("lobbyButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.DialogText() == kLeaveQuestion; }, QStringLiteral("the leave question")))
        << app.why();
    ASSERT_TRUE(app.DoubleTap(QStringLiteral("Yes"))) << app.why();

    LobbyPanel& lobby = app.app().lobbyScreen();
    ASSERT_TRUE(app.WaitFor([&] { return lobby.shown() && !table.shown(); }, QStringLiteral("back in the lobby")))
        << app.why();
    app.Idle(1000); // a table entered again would be on view by now
    app.Shot(QStringLiteral("still the lobby"));
    EXPECT_TRUE(lobby.shown());
    EXPECT_FALSE(table.shown()) << "the second tap entered a table";
    EXPECT_EQ(app.Sent(QStringLiteral("UnSubscribeRoom")) + app.Sent(QStringLiteral("LeaveRoom")), 1);
    EXPECT_EQ(app.Sent(QStringLiteral("SubscribeRoom")), subscriptions) << "a table was entered again";
    EXPECT_EQ(app.DialogText(), QString());
}

} // namespace
