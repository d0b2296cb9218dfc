// Turns: the seat's ring, the attention sound, the betting panel opened once per turn with the
// server's offers, the pre-action panel on other players' turns and the sit-out toggles rule.
#include "hand_fixture.h"

#include "support/recording_channel.h"

using namespace hand_test;

namespace {

QString Turn(const QString& id, double timer, const QString& room = QStringLiteral("R1"),
             const QString& offers = QStringLiteral(R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,)"
                                                    R"("minRaise":20,"maxRaise":990,"callAmount":10,"allInAmount":990,"betAmount":0})"),
             bool limit = false)
{
    return QStringLiteral(R"({"playerId":"%1","timer":%2,"maxTimer":15,"roomId":"%3","buttonAction":%4,"isLimitGame":%5})")
        .arg(id)
        .arg(timer)
        .arg(room, offers, limit ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

TEST_F(HandTable, TheOwnTurnOpensTheBettingPanelOnceWithTheServersOffers)
{
    Open({Entry("me", 0), Entry("a", 1)});
    CapturedLog log;
    Push("OnTurnTimer", Turn("me", 14.5, QString(),
                             R"({"allIn":false,"check":true,"call":false,"raise":false,"bet":true,"minRaise":0.1,)"
                             R"("maxRaise":12.35,"callAmount":0,"allInAmount":12.35,"betAmount":0.1})",
                             true));
    EXPECT_TRUE(Seat("me").turnTimerShown());
    EXPECT_EQ(Seat("me").timer(), 14.5);
    EXPECT_TRUE(panel->state().BetPanelOpened());
    EXPECT_EQ(told, (QStringList{"open-bet", "sitout:0"}));
    ASSERT_TRUE(openedTurn.has_value());
    // Exactly what the server offered, the limit flag included.
    const ButtonAction& b = openedTurn->buttonAction;
    EXPECT_TRUE(b.check && b.bet && !b.call && !b.raise && !b.allIn);
    EXPECT_EQ(b.minRaise, 0.1);
    EXPECT_EQ(b.maxRaise, 12.35);
    EXPECT_EQ(b.allInAmount, 12.35);
    EXPECT_EQ(b.betAmount, 0.1);
    EXPECT_EQ(b.callAmount, 0);
    EXPECT_TRUE(openedTurn->isLimitGame);
    EXPECT_EQ(log.Matching(QStringLiteral("---------- OnTurnTimerRecieved ---------- ")).size(), 1);

    // The second event of the same turn: no second opening; 4 s or less plays the attention.
    told.clear();
    Push("OnTurnTimer", Turn("me", 3.5));
    EXPECT_EQ(told, (QStringList{"sound:attention", "sitout:0"}));
    EXPECT_EQ(openedTurn->buttonAction.callAmount, 0);
    told.clear();
    Push("OnTurnTimer", Turn("me", 4));
    EXPECT_EQ(told, (QStringList{"sound:attention", "sitout:0"}));

    // After the action's acknowledgement another event for the own seat opens it again.
    panel->state().SetBetPanelOpened(false);
    told.clear();
    Push("OnTurnTimer", Turn("me", 2));
    EXPECT_EQ(told, (QStringList{"sound:attention", "open-bet", "sitout:0"}));
    EXPECT_EQ(openedTurn->buttonAction.callAmount, 10);
}

TEST_F(HandTable, OtherPlayersTurnsOfferThePreActionsOnlyToAPlayingSeat)
{
    const struct Case {
        const char* ownStatus;
        bool iAmBack;
        bool preBet;
    } cases[] = {{"Playing", false, true}, {"Fold", false, false}, {"Playing", true, false}, {"Waiting", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownStatus << " back " << c.iAmBack);
        Open({Entry("me", 0, 1000, QLatin1String(c.ownStatus)), Entry("a", 1)});
        panel->SetIAmBackShown(c.iAmBack);
        Push("OnTurnTimer", Turn("a", 12));
        EXPECT_TRUE(Seat("a").turnTimerShown());
        EXPECT_FALSE(Seat("me").turnTimerShown());
        EXPECT_EQ(told.value(0), QStringLiteral("hide-bet"));
        EXPECT_EQ(told.contains(QStringLiteral("show-prebet")), c.preBet);
        EXPECT_FALSE(told.contains(QStringLiteral("sound:attention"))); // others' low timers are silent
        EXPECT_FALSE(openedTurn.has_value());
        panel->Hide();
    }
    // Watching without a seat: nothing to pre-select, no sit-out choices.
    Open({Entry("a", 1), Entry("b", 2)});
    Push("OnTurnTimer", Turn("a", 3));
    EXPECT_EQ(told, (QStringList{"hide-bet", "sitout:0"}));
}

TEST_F(HandTable, SitOutTogglesAreOfferedOnlyToASeatedCashPlayerNotWaitingForTheBigBlind)
{
    const struct Case {
        const char* format;
        bool waitForBigBlind;
        const char* turnOf;
        bool shown;
    } cases[] = {
        {"cash", false, "a", true},
        {"cash", true, "a", false},        // the wait-for-big-blind toggle is offered instead
        {"tournament", false, "a", false}, // never at a tournament table
        {"sng", false, "a", false},
        {"cash", false, "me", false}, // the betting panel is shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " wait " << c.waitForBigBlind << " turn " << c.turnOf);
        Open({Entry("me", 0), Entry("a", 1)}, Room(QStringLiteral("texas"), QLatin1String(c.format)));
        ASSERT_TRUE(panel->hasJoin());
        panel->WaitForBigBlindCheckbox = c.waitForBigBlind;
        Push("OnTurnTimer", Turn(QLatin1String(c.turnOf), 10));
        EXPECT_EQ(told.last(), c.shown ? QStringLiteral("sitout:1") : QStringLiteral("sitout:0"));
        panel->Hide();
        betPanelShown = false;
        openedTurn.reset();
    }
}

TEST_F(HandTable, TurnsForAnotherRoomOrAPlayerWithoutASeatChangeNothing)
{
    Open({Entry("me", 0), Entry("a", 1)});
    CapturedLog log;
    Push("OnTurnTimer", Turn("me", 3, QStringLiteral("R2")));
    Push("OnTurnTimer", Turn("gone", 3));
    Push("OnTurnTimer", Turn("", 3));
    EXPECT_TRUE(told.isEmpty()) << told.join(u' ').toStdString();
    EXPECT_FALSE(panel->state().BetPanelOpened());
    EXPECT_FALSE(Seat("me").turnTimerShown());

    // A malformed turn is logged and shown to nobody.
    Push("OnTurnTimer", R"({"playerId":"me","timer":"soon","roomId":"R1"})");
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! OnTurnTimerRecieved")));
}
