// Pots and winners: drawing the main, side and total pots, the side pot of a share, hand names
// once per player, and the winners' sequence with its flights, labels and final wait.
#include "hand_fixture.h"

#include "core/format.h"
#include "table/table_layout.h"

#include <QSignalSpy>

using namespace hand_test;

namespace {

PlayerSidePot Pots(double main, const QList<std::pair<int, double>>& sides)
{
    PlayerSidePot p;
    p.mainPot = main;
    for (const auto& [slot, amount] : sides)
        p.sidePot.append({QStringLiteral("p%1").arg(slot), amount, slot});
    return p;
}

QString Winner(const QString& id, double amount, double chips, int sidePotIndex, const QString& type = {})
{
    return QStringLiteral(R"({"roomId":"R1","playerId":"%1","playerName":"user_%1","amount":%2,"winningType":"%5",)"
                          R"("chips":%3,"sidePotPlayerIndex":%4,"sidePotPlayerId":"","winnerSeatIndex":0,"bestCards":[]})")
        .arg(id)
        .arg(amount)
        .arg(chips)
        .arg(sidePotIndex)
        .arg(type);
}

QString Finished(const QStringList& winners)
{
    return QStringLiteral(R"({"winners":[%1],"players":[],"headsUpFinished":0,"previousGameId":"g1",)"
                          R"("previousGameNumber":"7-1","roomId":"R1"})")
        .arg(winners.join(QLatin1Char(',')));
}

} // namespace

TEST_F(HandTable, PotsAreDrawnRoundedInTheirFormsAndHiddenWhenEmpty)
{
    Open({Entry("me", 0), Entry("a", 1)});
    hand->SetSidePotAmountNew(Pots(1500, {{1, 0.125}, {2, 0.375}, {3, 2500}, {4, 0}, {12, 40}, {-1, 40}}));
    // Halves go to the even neighbour and the rounded value is kept.
    EXPECT_EQ(panel->state().Pots().sidePot[0].sidePotAmount, 0.12);
    EXPECT_EQ(panel->state().Pots().sidePot[1].sidePotAmount, 0.38);
    const struct {
        int slot;
        const char* text;
        bool shown;
    } labels[] = {{1, "0.12", true}, {2, "0.38", true}, {3, "2.5K", true}, {4, "0", false}, {0, "0", false}};
    for (const auto& l : labels) {
        EXPECT_EQ(hand->sidePotText(l.slot), QLatin1String(l.text)) << l.slot;
        EXPECT_EQ(hand->sidePotShown(l.slot), l.shown) << l.slot;
    }
    // The main pot is a plain number, the total pot the chip format after "Pot:".
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("1500"));
    EXPECT_TRUE(hand->mainPotShown());
    panel->state().SetTotalPot(1500);
    EXPECT_EQ(panel->potText(), QStringLiteral("Pot: ") + MyExtension::ConvertToCommaSeparatedValue(1500.0));
    panel->state().SetTotalPot(0);
    EXPECT_TRUE(panel->potText().isEmpty());

    // Seats not named keep their labels; a record without side pots clears them all.
    hand->SetSidePotAmountNew(Pots(0, {{2, 7}}));
    EXPECT_EQ(hand->sidePotText(1), QStringLiteral("0.12"));
    EXPECT_EQ(hand->sidePotText(2), QStringLiteral("7"));
    EXPECT_FALSE(hand->mainPotShown());
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("0"));
    hand->SetSidePotAmountNew(Pots(30, {}));
    for (int slot = 0; slot < panel->seatCount(); ++slot)
        EXPECT_FALSE(hand->sidePotShown(slot)) << slot;
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("30"));

    // A player list that carries pots is drawn too.
    Push("playerInfoList", QStringLiteral(R"({"playerInfo":[%1,%2],"roomId":"R1","dealerPlayerId":"",)"
                                          R"("PlayerSidePot":{"sidePot":[{"sidePotPlayerID":"a","sidePotAmount":80,"sidePotPlayerSeatIndex":8}],"mainPot":60}})")
                               .arg(Entry("me", 0), Entry("a", 1)));
    EXPECT_EQ(hand->sidePotText(8), QStringLiteral("80"));
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("60"));
}

TEST_F(HandTable, AShareFindsItsSidePotByViewSlotAndHandNamesShowOncePerPlayer)
{
    Open({Entry("me", 0)});
    EXPECT_EQ(hand->getPotIndexFromPlayerIndex(2), 0); // no side pots
    hand->SetSidePotAmountNew(Pots(10, {{5, 100}, {2, 50}, {2, 25}}));
    const std::pair<int, int> cases[] = {{5, 0}, {2, 1}, {3, 0}, {-1, 0}};
    for (const auto& [slot, index] : cases)
        EXPECT_EQ(hand->getPotIndexFromPlayerIndex(slot), index) << slot;

    PokerGameWinner w;
    for (const auto& [id, type] : {std::pair{"a", "Flush"}, {"b", "Straight"}, {"a", "Flush"}, {"a", "Pair"}, {"b", "Straight"}}) {
        PokerGameWinner::Wnr e;
        e.roomId = QStringLiteral("R1");
        e.playerId = QLatin1String(id);
        e.amount = 1;
        e.winningType = QLatin1String(type);
        w.winners.append(e);
    }
    TableHand::RemoveDuplicateGameWinType(w);
    QStringList types;
    for (const auto& e : w.winners)
        types << e.winningType;
    EXPECT_EQ(types, (QStringList{"Flush", "Straight", "", "", ""}));
}

TEST_F(HandTable, AMainPotShareListedFirstLeavesTheSidePotShareWithoutAFlight)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    hand->SetSidePotAmountNew(Pots(600, {{SlotOf("b"), 300}}));
    panel->state().SetTotalPot(900);
    panel->tableCard(0)->SetShown(true);
    panel->tableCard(0)->SetOpacity(0.4);
    Push("GameFinished", Finished({Winner("a", 600, 1600, -1, "Two Pair"), Winner("b", 300, 1300, SlotOf("b"), "Flush")}));
    EXPECT_EQ(told, (QStringList{"hide-bet", "hide-prebet", "clear-pre"}));
    EXPECT_EQ(panel->previousGameNumber(), QStringLiteral("7-1"));
    EXPECT_EQ(panel->state().TotalPot(), 900);

    clock.Advance(0.26);
    EXPECT_EQ(panel->state().TotalPot(), 0);
    EXPECT_TRUE(Seat("a").winnerOn());
    EXPECT_FALSE(hand->mainPotShown()); // the share left the main pot
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    ASSERT_EQ(CountOf(TransientObjects::Kind::Label), 1);
    const int chips = objects().data(objects().index(0), TransientObjects::IdRole).toInt();
    const int label = objects().data(objects().index(1), TransientObjects::IdRole).toInt();
    EXPECT_EQ(objects().Get(chips).text, QStringLiteral("600"));
    EXPECT_EQ(objects().Get(label).text, QStringLiteral("Two Pair"));
    EXPECT_TRUE(hand->sidePotShown(SlotOf("b")));
    EXPECT_EQ(Seat("a").BuyInAmount(), 1000);

    clock.Advance(0.25);
    // Half way: the chips are between the pot and a's chips label; the label has risen.
    const QPointF mid = (TableLayout::kMainPot + hand->ChipsLabelPoint(SlotOf("a"))) / 2;
    EXPECT_LT(QLineF(objects().Get(chips).pos, mid).length(), 20.0);
    EXPECT_LT(objects().Get(label).pos.y(), TableLayout::SeatCentre(SlotOf("a")).y());

    clock.Advance(0.26);
    // a's share landed and every pot display was cleared, so b's share only sets the stack.
    EXPECT_EQ(Seat("a").BuyInAmount(), 1600);
    EXPECT_EQ(Seat("b").BuyInAmount(), 1300);
    EXPECT_TRUE(Seat("b").winnerOn());
    EXPECT_FALSE(hand->sidePotShown(SlotOf("b")));
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 0);
    EXPECT_EQ(CountOf(TransientObjects::Kind::Label), 1); // a's label lingers for a second
    EXPECT_EQ(Told(QStringLiteral("sound:from-pot")), 2);
    clock.Advance(1.0);
    EXPECT_EQ(objects().count(), 0);

    // Three seconds after the last share the community cards are back to full opacity.
    clock.Advance(1.9);
    EXPECT_EQ(panel->tableCard(0)->opacity(), 0.4);
    clock.Advance(0.2);
    EXPECT_EQ(panel->tableCard(0)->opacity(), 1.0);
}

TEST_F(HandTable, ASidePotShareListedFirstFliesFromItsSeatThenTheMainPotFollows)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    const int b = SlotOf("b");
    hand->SetSidePotAmountNew(Pots(600, {{b, 300}}));
    Push("GameFinished", Finished({Winner("gone", 50, 50, -1), Winner("b", 300, 1300, b, "Flush"),
                                   Winner("a", 600, 1600, -1, "Two Pair"), Winner("b", 0, 1300, -1, "Flush")}));
    clock.Advance(0.26);
    // The winner who left is skipped at once; b's share starts at b's side pot.
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    const int chips = objects().data(objects().index(0), TransientObjects::IdRole).toInt();
    EXPECT_LT(QLineF(objects().Get(chips).pos, TableLayout::SidePot(b)).length(), 10.0);
    EXPECT_FALSE(hand->sidePotShown(b));
    EXPECT_EQ(panel->state().Pots().sidePot[0].sidePotAmount, 0);
    EXPECT_TRUE(hand->mainPotShown());

    clock.Advance(0.5);
    EXPECT_EQ(Seat("b").BuyInAmount(), 1300);
    // Now a's share from the main pot.
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    const int second = FirstOf(TransientObjects::Kind::Chips);
    EXPECT_EQ(objects().Get(second).text, QStringLiteral("600"));
    EXPECT_FALSE(hand->mainPotShown());
    clock.Advance(0.5);
    EXPECT_EQ(Seat("a").BuyInAmount(), 1600);
    // b's second entry has no hand name (shown with its first share) but still flies.
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    clock.Advance(0.5);
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 0);
    clock.Advance(2);
    EXPECT_EQ(objects().count(), 0);

    // A share whose side pot has no view slot flies from the main pot instead.
    hand->SetSidePotAmountNew(Pots(0, {{b, 40}}));
    PlayerSidePot offSlot = state.Pots();
    offSlot.sidePot[0].sidePotPlayerSeatIndex = 20;
    state.NotePots(offSlot); // changed after it was drawn
    CapturedLog log;
    Push("GameFinished", Finished({Winner("a", 40, 1640, 20)}));
    clock.Advance(0.255); // just after its start (the state is where the flight is at that time)
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    EXPECT_LT(QLineF(objects().Get(objects().data(objects().index(0), TransientObjects::IdRole).toInt()).pos,
                     TableLayout::kMainPot)
                  .length(),
              10.0);
    EXPECT_TRUE(log.Has(QStringLiteral("Exception  : ")));
}

TEST_F(HandTable, AResetDuringTheWinnersRemovesTheFlightsButTheStacksStillTakeTheServersChips)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    hand->SetSidePotAmountNew(Pots(600, {}));
    Push("GameFinished", Finished({Winner("a", 300, 1300, -1, "Pair"), Winner("b", 300, 1300, -1, "Pair")}));
    clock.Advance(0.3);
    ASSERT_GT(objects().count(), 0);
    Push("ResetGame", R"({"roomId":"R1"})");
    EXPECT_EQ(objects().count(), 0);
    // The next hand's pots arrive before the sequence is over; the remaining share neither
    // flies nor touches them.
    hand->SetSidePotAmountNew(Pots(15, {{3, 40}}));
    clock.Advance(2);
    EXPECT_EQ(objects().count(), 0);
    EXPECT_EQ(Seat("a").BuyInAmount(), 1300);
    EXPECT_EQ(Seat("b").BuyInAmount(), 1300);
    EXPECT_EQ(panel->state().Pots().mainPot, 15);
    EXPECT_EQ(panel->state().Pots().sidePot.value(0).sidePotAmount, 40);
    EXPECT_TRUE(hand->mainPotShown());

    // Hiding the screen ends the sequence.
    PokerPlayer* a = &Seat("a");
    Push("GameFinished", Finished({Winner("a", 300, 2000, -1, "Pair")}));
    panel->Hide();
    clock.Advance(2);
    EXPECT_EQ(a->BuyInAmount(), 1300);
}

TEST_F(HandTable, ASeatGivenToAnotherPlayerDuringAFlightKeepsThatPlayersStack)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    hand->SetSidePotAmountNew(Pots(600, {}));
    PokerPlayer& a = Seat("a");
    Push("GameFinished", Finished({Winner("a", 600, 1600, -1, "Pair")}));
    Push("RevertPointFolded", R"({"roomId":"R1","playerId":"b","amount":0,"chips":700})");
    clock.Advance(0.3);
    // Both players leave and their seat views are given to newcomers while the chips fly.
    a.SetPlayerId(QStringLiteral("x"));
    a.SetBuyInAmount(250);
    Seat("b").SetPlayerId(QStringLiteral("y"));
    clock.Advance(1);
    EXPECT_EQ(a.BuyInAmount(), 250);
    EXPECT_EQ(Seat("y").BuyInAmount(), 1000);
    EXPECT_EQ(objects().count(), 1); // only the winning-hand label, until it goes
    clock.Advance(1);
    EXPECT_EQ(objects().count(), 0);
}

// The side pots stand at the seats: a table of another size moves them, and their views hear of
// it although no pot changed.
TEST_F(HandTable, SidePotsMoveToTheSeatsOfAnotherTableSize)
{
    Open({Entry("me", 0), Entry("a", 1)});
    QSignalSpy moved(hand.get(), &TableHand::sidePotsChanged);
    RoomsListing::Room six = Room();
    six.maxPlayers = 6;
    Open({Entry("me", 0), Entry("a", 1)}, six);
    ASSERT_EQ(panel->seatCount(), 6);
    EXPECT_GE(moved.count(), 1);
    const QVariantList pots = hand->sidePots();
    for (int slot = 0; slot < 6; ++slot) {
        const QVariantMap pot = pots[slot].toMap();
        EXPECT_EQ(QPointF(pot[QStringLiteral("x")].toDouble(), pot[QStringLiteral("y")].toDouble()), TableLayout::SidePot(slot, 6))
            << slot;
    }
}
