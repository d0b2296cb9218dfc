// Playing hands in the real app window against the practice server's bots: the player sits
// down, acts through the betting panel (check, call, a raise set with the slider, a fold) until
// at least three hands are complete and one went to a showdown, and what the screen shows is
// checked against what the server pushed: the own cards, the community cards and every stack
// after the hand. Screenshots go to build/screenshots/hand_e2e/.
#include "app_driver.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/records/all.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "support/practice_server.h"
#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/prebet_panel.h"
#include "table/table_hand.h"
#include "support/app_options.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

namespace {

using namespace e2e;

// What the server pushed on the table socket, kept for the checks made between events.
struct Pushed {
    struct Event {
        QString name;
        QJsonArray packet;
        int hand; // the hand number when it arrived
    };
    std::deque<Event> events;
    int hand = 0;
    // The last hand whose "GameFinished" has arrived: its board belongs to the winners' sequence.
    int finishedHand = -1;
    // Stacks the server settled in the last "GameFinished", checked when the table clears.
    QList<PokerGameWinner::Player> settled;
    QStringList stackMismatches;
    int stacksChecked = 0;
};

TEST(HandJourney, ThreeHandsAgainstBotsThroughTheBettingPanel)
{
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("2"), QStringLiteral("--seed"), QStringLiteral("21"),
                              QStringLiteral("--fast"), QStringLiteral("--reset-seconds"), QStringLiteral("4")},
                             {}))
        << server.errorText().toStdString();
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    const AppContext::Options options = qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("hand"));

    RunningApp app(scheduler, options, QStringLiteral(QM_BINARY_DIR "/screenshots/hand_e2e"));
    ASSERT_TRUE(app.window);
    std::string why;
    ASSERT_TRUE(app.EnterLobby(QStringLiteral("HandTester"), &why)) << why;
    const QString me = app.ui().assetOfGame.SavedLoginData.PlayerId;

    // A six-seat no-limit table.
    LobbyPanel& lobby = app.context->lobbyScreen();
    TableDataModel* rows = lobby.cashRows();
    int pick = -1;
    for (int i = 0; i < rows->rowCount() && pick < 0; ++i) {
        const auto& r = rows->at(i).data;
        if (!r.isPasswordProtected && r.gameLimit == QStringLiteral("no_limit") && r.pokerGameType == QStringLiteral("texas"))
            pick = i;
    }
    ASSERT_GE(pick, 0);
    lobby.OnGameButtonTap(pick);
    GamePanel& table = app.context->tableScreen();
    TableSeats& seats = *table.seats();
    ASSERT_TRUE(WaitFor([&] { return table.shown() && seats.GetActivePlayerCount() >= 2; }));

    // Recorded from the same socket, after the screen's own listeners.
    Pushed pushed;
    sio::Socket* socket = app.context->connection().CashSocket();
    ASSERT_NE(socket, nullptr);
    for (const char* event : {"OnPlayerCards", "RoundComplete", "GameFinished", "GameFinishedPlayersCards"})
        socket->on(QLatin1String(event), [&pushed, name = QString::fromLatin1(event)](const QJsonArray& packet) {
            pushed.events.push_back({name, packet, pushed.hand});
        });
    // A hand is over when the table is cleared (what it showed is gone) or the next one starts.
    socket->on(QStringLiteral("GameStarted"), [&pushed](const QJsonArray&) { ++pushed.hand; });
    socket->on(QStringLiteral("GameFinished"), [&pushed](const QJsonArray& packet) {
        pushed.finishedHand = pushed.hand;
        const auto d = Json::DecodePacket<PokerGameWinner>(packet);
        pushed.settled = d.ok() ? d.value().players : QList<PokerGameWinner::Player>{};
    });
    // When the table clears, every seat shows the stack the server settled (this listener runs
    // after the screen's own).
    socket->on(QStringLiteral("ResetGame"), [&pushed, &seats](const QJsonArray&) {
        for (const auto& p : pushed.settled) {
            PokerPlayer* seat = seats.GetPlayerById(p.id);
            if (seat && std::abs(seat->BuyInAmount() - p.chips) > 1e-6)
                pushed.stackMismatches << QStringLiteral("%1 shows %2, server %3").arg(p.id).arg(seat->BuyInAmount()).arg(p.chips);
        }
        if (!pushed.settled.isEmpty())
            ++pushed.stacksChecked;
        pushed.settled.clear();
        ++pushed.hand;
    });

    // Sit down with the table maximum.
    int freeSlot = -1;
    for (int slot = 0; slot < seats.SeatCount() && freeSlot < 0; ++slot)
        if (seats.seatButtonShown(slot))
            freeSlot = slot;
    ASSERT_GE(freeSlot, 0);
    seats.OnSeatButtonTap(freeSlot);
    BuyinPanel& buyin = *table.buyin();
    ASSERT_TRUE(WaitFor([&] { return buyin.shown(); })) << app.ui().messagePanel()->txtTitle().toStdString();
    buyin.setSliderValue(buyin.sliderMax());
    buyin.OnSelectBuyinButtonTap();
    ASSERT_TRUE(WaitFor([&] { return table.hasJoin() && seats.GetOwnPlayer() != nullptr; }));

    BetPanel& bet = app.context->betPanel();
    PreBetButtonsPanel& preBet = app.context->preBetPanel();
    TableHand& hand = app.context->tableHand();
    (void)hand;

    int finished = 0, showdowns = 0, checks = 0, calls = 0, raises = 0, folds = 0;
    int cardsChecked = 0, boardsChecked = 0;
    int dealtHand = -1; // the last hand the player was dealt into
    int raisedHand = -1;
    bool turnShot = false, preBetShot = false, showdownShot = false;
    QElapsedTimer deadline;
    deadline.start();

    const auto handleEvent = [&](const QString& name, const QJsonArray& packet, int handNo) {
        if (handNo != pushed.hand)
            return; // that hand is over: the table has moved on

        if (name == u"OnPlayerCards") {
            const auto d = Json::DecodePacket<PlayerCards>(packet);
            ASSERT_TRUE(d.ok());
            if (d.value().playerId != me)
                return;
            const QStringList cards = d.value().cards;
            PokerPlayer* own = seats.GetOwnPlayer();
            ASSERT_NE(own, nullptr);
            // The own cards end up face up on the own seat (after the deal's flights).
            EXPECT_TRUE(WaitFor([&] {
                for (int i = 0; i < cards.size(); ++i)
                    if (own->Card(i).currentCard() != cards[i] || !own->Card(i).isOpened() || !own->Card(i).shown())
                        return false;
                return true;
            },
                                8000))
                << cards.join(' ').toStdString();
            ++cardsChecked;
            dealtHand = handNo;
        } else if (name == u"RoundComplete") {
            const auto d = Json::DecodePacket<RoundComplete>(packet);
            ASSERT_TRUE(d.ok());
            const QStringList cards = d.value().cards;
            // A board that arrived before its hand finished is checked while the hand lasts; a
            // slow start (the player still sitting down) may see it only after the winners'
            // sequence has taken the board over.
            if (cards.isEmpty() || pushed.finishedHand == handNo)
                return;
            EXPECT_TRUE(WaitFor([&] {
                for (int i = 0; i < cards.size() && i < 5; ++i)
                    if (!table.tableCard(i)->shown() || table.tableCard(i)->currentCard() != cards[i])
                        return false;
                return true;
            },
                                8000))
                << cards.join(' ').toStdString();
            ++boardsChecked;
        } else if (name == u"GameFinishedPlayersCards") {
            ++showdowns;
            if (!showdownShot) {
                // The winners' sequence under way: a winner highlighted with the hand's name.
                WaitFor([&] {
                    for (int slot = 0; slot < seats.SeatCount(); ++slot)
                        if (seats.seatView(slot)->winnerOn())
                            return true;
                    return false;
                },
                        4000);
                app.Shot("showdown.png", 150);
                showdownShot = true;
            }
        } else if (name == u"GameFinished") {
            // Hands the player was dealt into; the one under way when the player sat down is not.
            if (handNo == dealtHand)
                ++finished;
        }
    };

    while (!(finished >= 3 && showdowns >= 1 && checks + calls >= 1 && raises >= 1 && folds >= 1)) {
        ASSERT_LT(deadline.elapsed(), 240000) << "hands " << finished << " showdowns " << showdowns << " checks " << checks
                                              << " calls " << calls << " raises " << raises << " folds " << folds;
        QTest::qWait(30);
        while (!pushed.events.empty()) {
            const Pushed::Event e = pushed.events.front();
            pushed.events.pop_front();
            handleEvent(e.name, e.packet, e.hand);
        }
        // The pre-action panel while a bot thinks; taken again until the frame really shows it.
        if (!preBetShot && preBet.shown() && !bet.shown()) {
            app.Shot("prebet.png", 60);
            preBetShot = preBet.shown() && !bet.shown();
        }
        if (!bet.shown())
            continue;
        if (!turnShot) {
            app.Shot("own_turn.png", 200);
            turnShot = true;
        }
        // The plan: raise once with the slider in the second hand played, fold once in the third,
        // otherwise check or call down to reach showdowns.
        if (raises == 0 && finished >= 1 && (bet.btnRaiseShown() || bet.btnBetShown())) {
            const float target = bet.sliderMin() + (bet.sliderMax() - bet.sliderMin()) * 0.25f;
            bet.setSliderValue(target);
            EXPECT_GE(bet.sliderValue(), bet.sliderMin());
            EXPECT_LE(bet.sliderValue(), bet.sliderMax());
            if (bet.btnRaiseShown())
                bet.OnRaiseButtonTap();
            else
                bet.OnBetButtonTap();
            raisedHand = pushed.hand;
            ++raises;
        } else if (raises > 0 && folds == 0 && pushed.hand > raisedHand) {
            bet.OnFoldButtonTap();
            // Where checking is free the app asks first; the journey means the fold.
            if (app.ui().messagePanel()->visible() && app.ui().messagePanel()->txtTitle() == BetPanel::kFoldWhenCheckIsFree)
                app.ui().messagePanel()->OnNegativeButtonTap();
            ++folds;
        } else if (bet.btnCheckShown()) {
            bet.OnCheckButtonTap();
            ++checks;
        } else if (bet.btnCallShown()) {
            bet.OnCallButtonTap();
            ++calls;
        } else {
            bet.OnFoldButtonTap();
            ++folds;
        }
        EXPECT_TRUE(WaitFor([&] { return !bet.shown(); }, 5000));
    }
    std::printf("hands %d, showdowns %d, checks %d, calls %d, raises %d, folds %d; own cards checked %d, boards %d, stacks %d\n",
                finished, showdowns, checks, calls, raises, folds, cardsChecked, boardsChecked, pushed.stacksChecked);
    EXPECT_GE(cardsChecked, 3);
    EXPECT_GE(boardsChecked, 1);
    EXPECT_GE(pushed.stacksChecked, 2);
    EXPECT_TRUE(pushed.stackMismatches.isEmpty()) << pushed.stackMismatches.join(QStringLiteral("; ")).toStdString();
}

} // namespace
