// The hand history played through the real window against the practice server with a bot: three
// hands at a heads-up table, the previous hand opened from the table, then the history list from
// the lobby's menu with each hand's own cards and amount as the server pushed them during the
// hands, one hand's replay sheet with every action the server reported, and that hand stepped
// through on the replay table to its end and back.
#include "core/format.h"
#include "history/full_game_history_panel.h"
#include "history/game_hand_history_panel.h"
#include "history/table_replay_panel.h"
#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/player_driver.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

using qm::test::PlayerDriver;

const QString kPassword = QStringLiteral("pa55word");

// What the server pushed to the app's own connection about each hand, by game id.
struct PushedHand {
    QStringList ownCards;
    QStringList actions; // "playerId action betAmount", the blinds first
    double topWin = 0;   // the most one player won
    bool finished = false;
};

class PushedHands {
public:
    PushedHands(PlayerDriver& app, QString playerId) : playerId_(std::move(playerId))
    {
        sio::Manager* manager = app.app().connection().socketManager();
        for (int n = 1; n <= 3; ++n) {
            sio::Socket* table = manager->socket(QStringLiteral("/table_%1").arg(n));
            table->on(QStringLiteral("GameStarted"), [this](const QJsonArray& p) {
                current_ = Last(p).value("gameId").toString();
                order_ << current_;
            });
            table->on(QStringLiteral("OnPlayerCards"), [this](const QJsonArray& p) {
                const QJsonObject r = Last(p);
                if (r.value("playerId").toString() == playerId_)
                    hands_[current_].ownCards = Codes(r.value("cards").toArray());
            });
            table->on(QStringLiteral("OnGameBoot"), [this](const QJsonArray& p) {
                const QJsonObject r = Last(p);
                if (!r.value("smallBlindPlayerId").toString().isEmpty())
                    Add(r.value("smallBlindPlayerId").toString(), 0, r.value("smallBlindChips").toDouble());
                Add(r.value("bigBlindPlayerId").toString(), 1, r.value("bigBlindChips").toDouble());
            });
            table->on(QStringLiteral("PlayerAction"), [this](const QJsonArray& p) {
                const QJsonObject a = Last(p).value("action").toObject();
                Add(a.value("playerId").toString(), a.value("action").toInt(), a.value("betAmount").toDouble());
            });
            table->on(QStringLiteral("GameFinished"), [this](const QJsonArray& p) {
                const QJsonObject r = Last(p);
                PushedHand& hand = hands_[r.value("previousGameId").toString()];
                std::map<QString, double> won;
                for (const auto& w : r.value("winners").toArray())
                    won[w.toObject().value("playerId").toString()] += w.toObject().value("amount").toDouble();
                for (const auto& [id, amount] : won)
                    hand.topWin = std::max(hand.topWin, amount);
                hand.finished = true;
            });
        }
    }

    // The ids of the hands that finished, oldest first.
    QStringList Finished() const
    {
        QStringList out;
        for (const QString& id : order_)
            if (hands_.count(id) && hands_.at(id).finished)
                out << id;
        return out;
    }
    const PushedHand& Of(const QString& gameId) const { return hands_.at(gameId); }

private:
    static QJsonObject Last(const QJsonArray& p) { return p.last().toObject(); }
    static QStringList Codes(const QJsonArray& a)
    {
        QStringList out;
        for (const auto& c : a)
            out << c.toString();
        return out;
    }
    void Add(const QString& id, int action, double bet)
    {
        hands_[current_].actions << QStringLiteral("%1 %2 %3").arg(id).arg(action).arg(MyExtension::PlainNumber(bet));
    }

    QString playerId_;
    QString current_;
    QStringList order_;
    std::map<QString, PushedHand> hands_;
};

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

bool CheckOrCall(PlayerDriver& app)
{
    const int actions = app.Sent(QStringLiteral("PlayerAction"));
    QQuickItem* act = app.FindAll(QStringLiteral("btnCheck")).isEmpty() ? app.Find(QStringLiteral("btnCall"), nullptr, 2000)
                                                                        : app.Find(QStringLiteral("btnCheck"), nullptr, 2000);
    return act && app.Tap(act)
           && app.WaitFor([&] { return app.Sent(QStringLiteral("PlayerAction")) == actions + 1; }, QStringLiteral("the action"));
}

// The actions of a replay sheet as "playerId action betAmount", street by street.
QStringList SheetActions(FullGameHistoryPanel& sheet)
{
    QStringList out;
    for (int s = 0; s < FullGameHistoryPanel::StreetCount; ++s) {
        const auto& rows = sheet.section(FullGameHistoryPanel::Street(s))->rows();
        for (int i = 0; i < rows.count(); ++i) {
            const GameHistory::HandsEvent& e = rows.at(i)->handEvent();
            if (e.playerAction != QLatin1String("null"))
                out << QStringLiteral("%1 %2 %3").arg(e.id, e.playerAction, MyExtension::PlainNumber(e.betAmount));
        }
    }
    return out;
}

TEST(HistoryJourneys, ThreeHandsPlayedThenTheirHistoryTheirReplaySheetAndTheReplayTable)
{
    PlayerDriver app(QStringLiteral("hand_history"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1"), QStringLiteral("--turn-seconds"), QStringLiteral("15")}))
        << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("hana"), kPassword) && app.LogIn(QStringLiteral("hana"), kPassword)
                && app.OpenCashLobby())
        << app.why();
    PushedHands pushed(app, app.ui().assetOfGame.SavedLoginData.PlayerId);
    ASSERT_TRUE(Join(app, QStringLiteral("Heads-Up Duel")) && SitDown(app)) << app.why();

    // Three hands, every own turn checked or called.
    BetPanel& bet = app.app().betPanel();
    ASSERT_TRUE(app.WaitFor(
        [&] {
            if (bet.shown())
                CheckOrCall(app);
            return pushed.Finished().size() >= 3;
        },
        QStringLiteral("three hands played"), 110000))
        << app.why();
    const QStringList hands = pushed.Finished().mid(0, 3);

    // The previous hand from the table: the sheet of the hand that just ended.
    FullGameHistoryPanel& sheet = app.app().fullGameHistoryPanel();
    ASSERT_TRUE(app.Tap(QStringLiteral("previousHandButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return sheet.shown(); }, QStringLiteral("the previous hand"))) << app.why();
    EXPECT_TRUE(pushed.Finished().contains(sheet.record().gameId));
    app.Shot(QStringLiteral("previous hand"));
    ASSERT_TRUE(app.Tap(QStringLiteral("replayCloseButton"))) << app.why();

    // Leave the table, open the history from the lobby's menu.
    ASSERT_TRUE(app.Tap(QStringLiteral("lobbyButton")) && app.Tap(QStringLiteral("Yes"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Menu")) && app.Tap(QStringLiteral("handHistoryMenuEntry"))) << app.why();
    GameHandHistoryPanel& list = app.app().handHistoryPanel();
    ASSERT_TRUE(app.WaitFor([&] { return list.rows().count() >= 3 && !app.ui().loader()->visible(); },
                            QStringLiteral("the history rows")))
        << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("historyRow0"))) << app.why();
    app.Shot(QStringLiteral("history list"));

    // Each played hand has its row, with the own cards and the amount the server pushed.
    std::map<QString, int> rowOf;
    for (int i = 0; i < list.rows().count(); ++i)
        rowOf[list.rows().at(i)->history().gameId] = i;
    for (const QString& id : hands) {
        ASSERT_TRUE(rowOf.count(id)) << id.toStdString();
        const HistoryRowObject& row = *list.rows().at(rowOf[id]);
        EXPECT_EQ(row.history().handCards, pushed.Of(id).ownCards) << id.toStdString();
        EXPECT_EQ(row.txtWinningAmount(), pushed.Of(id).topWin > 0 ? MyExtension::PlainNumber(pushed.Of(id).topWin) : QString());
    }

    // The replay sheet of the hand with the most actions shows every action the server reported.
    QString busiest = hands.first();
    for (const QString& id : hands)
        if (pushed.Of(id).actions.size() > pushed.Of(busiest).actions.size())
            busiest = id;
    ASSERT_TRUE(app.Tap(app.Find(QStringLiteral("historyRow%1").arg(rowOf[busiest])))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return sheet.shown() && sheet.record().gameId == busiest; }, QStringLiteral("the replay sheet")))
        << app.why();
    EXPECT_EQ(SheetActions(sheet), pushed.Of(busiest).actions);
    ASSERT_TRUE(app.Find(QStringLiteral("streetPreFlop"))) << app.why();
    app.Shot(QStringLiteral("replay sheet"));

    // On the table: forward to the end, then back to the start.
    TableReplayPanel& table = *sheet.tableReplay();
    ASSERT_TRUE(app.Tap(QStringLiteral("replayOnTableButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return table.shown(); }, QStringLiteral("the replay table"))) << app.why();
    const int steps = table.stepCount();
    EXPECT_EQ(steps, sheet.record().handsEvents.size() + 2);
    for (int step = 1; step < steps; ++step) {
        ASSERT_TRUE(app.Tap(QStringLiteral("replayForwardButton"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return table.step() == step; }, QStringLiteral("step %1").arg(step))) << app.why();
        if (step == steps / 2)
            app.Shot(QStringLiteral("table replay midway"));
    }
    EXPECT_FALSE(table.canStepForward());
    EXPECT_TRUE(table.picture().finished);
    app.Shot(QStringLiteral("table replay end"));
    for (int step = steps - 2; step >= 0; --step) {
        ASSERT_TRUE(app.Tap(QStringLiteral("replayBackButton"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return table.step() == step; }, QStringLiteral("back to step %1").arg(step))) << app.why();
    }
    EXPECT_FALSE(table.canStepBack());
    app.Shot(QStringLiteral("table replay start"));
}

} // namespace

// Found by playing: watching a table where only bots were dealt in (or sat out there), the
// previous-hand button answered "Hand not found.": the server kept no hand among bots only.
TEST(HistoryJourneys, AWatcherOpensThePreviousHandOfATableOfBots)
{
    PlayerDriver app(QStringLiteral("previous_hand_of_bots"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("2")})) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("wes"), kPassword) && app.LogIn(QStringLiteral("wes"), kPassword) && app.OpenCashLobby()
                && Join(app, QStringLiteral("Starter")))
        << app.why();
    GamePanel& table = app.app().tableScreen();
    // A hand among the bots ends while the player watches.
    const QString before = table.state().PreviousGameId();
    ASSERT_TRUE(app.WaitFor([&] { return !table.state().PreviousGameId().isEmpty() && table.state().PreviousGameId() != before; },
                            QStringLiteral("a hand among the bots finished"), 60000))
        << app.why();
    const QString previous = table.state().PreviousGameId();

    FullGameHistoryPanel& sheet = app.app().fullGameHistoryPanel();
    ASSERT_TRUE(app.Tap(QStringLiteral("previousHandButton"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return sheet.shown() || !app.DialogText().isEmpty(); }, QStringLiteral("the answer"))) << app.why();
    EXPECT_EQ(app.DialogText(), QString());
    ASSERT_TRUE(sheet.shown());
    // That hand, or a later one if the bots finished another before the tap.
    EXPECT_FALSE(sheet.record().gameId.isEmpty());
    EXPECT_TRUE(sheet.record().gameId == previous || sheet.record().gameId == table.state().PreviousGameId())
        << sheet.record().gameId.toStdString();
    EXPECT_EQ(sheet.record().players.size(), 2u); // the two bots, the watcher dealt nothing
    app.Shot(QStringLiteral("the previous hand of the bots"));
    ASSERT_TRUE(app.Tap(QStringLiteral("replayCloseButton"))) << app.why();
}
