// Pushed records change a seat's view only where they change something: each changed property
// raises its own signal once per record, a record that changes nothing raises none, and the
// seats the record is not about stay silent.
#include "hand/hand_fixture.h"
#include "notify_log.h"

using namespace hand_test;
using qm::test::NotifyLog;

namespace {

// The seat and its twelve cards, logged together.
struct SeatLog {
    explicit SeatLog(PokerPlayer& seat) : seatLog(seat)
    {
        for (int i = 0; i < 4; ++i) {
            cards.push_back(std::make_unique<NotifyLog>(seat.Card(i), QStringLiteral("card%1:").arg(i)));
            cards.push_back(std::make_unique<NotifyLog>(seat.HiddenCard(i), QStringLiteral("hidden%1:").arg(i)));
            cards.push_back(std::make_unique<NotifyLog>(seat.ShowCard(i), QStringLiteral("shown%1:").arg(i)));
        }
    }
    QStringList Take()
    {
        QStringList fired = seatLog.Take();
        for (auto& card : cards)
            fired << card->Take();
        return fired;
    }
    NotifyLog seatLog;
    std::vector<std::unique_ptr<NotifyLog>> cards;
};

class SeatChanges : public HandTable {
protected:
    QString List(const QString& dealer, double chipsOfA, bool idleA = false)
    {
        return QStringLiteral(R"({"playerInfo":[%1,%2,%3],"roomId":"R1","dealerPlayerId":"%4"})")
            .arg(Entry(QStringLiteral("me"), 0), Entry(QStringLiteral("a"), 1, chipsOfA, QStringLiteral("Playing"), idleA),
                 Entry(QStringLiteral("b"), 2), dealer);
    }
    void SetUp() override
    {
        HandTable::SetUp();
        Open({Entry(QStringLiteral("me"), 0), Entry(QStringLiteral("a"), 1), Entry(QStringLiteral("b"), 2)});
    }
    struct Step {
        const char* what;
        const char* event;
        QString json;
        QStringList fired; // on seat "a" and its cards
    };
    // Pushes each step's record and checks what seat "a" and the bystander "b" raised.
    void Run(const std::vector<Step>& steps)
    {
        SeatLog logA(Seat("a")), logB(Seat("b"));
        for (const Step& step : steps) {
            Push(step.event, step.json);
            EXPECT_EQ(logA.Take(), step.fired) << step.what;
            EXPECT_EQ(logB.Take(), QStringList()) << step.what << " (the other seat)";
        }
    }
};

TEST_F(SeatChanges, APlayerListRaisesOnlyTheSignalsOfWhatItChanged)
{
    const QStringList chips{QStringLiteral("accessibleNameChanged"), QStringLiteral("txtChipsChanged")};
    const std::vector<Step> steps = {
        {"the same list again", "playerInfoList", List({}, 1000), {}},
        {"a's stack grows", "playerInfoList", List({}, 1500), chips},
        {"the same list once more", "playerInfoList", List({}, 1500), {}},
        {"a becomes the dealer",
         "playerInfoList",
         List(QStringLiteral("a"), 1500),
         {QStringLiteral("accessibleNameChanged"), QStringLiteral("dealerShownChanged")}},
        {"a sits out",
         "playerInfoList",
         List(QStringLiteral("a"), 1500, true),
         {QStringLiteral("accessibleNameChanged"), QStringLiteral("opacityChanged")}},
    };
    Run(steps);
}

TEST_F(SeatChanges, AnActionRaisesEachChangedPropertyOnceAndARepeatRaisesNothing)
{
    const auto action = [](int what, double bet, double total, double stack) {
        return QStringLiteral(R"({"action":{"roomId":"R1","playerId":"a","betAmount":%1,"totalBetAmount":%2,)"
                              R"("action":%3,"hasRaised":false,"gameRound":"PreFlop"},"playerBuyIn":%4,)"
                              R"("totalTablePotAmount":30,"players":[],"roomId":"R1"})")
            .arg(bet)
            .arg(total)
            .arg(what)
            .arg(stack);
    };
    const std::vector<Step> steps = {
        {"a calls",
         "PlayerAction",
         action(int(PokerPlayerAction::Call), 10, 10, 990),
         {QStringLiteral("accessibleNameChanged"), QStringLiteral("actionShownChanged"),
          QStringLiteral("betMarkerShownChanged"), QStringLiteral("txtActionChanged"),
          QStringLiteral("txtChipsChanged"), QStringLiteral("txtPotAmountChanged"),
          QStringLiteral("usernameShownChanged")}},
        {"the same call again", "PlayerAction", action(int(PokerPlayerAction::Call), 10, 10, 990), {}},
        // The fold writes the label twice ("FOLD", then "Fold"): the view hears of it once.
        {"a folds",
         "PlayerAction",
         action(int(PokerPlayerAction::Fold), 0, 10, 990),
         {QStringLiteral("accessibleNameChanged"), QStringLiteral("txtActionChanged")}},
    };
    Run(steps);
}

// A player list repeats most of the table: the table screen, its seat buttons and its pots are
// re-read only for what the list changed, however many lists arrive.
TEST_F(SeatChanges, APlayerListLeavesTheScreenTheButtonsAndThePotsSilentUnlessTheyChange)
{
    NotifyLog screen(*panel), buttons(*panel->seats()), pots(*hand);
    const auto withPots = [this](double chipsOfA, double mainPot, double sidePot) {
        QString list = List({}, chipsOfA);
        list.chop(1);
        return list + QStringLiteral(R"(,"PlayerSidePot":{"mainPot":%1,"sidePot":[{"sidePotPlayerID":"a",)"
                                     R"("sidePotAmount":%2,"sidePotPlayerSeatIndex":8}]}})")
                          .arg(mainPot)
                          .arg(sidePot);
    };
    const struct {
        const char* what;
        QString list;
        QStringList pots;
    } steps[] = {
        {"the pots drawn", withPots(1000, 60, 40), {QStringLiteral("mainPotChanged"), QStringLiteral("sidePotsChanged")}},
        {"the same list again", withPots(1000, 60, 40), {}},
        {"a's stack changes", withPots(1500, 60, 40), {}},
        {"the main pot grows", withPots(1500, 90, 40), {QStringLiteral("mainPotChanged")}},
        {"a side pot grows", withPots(1500, 90, 70), {QStringLiteral("sidePotsChanged")}},
        {"the same pots again", withPots(1500, 90, 70), {}},
    };
    for (const auto& step : steps) {
        Push("playerInfoList", step.list);
        EXPECT_EQ(screen.Take(), QStringList()) << step.what;
        EXPECT_EQ(buttons.Take(), QStringList()) << step.what;
        EXPECT_EQ(pots.Take(), step.pots) << step.what;
    }
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("90"));
    EXPECT_EQ(hand->sidePotText(8), QStringLiteral("70"));
}

// Watching a table, the free seats are offered: the buttons are announced when one comes or
// goes, also after the screen took them away itself.
class SeatButtons : public HandTable {};

TEST_F(SeatButtons, AreAnnouncedOnlyWhenTheSeatsOnOfferChange)
{
    const QStringList two{Entry(QStringLiteral("a"), 1), Entry(QStringLiteral("b"), 2)};
    const QStringList three = two + QStringList{Entry(QStringLiteral("c"), 3)};
    const auto list = [](const QStringList& entries) {
        return QStringLiteral(R"({"playerInfo":[%1],"roomId":"R1","dealerPlayerId":""})").arg(entries.join(u','));
    };
    Open(two);
    TableSeats& seats = *panel->seats();
    NotifyLog buttons(seats);
    const auto offered = [&] {
        int n = 0;
        for (int slot = 0; slot < seats.SeatCount(); ++slot)
            n += seats.seatButtonShown(slot) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(offered(), 7);
    const struct {
        const char* what;
        std::function<void()> step;
        bool announced;
        int offered;
    } steps[] = {
        {"the same players again", [&] { Push("playerInfoList", list(two)); }, false, 7},
        {"a third player sits down", [&] { Push("playerInfoList", list(three)); }, true, 6},
        {"the same three again", [&] { Push("playerInfoList", list(three)); }, false, 6},
        {"the table is left (the screen hides the buttons itself)", [&] { panel->Hide(); }, true, 0},
        // Back at the table the list offers the seats offered before leaving: they are announced,
        // as the view last heard of none.
        {"back at the table", [&] { Open(three); }, true, 6},
        {"and the same three once more", [&] { Push("playerInfoList", list(three)); }, false, 6},
    };
    for (const auto& step : steps) {
        step.step();
        const QStringList fired = buttons.Take();
        EXPECT_EQ(!fired.isEmpty(), step.announced) << step.what;
        EXPECT_TRUE(fired.filter(QStringLiteral("seatCount")).isEmpty()) << step.what;
        EXPECT_EQ(offered(), step.offered) << step.what;
    }
}

// The seat's own steps, each a change of several values, raise each changed signal once.
TEST(SeatView, LayoutAndShownCardsRaiseEachChangedSignalOnce)
{
    Scheduler clock{Scheduler::Clock::Manual};
    PokerPlayer seat{clock};
    seat.Show(true);
    SeatLog log(seat);

    seat.Show(true); // seated again with the same layout: nothing the view draws changes
    EXPECT_EQ(log.Take(), QStringList());

    seat.Show(false); // four cards: the group and every card's place move
    QStringList moved{QStringLiteral("layoutChanged")};
    for (int i = 0; i < 4; ++i)
        moved << QStringLiteral("card%1:layoutChanged").arg(i) << QStringLiteral("hidden%1:layoutChanged").arg(i)
              << QStringLiteral("shown%1:layoutChanged").arg(i);
    QStringList fired = log.Take();
    fired.sort();
    moved.sort();
    EXPECT_EQ(fired, moved);
    EXPECT_EQ(seat.cardsMinX(), -100);
    EXPECT_EQ(seat.cardsMaxX(), 20);
    EXPECT_EQ(seat.hiddenMaxX(), 26);
    EXPECT_EQ(seat.ShowCard(3).layout(), QPointF(20, 8));

    // Shown cards: back, shown, then the face, in one step: the picture changes once.
    seat.Show(true);
    log.Take();
    seat.OpenShowCards({QStringLiteral("AS"), QStringLiteral("KD")}, 3);
    fired = log.Take();
    for (const char* card : {"shown0:", "shown1:"})
        for (const char* signal : {"currentCardChanged", "imageChanged", "isOpenedChanged", "shownChanged"})
            EXPECT_TRUE(fired.contains(QLatin1String(card) + QLatin1String(signal))) << card << signal << fired.join(' ').toStdString();
    EXPECT_TRUE(fired.filter(QStringLiteral(" x")).isEmpty()) << fired.join(' ').toStdString();
}

TEST(CardView, EachStepRaisesOnlyWhatItChangedAndAFlipEndsInOneChange)
{
    Scheduler clock{Scheduler::Clock::Manual};
    PokerCard card{clock};
    NotifyLog log(card);
    const QStringList face{QStringLiteral("currentCardChanged"), QStringLiteral("imageChanged"),
                           QStringLiteral("isOpenedChanged")};

    struct Case {
        const char* what;
        std::function<void()> step;
        QStringList fired;
    };
    const std::vector<Case> cases = {
        {"the face drawn", [&] { card.DisplayCardWithoutAnimation(QStringLiteral("AS")); }, face},
        {"the same face again", [&] { card.DisplayCardWithoutAnimation(QStringLiteral("AS")); }, {}},
        {"a malformed code", [&] { card.PlayAnimation(QStringLiteral("ZZ")); }, {}},
        {"half faded", [&] { card.SetOpacity(0.5); }, {QStringLiteral("opacityChanged")}},
        {"closed", [&] { card.ResetImage(); }, {QStringLiteral("imageChanged"), QStringLiteral("isOpenedChanged"), QStringLiteral("opacityChanged")}},
        {"closed again", [&] { card.ResetImage(); }, {}},
        {"the back again", [&] { card.SetBackCard(); }, {}},
    };
    for (const Case& c : cases) {
        c.step();
        EXPECT_EQ(log.Take(), c.fired) << c.what;
    }

    // A flip: the angle per frame, the face once while edge-on, and its end as one change.
    ASSERT_TRUE(card.PlayAnimation(QStringLiteral("KD")));
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("currentCardChanged"), QStringLiteral("flippingChanged")}));
    clock.Advance(0.23); // edge-on, the face drawn, turning back
    QStringList fired = log.Take();
    EXPECT_TRUE(fired.contains(QStringLiteral("imageChanged"))) << fired.join(' ').toStdString();
    EXPECT_TRUE(fired.contains(QStringLiteral("isOpenedChanged"))) << fired.join(' ').toStdString();
    clock.Advance(0.3);
    fired = log.Take();
    EXPECT_TRUE(fired.contains(QStringLiteral("flippingChanged"))) << fired.join(' ').toStdString();
    EXPECT_FALSE(fired.join(' ').contains(QStringLiteral("image"))) << fired.join(' ').toStdString();
    EXPECT_FALSE(card.flipping());
    clock.Advance(1.0);
    EXPECT_EQ(log.Take(), QStringList()); // nothing more once it rests
}


// The spoken name is compared only while something listens: a change made unheard must not hide
// the next one from a view that starts listening afterwards.
TEST(SeatView, TheSpokenNameChangedWhileNobodyListenedIsAnnouncedToTheNextListener)
{
    Scheduler clock{Scheduler::Clock::Manual};
    PokerPlayer seat{clock};
    seat.Show(true);
    {
        NotifyLog heard(seat);
        seat.SetBuyInAmount(100); // announced
    }
    const QString at100 = seat.accessibleName();
    seat.SetBuyInAmount(250); // nobody listens
    NotifyLog log(seat);
    seat.SetBuyInAmount(100); // back to what was last announced
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("accessibleNameChanged"), QStringLiteral("txtChipsChanged")}));
    EXPECT_EQ(seat.accessibleName(), at100);
    seat.SetBuyInAmount(100);
    EXPECT_EQ(log.Take(), QStringList());
}

} // namespace
