// Journeys at the tables with a real mouse, against the practice server with bots: two tables of
// different sizes played at once with switching, leaving and logging out and in, each table's
// seats checked against the server's player list after every step; a player sat out after
// missed turns coming back; the own turn at the table shown as a tile taken through the tile;
// and a fold where checking is free.
#include "core/json/decode.h"
#include "core/records/player_info.h"
#include "core/format.h"
#include "lobby/lobby_panel.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/player_driver.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/prebet_panel.h"
#include "table/table_extras.h"
#include "table/table_screen.h"

#include <QPointer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

using qm::test::PlayerDriver;

const QString kPassword = QStringLiteral("pa55word");

// The server's player list of each room, as pushed to the app's own connection (the listeners
// follow the connection when a logout makes a new one).
class ServerLists {
public:
    explicit ServerLists(PlayerDriver& app) : app_(app) {}

    // Listens on the table namespaces of the current connection.
    void Follow(const QStringList& namespaces)
    {
        sio::Manager* manager = app_.app().connection().socketManager();
        if (!manager || manager == manager_)
            return;
        manager_ = manager;
        for (const QString& nsp : namespaces) {
            manager->socket(nsp)->on(QStringLiteral("playerInfoList"), [this](const QJsonArray& packet) {
                const auto list = Json::DecodePacket<PlayerInfoList>(packet);
                if (list.ok())
                    lists_[list.value().roomId] = list.value().playerInfo;
            });
        }
    }
    QList<PlayerInfoList::PlayerInfos> Of(const QString& roomId) const
    {
        const auto it = lists_.find(roomId);
        return it == lists_.end() ? QList<PlayerInfoList::PlayerInfos>{} : it->second;
    }

private:
    PlayerDriver& app_;
    QPointer<sio::Manager> manager_;
    std::map<QString, QList<PlayerInfoList::PlayerInfos>> lists_;
};

// What the window shows of the table in front: its seats (as a screen reader reads them) and
// its free-seat buttons.
struct Drawn {
    QStringList seats;
    int buttons = 0;
};
Drawn DrawnSeats(PlayerDriver& app)
{
    Drawn d;
    for (QQuickItem* seat : app.FindAll(QRegularExpression(QStringLiteral("^seat\\d$"))))
        d.seats << PlayerDriver::AccessibleName(seat);
    d.buttons = app.FindAll(QRegularExpression(QStringLiteral("^Take seat \\d$"))).size();
    return d;
}

// The table in front shows exactly the server's players of its room, each with the stack the
// server gives, on exactly the table's own number of places; empty when it does.
QString Mismatch(PlayerDriver& app, const ServerLists& lists, const QString& roomId, int maxPlayers)
{
    const Drawn d = DrawnSeats(app);
    const auto players = lists.Of(roomId);
    if (players.isEmpty())
        return QStringLiteral("no player list of %1 yet").arg(roomId);
    QStringList wrong;
    if (d.seats.size() != players.size())
        wrong << QStringLiteral("%1 seats drawn for %2 players").arg(d.seats.size()).arg(players.size());
    for (const auto& p : players) {
        const QString head = Utility::Instance().GetShortenName(p.username) + QStringLiteral(", ");
        bool found = false;
        for (const QString& seat : d.seats)
            found = found || (seat.startsWith(head) && seat.contains(QStringLiteral(" chips")));
        if (!found)
            wrong << p.username + QStringLiteral(" is not drawn");
    }
    const bool watching = std::none_of(players.begin(), players.end(),
                                       [&](const auto& p) { return p.id == app.ui().assetOfGame.SavedLoginData.PlayerId; });
    const int places = d.seats.size() + d.buttons;
    if (watching ? places != maxPlayers : d.buttons != 0)
        wrong << QStringLiteral("%1 seats and %2 free-seat buttons at a table of %3").arg(d.seats.size()).arg(d.buttons).arg(maxPlayers);
    if (!wrong.isEmpty())
        wrong << QStringLiteral("drawn: ") + d.seats.join(QStringLiteral(" | "));
    return wrong.join(QStringLiteral("; "));
}

// Waits until the table in front is `roomId` and matches the server's list. Meanwhile no seat of
// the table screen may show a player of `otherRoom` who is not at this table, not even for a
// moment while the tables switch.
bool TableMatches(PlayerDriver& app, const ServerLists& lists, const QString& roomId, int maxPlayers, QString* last,
                  const QString& otherRoom = {})
{
    GamePanel& table = app.app().tableScreen();
    QStringList ghosts;
    const bool matched = app.WaitFor(
        [&] {
            if (!otherRoom.isEmpty()) {
                const auto here = lists.Of(roomId);
                for (const auto& p : lists.Of(otherRoom)) {
                    const bool alsoHere = std::any_of(here.begin(), here.end(), [&](const auto& h) { return h.id == p.id; });
                    PokerPlayer* seat = table.seats()->GetPlayerById(p.id);
                    if (!alsoHere && seat && seat->shown() && table.shown() && table.roomId() == roomId
                        && !ghosts.contains(p.username))
                        ghosts << p.username;
                }
            }
            if (!table.shown() || table.roomId() != roomId || app.ui().loader()->visible())
                return false;
            *last = Mismatch(app, lists, roomId, maxPlayers);
            return last->isEmpty();
        },
        QStringLiteral("the seats of ") + roomId);
    if (!ghosts.isEmpty())
        *last = QStringLiteral("players of %1 drawn at %2: %3").arg(otherRoom, roomId, ghosts.join(QStringLiteral(", ")));
    return matched && ghosts.isEmpty();
}

QQuickItem* Tile(PlayerDriver& app, const QString& roomName)
{
    for (QQuickItem* tile : app.FindAll(QStringLiteral("miniTableTile")))
        if (PlayerDriver::AccessibleName(tile).startsWith(roomName))
            return tile;
    return nullptr;
}

// From the lobby into the table of the row named `roomName`.
bool Join(PlayerDriver& app, const QString& roomName)
{
    QQuickItem* row = app.Find(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(roomName) + QStringLiteral(", ")));
    return row && app.Tap(QStringLiteral("Join"), row);
}

// Takes the first free seat with the buy-in the dialog offers first.
bool SitDown(PlayerDriver& app)
{
    GamePanel& table = app.app().tableScreen();
    return app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$")))) && app.Tap(QStringLiteral("Buy in"))
           && app.WaitFor([&] { return table.hasJoin() && table.seats()->GetOwnPlayer(); }, QStringLiteral("seated"));
}

// Plays the own turn with the free check, or else the call; true once the action went out.
bool CheckOrCall(PlayerDriver& app, int ms = PlayerDriver::kWaitMs)
{
    const int actions = app.Sent(QStringLiteral("PlayerAction"));
    QQuickItem* act = app.FindAll(QStringLiteral("btnCheck")).isEmpty() ? app.Find(QStringLiteral("btnCall"), nullptr, 2000)
                                                                        : app.Find(QStringLiteral("btnCheck"), nullptr, 2000);
    return act && app.Tap(act)
           && app.WaitFor([&] { return app.Sent(QStringLiteral("PlayerAction")) == actions + 1; }, QStringLiteral("the action"), ms);
}

const QStringList kTables = {QStringLiteral("/table_1"), QStringLiteral("/table_2"), QStringLiteral("/table_3")};

TEST(TableJourneys, TwoTablesOfDifferentSizesPlayedAtOnce)
{
    PlayerDriver app(QStringLiteral("two_tables"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("3")}))
        << app.why();
    ServerLists lists(app);
    lists.Follow(kTables);
    ASSERT_TRUE(app.Register(QStringLiteral("erin"), kPassword) && app.LogIn(QStringLiteral("erin"), kPassword)
                && app.OpenCashLobby())
        << app.why();
    GamePanel& table = app.app().tableScreen();
    QString last;

    // Starter (six seats): watched, then played.
    ASSERT_TRUE(Join(app, QStringLiteral("Starter"))) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-1"), 6, &last)) << app.why() << last.toStdString();
    ASSERT_TRUE(SitDown(app)) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-1"), 6, &last)) << app.why() << last.toStdString();

    // Full Ring (nine seats) through the add-table button, played too.
    ASSERT_TRUE(app.Tap(QStringLiteral("Add a table"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().lobbyScreen().shown(); }, QStringLiteral("the lobby"))) << app.why();
    ASSERT_TRUE(Join(app, QStringLiteral("Full Ring"))) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-3"), 9, &last, QStringLiteral("room-1")))
        << app.why() << last.toStdString();
    ASSERT_TRUE(SitDown(app)) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-3"), 9, &last)) << app.why() << last.toStdString();

    // Every control, seat and card on view has a name a screen reader can say.
    const QStringList unnamed = app.ControlsWithoutNames();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("\n")).toStdString();

    // Back and forth through the tiles: each time exactly that table's players.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(app.Tap(Tile(app, QStringLiteral("Starter")))) << app.why();
        ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-1"), 6, &last, QStringLiteral("room-3")))
            << app.why() << last.toStdString();
        ASSERT_TRUE(app.Tap(Tile(app, QStringLiteral("Full Ring")))) << app.why();
        ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-3"), 9, &last, QStringLiteral("room-1")))
            << app.why() << last.toStdString();
    }

    // Leaving Full Ring for the lobby, then an empty seat at the heads-up table is not refused
    // as a full table.
    ASSERT_TRUE(app.Tap(QStringLiteral("lobbyButton"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Yes"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().lobbyScreen().shown(); }, QStringLiteral("the lobby"))) << app.why();
    EXPECT_EQ(Tile(app, QStringLiteral("Full Ring")), nullptr);
    ASSERT_TRUE(Join(app, QStringLiteral("Heads-Up Duel"))) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-2"), 2, &last, QStringLiteral("room-3")))
        << app.why() << last.toStdString();
    ASSERT_TRUE(app.Tap(app.Find(QRegularExpression(QStringLiteral("^Take seat \\d$"))))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return table.buyin()->shown() || !app.DialogText().isEmpty(); }, QStringLiteral("the buy-in")))
        << app.why();
    EXPECT_EQ(app.DialogText(), QString());
    const QStringList unnamedInTheDialog = app.ControlsWithoutNames();
    EXPECT_TRUE(unnamedInTheDialog.isEmpty()) << unnamedInTheDialog.join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(app.Tap(QStringLiteral("Cancel"))) << app.why();

    // Back to Starter through its tile: still its own players.
    ASSERT_TRUE(app.Tap(Tile(app, QStringLiteral("Starter")))) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-1"), 6, &last)) << app.why() << last.toStdString();

    // Logged out and in again: the heads-up table watched afresh shows only its own player.
    ASSERT_TRUE(app.Tap(QStringLiteral("backButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.app().lobbyScreen().shown(); }, QStringLiteral("the lobby"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Logout"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Yes"))) << app.why();
    ASSERT_TRUE(app.LogIn(QStringLiteral("erin"), kPassword)) << app.why();
    lists.Follow(kTables);
    ASSERT_TRUE(app.OpenCashLobby()) << app.why();
    ASSERT_TRUE(Join(app, QStringLiteral("Heads-Up Duel"))) << app.why();
    ASSERT_TRUE(TableMatches(app, lists, QStringLiteral("room-2"), 2, &last)) << app.why() << last.toStdString();
    app.Shot(QStringLiteral("heads-up after logging in again"));
}

TEST(TableJourneys, ASatOutPlayerComesBack)
{
    PlayerDriver app(QStringLiteral("sat_out"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("3")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("frank"), kPassword) && app.LogIn(QStringLiteral("frank"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    GamePanel& table = app.app().tableScreen();

    // Two turns let run out: the server sits the player out, the seat dims and the button shows.
    ASSERT_TRUE(app.Find(QStringLiteral("I am back"), nullptr, 60000)) << app.why();
    PokerPlayer* own = table.seats()->GetOwnPlayer();
    ASSERT_NE(own, nullptr);
    EXPECT_LT(own->opacity(), 1.0);
    EXPECT_FALSE(app.app().betPanel().shown());

    ASSERT_TRUE(app.Tap(QStringLiteral("I am back"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return own->opacity() == 1.0; }, QStringLiteral("back at full opacity"))) << app.why();
    EXPECT_EQ(app.Sent(QStringLiteral("PlayerOnline")), 1);
    EXPECT_FALSE(app.IsShown(QStringLiteral("I am back")));

    // Playing again: the next own turn opens the betting controls and a tap acts.
    ASSERT_TRUE(app.Find(QStringLiteral("btnFold"), nullptr, 60000)) << app.why();
    EXPECT_TRUE(CheckOrCall(app)) << app.why();
}

TEST(TableJourneys, AnOwnTurnAtTheTilesTableIsTakenThroughTheTile)
{
    PlayerDriver app(QStringLiteral("turn_through_tile"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("12")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("gina"), kPassword) && app.LogIn(QStringLiteral("gina"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Add a table")) && Join(app, QStringLiteral("Pot-Limit Hold'em")) && SitDown(app)) << app.why();
    GamePanel& table = app.app().tableScreen();
    BetPanel& bet = app.app().betPanel();

    // Whichever table is in front, wait until the own turn comes at the other one: its tile runs
    // its ring with the seconds left. A turn at the table in front is played at once.
    QQuickItem* ring = nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!ring && waited.elapsed() < 90000) {
        if (bet.shown())
            CheckOrCall(app, 5000);
        for (QQuickItem* r : app.FindAll(QStringLiteral("tileTurnRing")))
            if (!PlayerDriver::AccessibleName(r->parentItem()).contains(QStringLiteral("in front")))
                ring = r;
        if (!ring)
            app.Idle(200);
    }
    ASSERT_NE(ring, nullptr) << "no own turn came at the table behind";
    QQuickItem* tile = ring->parentItem();
    const QString name = PlayerDriver::AccessibleName(tile);
    EXPECT_TRUE(name.contains(QStringLiteral("your turn"))) << name.toStdString();
    EXPECT_TRUE(app.IsShown(QStringLiteral("tileTimeLeft"), tile));
    app.Shot(QStringLiteral("the turn waits on the tile"));

    // One tap on the tile: that table in front with its betting controls open.
    const QString before = table.roomId();
    ASSERT_TRUE(app.Tap(tile)) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return table.shown() && table.roomId() != before && bet.shown(); },
                            QStringLiteral("the table with the betting controls")))
        << app.why();
    EXPECT_TRUE(CheckOrCall(app)) << app.why();
}

TEST(TableJourneys, AFoldWhereCheckingIsFreeAsksFirst)
{
    PlayerDriver app(QStringLiteral("fold_when_check_is_free"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("15")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("hugo"), kPassword) && app.LogIn(QStringLiteral("hugo"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    BetPanel& bet = app.app().betPanel();

    // Turns are played with a call until one offers a free check.
    for (int turns = 0; turns < 12; ++turns) {
        ASSERT_TRUE(app.Find(QStringLiteral("btnFold"), nullptr, 60000)) << app.why();
        if (app.IsShown(QStringLiteral("btnCheck")))
            break;
        const int actions = app.Sent(QStringLiteral("PlayerAction"));
        ASSERT_TRUE(app.Tap(QStringLiteral("btnCall"))) << app.why();
        app.WaitFor([&] { return !bet.shown() && app.Sent(QStringLiteral("PlayerAction")) > actions; }, QStringLiteral("the call"));
    }
    ASSERT_TRUE(app.IsShown(QStringLiteral("btnCheck")));
    const int actions = app.Sent(QStringLiteral("PlayerAction"));
    ASSERT_TRUE(app.Tap(QStringLiteral("btnFold"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.DialogText() == BetPanel::kFoldWhenCheckIsFree; }, QStringLiteral("the question")))
        << app.why();
    EXPECT_EQ(app.Sent(QStringLiteral("PlayerAction")), actions);
    ASSERT_TRUE(app.Tap(QStringLiteral("Check"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return app.Sent(QStringLiteral("PlayerAction")) == actions + 1; }, QStringLiteral("the check")))
        << app.why();
    const QStringList sent = app.log().Matching(QStringLiteral("Emit PlayerAction :"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().contains(QStringLiteral("\"action\":2,"))) << sent.last().toStdString();
}

// Extra time can be asked for at every own turn, not once a run: the button comes back with the
// next turn.
TEST(TableJourneys, ExtraTimeIsOfferedAgainAtTheNextTurn)
{
    PlayerDriver app(QStringLiteral("extra_time"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("15")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("iris"), kPassword) && app.LogIn(QStringLiteral("iris"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    BetPanel& bet = app.app().betPanel();
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(app.Find(QStringLiteral("btnFold"), nullptr, 60000)) << app.why();
        ASSERT_TRUE(app.Tap(QStringLiteral("+ TIME"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return !bet.btnMoreTimeShown(); }, QStringLiteral("the extra time"))) << app.why();
        EXPECT_EQ(app.Sent(QStringLiteral("ExtraTimer")), turn);
        EXPECT_EQ(app.DialogText(), QString()) << "the server refused the extra time";
        EXPECT_TRUE(bet.shown()); // asking for time is no action
        ASSERT_TRUE(CheckOrCall(app)) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return !bet.shown(); }, QStringLiteral("the turn over"))) << app.why();
    }
}

// Found by playing, two faults of the betting controls at the heads-up table. "3x" raised to 2.5
// blinds from the small blind (and "2x" from the big blind did nothing): the quick amounts now
// raise to that many times the bet the table has reached. And the show-cards button, offered the
// moment a hand ends, appeared where the extra-time button had been, so a late tap for more time
// showed the own cards.
TEST(TableJourneys, QuickRaisesAndALateTapForMoreTime)
{
    PlayerDriver app(QStringLiteral("quick_raise_late_time"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("20")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("quinn"), kPassword) && app.LogIn(QStringLiteral("quinn"), kPassword)
                && app.OpenCashLobby() && Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app))
        << app.why();
    BetPanel& bet = app.app().betPanel();
    GamePanel& table = app.app().tableScreen();
    TableExtras& extras = app.app().table().extras();

    // An own turn where a raise is offered: x3 sets the raise to three times the table's bet.
    for (int turns = 0; turns < 12; ++turns) {
        ASSERT_TRUE(app.Find(QStringLiteral("btnFold"), nullptr, 60000)) << app.why();
        if (app.IsShown(QStringLiteral("btnX3")))
            break;
        ASSERT_TRUE(CheckOrCall(app)) << app.why();
        app.WaitFor([&] { return !bet.shown(); }, QStringLiteral("the turn over"));
    }
    ASSERT_TRUE(app.IsShown(QStringLiteral("btnX3"))) << app.why();
    PokerPlayer* own = table.seats()->GetOwnPlayer();
    ASSERT_TRUE(own);
    const double reached = own->BetAmount() + bet.CallAmount();
    const double tableBet = reached > 0 ? reached : table.currentRoomData().bigBlind;
    const double raiseTo = 3 * tableBet;
    const bool inRange = raiseTo - own->BetAmount() >= bet.sliderMin() && raiseTo - own->BetAmount() <= bet.sliderMax();
    ASSERT_TRUE(app.Tap(QStringLiteral("btnX3"))) << app.why();
    app.Shot(QStringLiteral("x3 tapped"));
    if (inRange) {
        EXPECT_EQ(bet.txtRaiseValue(), MyExtension::ConvertToCommaSeparatedValue(raiseTo))
            << "the table's bet " << tableBet << ", in already " << own->BetAmount();
    }

    // Where the extra-time button is during the turn; then a fold ends the hand, the show-cards
    // button is offered, and a tap at the extra-time button's place shows nothing.
    QQuickItem* time = app.Find(QStringLiteral("btnMoreTime"));
    ASSERT_TRUE(time) << app.why();
    const QPointF timeAt = time->mapToScene(QPointF(time->width() / 2, time->height() / 2));
    ASSERT_TRUE(app.Tap(QStringLiteral("btnFold"))) << app.why();
    if (app.WaitFor([&] { return app.DialogText() == BetPanel::kFoldWhenCheckIsFree; }, QStringLiteral("the question"), 1000)) {
        ASSERT_TRUE(app.Tap(QStringLiteral("Fold"))) << app.why();
    }
    ASSERT_TRUE(app.Find(QStringLiteral("showCardsButton"), nullptr, 20000)) << app.why();
    app.Shot(QStringLiteral("the show-cards button offered"));
    ASSERT_TRUE(app.TapAt(timeAt, QStringLiteral("where the extra-time button was"))) << app.why();
    app.WaitFor([] { return false; }, QStringLiteral("a moment"), 500);
    EXPECT_EQ(app.Sent(QStringLiteral("ShowMyCards")), 0);
    EXPECT_TRUE(extras.showCardsInteractable());
    // The button itself still shows them.
    ASSERT_TRUE(app.Tap(QStringLiteral("showCardsButton"))) << app.why();
    EXPECT_TRUE(app.WaitFor([&] { return app.Sent(QStringLiteral("ShowMyCards")) == 1; }, QStringLiteral("the cards shown"))) << app.why();
}

} // namespace
