// Journeys around the hand with a real mouse and keyboard, against the practice server with
// bots: the app and a second player (a scripted socket.io client, tests/peers/chat_peer.js)
// talking at one table, each line checked on the screen and at the other end; and the app
// sitting out through missed turns, dimmed with the I-am-back button, and dealt in again after
// tapping it.
#include "support/player_driver.h"
#include "support/chat_peer.h"
#include "table/game_panel.h"
#include "table/table_chat.h"
#include "table/table_screen.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::test::ChatPeer;
using qm::test::PlayerDriver;

const QString kPassword = QStringLiteral("pa55word");

QStringList LinesOf(TableChat& chat)
{
    QStringList lines;
    for (int i = 0; i < chat.lines()->count(); ++i)
        lines << chat.lines()->at(i);
    return lines;
}

// The chat lines as the window draws them, top to bottom.
QStringList DrawnLines(PlayerDriver& app)
{
    QList<QQuickItem*> rows = app.FindAll(QRegularExpression(QStringLiteral("^chatLine\\d+$")));
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList lines;
    for (QQuickItem* row : rows)
        lines << row->property("text").toString();
    return lines;
}

bool Join(PlayerDriver& app, const QString& roomName)
{
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(roomName) + QStringLiteral(", ")));
    return row && app.Tap(QStringLiteral("Join"), row);
}

bool SitDown(PlayerDriver& app)
{
    GamePanel& table = app.app().tableScreen();
    return app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$")))) && app.Tap(QStringLiteral("Buy in"))
           && app.WaitFor([&] { return table.hasJoin() && table.seats()->GetOwnPlayer(); }, QStringLiteral("seated"));
}

TEST(TableExtrasJourneys, TwoPlayersAtOneTableTalkAndBothLinesShowOnTheScreen)
{
    PlayerDriver app(QStringLiteral("table_chat"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1")})) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("carla"), kPassword) && app.LogIn(QStringLiteral("carla"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Starter")) && SitDown(app))
        << app.why();
    GamePanel& table = app.app().tableScreen();
    TableChat& chat = app.app().table().chat();
    EXPECT_FALSE(chat.panelShown());

    ChatPeer peter;
    ASSERT_TRUE(peter.Start(app, {app.server().BaseUrl(), table.state().room().namespaceString, table.roomId(),
                                  QStringLiteral("peter"), kPassword, QStringLiteral("20")}))
        << peter.error().toStdString();
    ASSERT_TRUE(app.Find(QRegularExpression(QStringLiteral("^peter, ")))) << app.why();

    // The other player's line opens the panel on the app's screen, under the seat's name.
    peter.Say(QStringLiteral("good luck all"));
    ASSERT_TRUE(app.WaitFor([&] { return DrawnLines(app) == QStringList{QStringLiteral("peter : good luck all")}; },
                            QStringLiteral("peter's line")))
        << app.why() << LinesOf(chat).join(u'|').toStdString();
    EXPECT_TRUE(chat.panelShown());
    QQuickItem* panel = app.Find(QStringLiteral("chatPanel"));
    ASSERT_TRUE(panel && app.WaitFor([&] { return panel->x() == panel->property("shownX").toReal(); }, QStringLiteral("the panel slid in")))
        << app.why();

    // The app answers by typing and sending; the server relays the line to both.
    ASSERT_TRUE(app.TypeInto(QStringLiteral("chatInput"), QStringLiteral("thanks, you too"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("chatSendButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return DrawnLines(app).size() == 2 && peter.Heard(QStringLiteral("thanks, you too")); },
                            QStringLiteral("the app's line at both ends")))
        << app.why() << LinesOf(chat).join(u'|').toStdString();
    EXPECT_EQ(DrawnLines(app), (QStringList{QStringLiteral("peter : good luck all"), QStringLiteral("carla : thanks, you too")}));
    EXPECT_TRUE(chat.inputText().isEmpty());
    EXPECT_EQ(app.Sent(QStringLiteral("Chat")), 1);

    // A quick phrase goes out with one tap; the other player talks on.
    ASSERT_TRUE(app.Tap(QStringLiteral("quickChat0"))) << app.why();
    peter.Say(QStringLiteral("nice one"));
    ASSERT_TRUE(app.WaitFor([&] { return DrawnLines(app).size() == 4; }, QStringLiteral("four lines"))) << app.why();
    EXPECT_TRUE(DrawnLines(app).contains(QStringLiteral("carla : ") + TableChat::QuickPhrases()[0]));
    EXPECT_EQ(DrawnLines(app), LinesOf(chat));
    EXPECT_TRUE(peter.Heard(TableChat::QuickPhrases()[0]));
    app.Shot(QStringLiteral("chat open"));

    // The chat button closes the panel again.
    ASSERT_TRUE(app.Tap(QStringLiteral("chatButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return !app.IsShown(QStringLiteral("chatPanel")); }, QStringLiteral("the panel closed")))
        << app.why();
}

TEST(TableExtrasJourneys, ASatOutPlayerIsDimmedAndDealtInAgainAfterIAmBack)
{
    PlayerDriver app(QStringLiteral("idle_back"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("3")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("ida"), kPassword) && app.LogIn(QStringLiteral("ida"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    GamePanel& table = app.app().tableScreen();
    PokerPlayer* own = table.seats()->GetOwnPlayer();
    ASSERT_NE(own, nullptr);

    // The app lets its turns run out until the server sits it out: its seat alone is dimmed,
    // the I-am-back button stands where the betting controls were.
    ASSERT_TRUE(app.Find(QStringLiteral("I am back"), nullptr, 60000)) << app.why();
    EXPECT_LT(own->opacity(), 1.0);
    for (auto& seat : table.seats()->GamePlayers)
        if (seat->shown() && seat.get() != own) {
            EXPECT_DOUBLE_EQ(seat->opacity(), 1.0) << seat->txtUsername().toStdString();
        }
    EXPECT_FALSE(app.app().betPanel().shown());
    EXPECT_FALSE(app.IsShown(QStringLiteral("btnFold")));
    app.Shot(QStringLiteral("idle with I am back"));

    // Back: one request, the button gone at once, the seat at full opacity when the server
    // says so. The app may still be in the hand it was sat out in; it plays its turns from now
    // on (a player who lets them run out is sat out again), and the next hand deals it in.
    const QString idleHand = table.state().GameId();
    ASSERT_TRUE(app.Tap(QStringLiteral("I am back"))) << app.why();
    EXPECT_FALSE(app.IsShown(QStringLiteral("I am back")));
    ASSERT_TRUE(app.WaitFor([&] { return own->opacity() == 1.0; }, QStringLiteral("back at full opacity"))) << app.why();
    EXPECT_EQ(app.Sent(QStringLiteral("PlayerOnline")), 1);
    const auto dealtIn = [&] { return table.state().GameId() != idleHand && own->cards().size() == 2; };
    QElapsedTimer waited;
    waited.start();
    while (!dealtIn() && waited.elapsed() < 60000) {
        for (const char* action : {"btnCheck", "btnCall"}) {
            if (app.IsShown(QLatin1String(action))) {
                ASSERT_TRUE(app.Tap(QLatin1String(action))) << app.why();
                break;
            }
        }
        app.Idle(200);
    }
    ASSERT_TRUE(dealtIn()) << "not dealt in again " << app.why();
    EXPECT_FALSE(app.IsShown(QStringLiteral("I am back")));
    EXPECT_DOUBLE_EQ(own->opacity(), 1.0);
    app.Shot(QStringLiteral("dealt in again"));
}

} // namespace
