// The hand's events on the table screen: blinds, dealing, own cards, late subscribers, actions,
// community cards, returned chips, show-down and the reset, fed as the practice server pushes
// them, with the manual clock.
#include "hand_fixture.h"

#include "core/format.h"

using namespace hand_test;

namespace {

// Builds one player's card record. It serves as the whole packet of OnPlayerCards and as one entry
// of Distribution. The codes are quoted here, so CardsOf("a", {"2C", "3C"}) yields
// "cards":["2C","3C"] and an empty list yields an empty array.
QString CardsOf(const QString& id, const QStringList& cards, bool flip = true)
{
    QStringList quoted;
    for (const auto& c : cards)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral(R"({"roomId":"R1","playerId":"%1","cards":[%2],"cardActiveTime":0,"flipAnimation":%3})")
        .arg(id, quoted.join(QLatin1Char(',')), flip ? QStringLiteral("true") : QStringLiteral("false"));
}

// Joins records made by CardsOf without changing their order, which the dealing tests use as the
// order of the seats.
QString Distribution(const QStringList& entries)
{
    return QStringLiteral(R"({"roomId":"R1","playersCards":[%1]})").arg(entries.join(QLatin1Char(',')));
}

// Here bet is what this action adds and total is what then lies in front of the seat: a raise of
// 40 on top of 20 is passed as 40 and 60.
QString ActionOf(const QString& id, int action, double bet, double total, double stack, double pot, bool raised = false)
{
    // Each chained arg call fills the lowest marker still left, so the calls must follow the
    // marker numbers. That order differs from the parameter order: action comes second in the
    // signature but fills the fourth marker.
    return QStringLiteral(R"({"action":{"roomId":"R1","playerId":"%1","betAmount":%2,"totalBetAmount":%3,"action":%4,)"
                          R"("hasRaised":%7,"gameRound":"PreFlop"},"playerBuyIn":%5,"totalTablePotAmount":%6,)"
                          R"("players":[],"roomId":"R1"})")
        .arg(id)
        .arg(bet)
        .arg(total)
        .arg(action)
        .arg(stack)
        .arg(pot)
        .arg(raised ? QStringLiteral("true") : QStringLiteral("false"));
}

// The round name and potAmount are the same whatever cards are passed, so the tests steer the
// table through the card list, the pots and the room alone. The pots are inserted as raw JSON and
// must be a complete object.
QString Round(const QStringList& cards, const QString& pots = QStringLiteral(R"({"sidePot":[],"mainPot":30})"),
              const QString& room = QStringLiteral("R1"))
{
    QStringList quoted;
    for (const auto& c : cards)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral(R"({"roomId":"%1","roundStarted":"Flop","cards":[%2],"potAmount":30,"PlayerSidePot":%3})")
        .arg(room, quoted.join(QLatin1Char(',')), pots);
}

// The two-card entry for seats other than the own one, whose closed views are expected to show
// instead of faces.
const QStringList kBacks2 = {"BC", "BC"};

} // namespace

TEST_F(HandTable, BlindsAndDealerGoToTheSeatsAndTheOwnBigBlindEndsTheWait)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2), Entry("c", 3)});
    // Set beforehand so that the last check can see it cleared by the own entry in the big blind
    // list.
    panel->WaitForBigBlindCheckbox = true;
    // The list names players who post a big blind besides the regular one: "me" goes from 1000 to
    // 990 with a bet of 10, while "gone" has no seat and must be passed over.
    Push("OnGameBoot", R"({"smallBlindPlayerId":"a","smallBlindChips":5,"smallBlindPlayerChips":995,)"
                       R"("bigBlindPlayerId":"b","bigBlindChips":10,"bigBlindPlayerChips":990,"dealerPlayerId":"c",)"
                       R"("roomId":"R1","totalTablePotAmount":25,"bigBlindPlayerList":[{"playerId":"me","chips":10,"playerChips":990},)"
                       R"({"playerId":"gone","chips":10,"playerChips":5}]})");
    EXPECT_EQ(panel->state().TotalPot(), 25);
    EXPECT_TRUE(Seat("c").isDealer());
    EXPECT_TRUE(Seat("c").dealerShown());
    for (const char* id : {"me", "a", "b"})
        EXPECT_FALSE(Seat(id).dealerShown()) << id;
    EXPECT_EQ(Seat("a").BetAmount(), 5);
    EXPECT_EQ(Seat("a").BuyInAmount(), 995);
    EXPECT_EQ(Seat("b").BetAmount(), 10);
    EXPECT_EQ(Seat("b").BuyInAmount(), 990);
    EXPECT_EQ(Seat("me").BetAmount(), 10);
    EXPECT_EQ(Seat("me").BuyInAmount(), 990);
    // The dealer posts nothing, so the button must not bring a bet with it.
    EXPECT_EQ(Seat("c").BetAmount(), 0);
    EXPECT_FALSE(panel->WaitForBigBlindCheckbox);
}

TEST_F(HandTable, GameStartedTakesTheHandIdAndNumber)
{
    Open({Entry("me", 0)});
    // Set so that the new hand has something to clear; the flag is checked after the push.
    panel->state().SetBetPanelOpened(true);
    Push("GameStarted", R"({"roomId":"R1","gameId":"g-2","gameNumber":"7-2","previousGameId":"g-1","previousGameNumber":"7-1"})");
    EXPECT_EQ(panel->state().GameId(), QStringLiteral("g-2"));
    EXPECT_EQ(panel->state().GameNumber(), QStringLiteral("7-2"));
    EXPECT_EQ(panel->gameName(), QStringLiteral("7-2"));
    EXPECT_EQ(panel->state().PreviousGameId(), QStringLiteral("g-1"));
    EXPECT_EQ(panel->previousGameNumber(), QStringLiteral("7-1"));
    EXPECT_FALSE(panel->state().BetPanelOpened());

    // Without the optional keys the earlier values stay; another room is ignored.
    Push("GameStarted", R"({"gameId":"g-3","gameNumber":"7-3"})");
    // The record above carries no room id either and is still accepted, unlike the next one, which
    // names a different room.
    EXPECT_EQ(panel->state().PreviousGameId(), QStringLiteral("g-1"));
    EXPECT_EQ(panel->gameName(), QStringLiteral("7-3"));
    Push("GameStarted", R"({"roomId":"R9","gameId":"g-9","gameNumber":"9-9"})");
    EXPECT_EQ(panel->state().GameId(), QStringLiteral("g-3"));
}

// Runs the same deal at both kinds of table. The expected totals are two cards for each seat dealt
// to: 2 seats x 2 = 4 at the cash table, and 3 x 2 = 6 at the tournament, where the sitting-out
// seat gets its cards too.
TEST_F(HandTable, DealingFliesRoundByRoundAndSkipsSittingOutSeatsOnlyAtCashTables)
{
    struct Case {
        const char* format;
        int cards; // cards that fly
    } cases[] = {{"cash", 4}, {"tournament", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Open({Entry("me", 0), Entry("a", 1), Entry("idle", 2, 1000, QStringLiteral("Ideal"), true)},
             Room(QStringLiteral("texas"), QLatin1String(c.format)));
        Push("OnPlayersCardsDistribution",
             Distribution({CardsOf("me", {"AS", "KD"}), CardsOf("a", kBacks2), CardsOf("idle", kBacks2)}));
        // Every dealt-in seat is Playing with its cards, its views closed.
        EXPECT_EQ(Seat("a").status(), PlayerStatus::Playing);
        EXPECT_EQ(Seat("a").playerInfo().status, QStringLiteral("Playing"));
        EXPECT_EQ(Seat("me").cards(), (QStringList{"AS", "KD"}));
        EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 0); // dealing starts at the next frame

        // One card leaves every 0.1 s; each lands 0.25 s after it left.
        clock.Advance(clock.FrameInterval());
        EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 1);
        EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 1);
        // The second card leaves now, 0.1 s after the first, which is still in the air; so two
        // cards fly and no view is shown yet.
        clock.Advance(0.1);
        EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 2);
        EXPECT_FALSE(Seat("me").Card(0).shown());
        // About 0.26 s after the first card left, just past its flight time of 0.25 s.
        clock.Advance(0.16);
        EXPECT_TRUE(Seat("me").Card(0).shown()); // first card, own seat: the face-up view
        EXPECT_FALSE(Seat("me").HiddenCard(0).shown());
        // Enough for the longest case: the sixth card leaves about 0.5 s after the first and lands
        // at about 0.75 s. By then no flying object may be left.
        clock.Advance(1.0);
        EXPECT_EQ(Told(QStringLiteral("sound:dealt")), c.cards);
        EXPECT_EQ(objects().count(), 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Seat("me").Card(i).shown()) << i;
            EXPECT_TRUE(Seat("a").HiddenCard(i).shown()) << i;
            EXPECT_FALSE(Seat("a").Card(i).shown()) << i;
            // At the cash table the idle seat must show no closed cards, at the tournament it must
            // show both.
            EXPECT_EQ(Seat("idle").HiddenCard(i).shown(), QLatin1String(c.format) != u"cash") << i;
        }
        // Hides the table so that the next case opens it afresh.
        panel->Hide();
    }
}

// The entries are given as a, b, me, not in seat order, so the first card must head for a. The
// times below bracket its landing at 0.25 s.
TEST_F(HandTable, DealtCardsFollowTheTableOrderAndLandAtTheSeat)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    Push("OnPlayersCardsDistribution", Distribution({CardsOf("a", kBacks2), CardsOf("b", kBacks2), CardsOf("me", {"2C", "3C"})}));
    // Record where each card heads: the card of round r for seat s is the (r * 3 + s)-th.
    QList<int> order;
    QObject::connect(&objects(), &QAbstractItemModel::rowsInserted, [&] { order << objects().count(); });
    clock.Advance(clock.FrameInterval());
    // The card is followed by its id, because a row number says nothing once objects have been
    // removed from the model.
    const int firstId = objects().data(objects().index(0), TransientObjects::IdRole).toInt();
    EXPECT_EQ(objects().Get(firstId).pos, TableLayout::kDealer);
    // Half way the card is about half way to a's first hidden view; it lands after 0.25 s.
    const QPointF target = hand->SeatCardPoint(SlotOf("a"), 0, false);
    const double whole = QLineF(TableLayout::kDealer, target).length();
    // Half of the 0.25 s flight. The tolerance of 0.08 in the ratio leaves room for movement in
    // whole frames.
    clock.Advance(0.125);
    const double left = QLineF(objects().Get(firstId).pos, target).length();
    EXPECT_NEAR(left / whole, 0.5, 0.08);
    // 0.245 s in total: the card must still be flying. The further 0.01 s makes 0.255 s and takes
    // it past the landing.
    clock.Advance(0.12);
    EXPECT_TRUE(objects().Exists(firstId));
    EXPECT_FALSE(Seat("a").HiddenCard(0).shown());
    clock.Advance(0.01);
    EXPECT_FALSE(objects().Exists(firstId));
    EXPECT_TRUE(Seat("a").HiddenCard(0).shown());
    EXPECT_FALSE(Seat("b").HiddenCard(0).shown()); // b's card is still in the air
    clock.Advance(2);
    // Three seats with two cards each make six dealing sounds.
    EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 6);
}

TEST_F(HandTable, OmahaDealsFourCardsAndASeatThatStoppedPlayingShowsNone)
{
    Open({Entry("me", 0), Entry("a", 1)}, Room(QStringLiteral("omaha")));
    Push("OnPlayersCardsDistribution",
         Distribution({CardsOf("me", {"AS", "KS", "QS", "JS"}), CardsOf("a", {"BC", "BC", "BC", "BC"})}));
    // 0.15 s into the deal two cards have left, the first of "me" and the first of "a", and
    // neither has landed.
    clock.Advance(clock.FrameInterval() + 0.15);
    ASSERT_EQ(CountOf(TransientObjects::Kind::Card), 2);
    Seat("a").SetStatus(PlayerStatus::Waiting); // left the hand while its first card flies
    // Five sounds are the four cards of "me" and the one card of "a" that had already left when
    // its status changed.
    clock.Advance(2);
    // a's first card still lands (and shows nothing); a gets no further card.
    EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 5);
    EXPECT_EQ(objects().count(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Seat("me").Card(i).shown()) << i;
        EXPECT_FALSE(Seat("a").HiddenCard(i).shown()) << i;
    }
    // Sent without the flip, so the four views must be open straight away, with no clock step in
    // between.
    Push("OnPlayerCards", CardsOf("me", {"AS", "KS", "QS", "JS"}, false));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Seat("me").Card(i).isOpened()) << i;
    EXPECT_EQ(Seat("me").Card(3).currentCard(), QStringLiteral("JS"));
}

// Goes through the own-card record in turn: without a flip, with a flip, for another player, with
// no cards, and malformed. The first four must cause neither a sound nor a message.
TEST_F(HandTable, OwnCardsShowAtOnceOrFlipAndOtherPlayersCardsAreIgnored)
{
    Open({Entry("me", 0), Entry("a", 1)});
    Push("OnPlayerCards", CardsOf("me", {"AS", "KD"}, false));
    EXPECT_EQ(Seat("me").cards(), (QStringList{"AS", "KD"}));
    EXPECT_TRUE(Seat("me").Card(0).isOpened());
    EXPECT_EQ(Seat("me").Card(1).currentCard(), QStringLiteral("KD"));
    EXPECT_FALSE(Seat("me").Card(0).flipping());
    EXPECT_FALSE(Seat("me").Card(2).shown()); // Hold'em: two views

    // Closes the views again, so that the second record has a closed card to turn over.
    Seat("me").CloseAllOpenCards();
    Seat("me").Card(0).ResetImage();
    Push("OnPlayerCards", CardsOf("me", {"QH", "JH"}, true));
    EXPECT_TRUE(Seat("me").Card(0).flipping());
    clock.Advance(1);
    EXPECT_EQ(Seat("me").Card(0).currentCard(), QStringLiteral("QH"));
    EXPECT_TRUE(Seat("me").Card(0).isOpened());

    Push("OnPlayerCards", CardsOf("a", {"2C", "3C"}));
    EXPECT_TRUE(Seat("a").cards().isEmpty());
    // An empty list must not wipe the cards already held; the seat keeps QH and JH.
    Push("OnPlayerCards", CardsOf("me", {}));
    EXPECT_EQ(Seat("me").cards(), (QStringList{"QH", "JH"}));
    EXPECT_TRUE(told.isEmpty()) << told.join(u' ').toStdString();

    // A malformed record is reported.
    CapturedLog log;
    // The cards are a string instead of an array, so decoding fails and the error is both shown
    // and logged.
    Push("OnPlayerCards", R"({"roomId":"R1","playerId":"me","cards":"AS"})");
    EXPECT_EQ(told, (QStringList{"message:Something went wrong."}));
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! OnPlayerCardsReceived")));
}

TEST_F(HandTable, ALateSubscriberSeesWhichSeatsHoldCards)
{
    Open({Entry("me", 0, 1000, QStringLiteral("Waiting")), Entry("a", 1, 1000, QStringLiteral("Waiting"))});
    // Turned on beforehand, so that the check below can see the face-up view being switched off in
    // favour of the closed one.
    Seat("a").Card(0).SetShown(true);
    // The entry for "nobody" has no seat and must be skipped without disturbing the others.
    Push("OnSubscibePlayersCards", Distribution({CardsOf("a", kBacks2), CardsOf("nobody", kBacks2)}));
    EXPECT_EQ(Seat("a").status(), PlayerStatus::Playing);
    // The codes are not stored on the seat; only its status and its closed views change.
    EXPECT_TRUE(Seat("a").cards().isEmpty());
    EXPECT_TRUE(Seat("a").HiddenCard(0).shown());
    EXPECT_TRUE(Seat("a").HiddenCard(1).shown());
    EXPECT_FALSE(Seat("a").HiddenCard(2).shown());
    EXPECT_FALSE(Seat("a").Card(0).shown());
    // "me" is not in the record, so it keeps waiting while "a" counts as playing.
    EXPECT_EQ(Seat("me").status(), PlayerStatus::Waiting);
    EXPECT_EQ(objects().count(), 0); // drawn at once
}

// The same action code can read differently by its amount: code 4 with 10 is a call, with 0 a
// check, and code 3 with 0 shows and plays nothing. Only code 8 changes the status to all-in in
// these cases.
TEST_F(HandTable, EachActionShowsItsLabelPlaysItsSoundAndUpdatesTheSeat)
{
    const struct Case {
        int action;
        double bet;
        const char* label; // "" for none
        const char* sound; // "" for none
    } cases[] = {
        {0, 5, "SMALL BLIND", ""},
        {1, 10, "BIG BLIND", ""},
        {2, 0, "CHECK", "check"},
        {3, 20, "RAISE", "raise"},
        {3, 0, "", ""},
        {4, 10, "CALL", "call"},
        {4, 0, "CHECK", "check"},
        {8, 990, "ALL IN", ""},
        {7, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " bet " << c.bet);
        Open({Entry("me", 0), Entry("a", 1)});
        // The total is made 10 larger than the bet to tell the two apart: a call of 10 must leave
        // 20 in front of the seat.
        Push("PlayerAction", ActionOf("a", c.action, c.bet, c.bet + 10, 900, 50));
        EXPECT_EQ(Seat("a").actionShown(), *c.label != 0);
        if (*c.label) {
            EXPECT_EQ(Seat("a").txtAction(), QLatin1String(c.label));
        }
        // The whole list is compared, so an additional sound or panel call fails the case too.
        EXPECT_EQ(told, *c.sound ? QStringList{QStringLiteral("sound:") + QLatin1String(c.sound)} : QStringList{});
        EXPECT_EQ(Seat("a").BetAmount(), c.bet + 10);
        EXPECT_EQ(Seat("a").BuyInAmount(), 900);
        EXPECT_EQ(panel->state().TotalPot(), 50);
        EXPECT_EQ(Seat("a").status(), c.action == 8 ? PlayerStatus::Allin : PlayerStatus::Playing);
        panel->Hide();
    }
}

TEST_F(HandTable, AFoldClosesTheCardsAndTheOwnActionResetsThePreActions)
{
    Open({Entry("me", 0), Entry("a", 1)});
    // Gives the fold a visible closed card to take away.
    Seat("a").HiddenCard(0).SetShown(true);
    panel->state().SetBetPanelOpened(true);
    Push("PlayerAction", ActionOf("a", 6, 0, 0, 1000, 15));
    EXPECT_EQ(Seat("a").status(), PlayerStatus::Fold);
    EXPECT_EQ(Seat("a").playerInfo().status, QStringLiteral("Fold"));
    EXPECT_EQ(Seat("a").txtAction(), QStringLiteral("Fold"));
    EXPECT_FALSE(Seat("a").HiddenCard(0).shown());
    // The flag is cleared even though another player acted.
    EXPECT_FALSE(panel->state().BetPanelOpened());
    EXPECT_EQ(told, (QStringList{"sound:fold"}));

    told.clear();
    Push("PlayerAction", ActionOf("me", 2, 0, 0, 1000, 15));
    // The toggles are reset for the own action only; the fold of "a" above left just its sound in
    // the list.
    EXPECT_EQ(told, (QStringList{"sound:check", "reset-toggles"}));

    // An action without a shown seat, or without the action entry, changes only the pot.
    told.clear();
    // The pot follows both records, first to 65 and then to 70, although neither can be applied to
    // a seat. The buy-in of 5 in the second must not reach anyone's stack.
    Push("PlayerAction", ActionOf("gone", 3, 50, 50, 0, 65));
    Push("PlayerAction", R"({"playerBuyIn":5,"totalTablePotAmount":70,"roomId":""})");
    EXPECT_EQ(panel->state().TotalPot(), 70);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(Seat("me").BuyInAmount(), 1000);
    // A malformed action is ignored without a message.
    Push("PlayerAction", R"({"action":{"playerId":"a","betAmount":"lots"},"totalTablePotAmount":99})");
    // The record is dropped as a whole: its pot of 99 is not taken over, although that field is
    // well formed.
    EXPECT_EQ(panel->state().TotalPot(), 70);
    EXPECT_TRUE(told.isEmpty());
}

// The first bet finds nothing in front of the seat and is simply drawn; the raise finds 20 there
// and sends chips flying to it.
TEST_F(HandTable, ChipsFlyOnlyWhenTheSeatAlreadyHasABet)
{
    Open({Entry("me", 0), Entry("a", 1)});
    Push("PlayerAction", ActionOf("a", 3, 20, 20, 980, 35, true)); // first bet of the round
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 0);
    Push("PlayerAction", ActionOf("a", 3, 40, 60, 940, 75, true)); // a raise on top of it
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    const int id = objects().data(objects().index(0), TransientObjects::IdRole).toInt();
    // The flying chips carry the 40 that were added, not the new total of 60.
    EXPECT_EQ(objects().Get(id).text, MyExtension::ConvertToCommaSeparatedValue(40.0));
    EXPECT_EQ(objects().Get(id).pos, hand->ChipsLabelPoint(SlotOf("a")));
    // By now the chips have reached the bet marker but are still drawn; 0.03 s later they must be
    // gone.
    clock.Advance(0.21);
    EXPECT_EQ(objects().Get(id).pos, TableLayout::BetMarker(SlotOf("a")));
    EXPECT_TRUE(objects().Exists(id));
    clock.Advance(0.03);
    EXPECT_FALSE(objects().Exists(id));
}

TEST_F(HandTable, CommunityCardsArriveStreetByStreetAndShownViewsAreDrawnAtOnce)
{
    Open({Entry("me", 0), Entry("a", 1)});
    // Stands for an open bet panel, which the end of the round has to close.
    panel->state().SetBetPanelOpened(true);
    Push("RoundComplete", Round({"2H", "7D", "9S"}));
    EXPECT_FALSE(panel->state().BetPanelOpened());
    // Only the first four entries are compared, because the dealing sounds are recorded in the
    // same list.
    EXPECT_EQ(told.mid(0, 4), (QStringList{"hide-prebet", "clear-pre", "hide-bet", "hide-prebet"}));
    // The flop flies one card after the other, a third of a second each.
    // Each lands a third of a second (within a frame) after the one before.
    EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 1);
    // Just short of a third of a second, so the first card must still be on its way; the next step
    // of 0.04 s makes 0.36 s and lets it land.
    clock.Advance(0.32);
    EXPECT_EQ(ShownTableCards(), 0);
    clock.Advance(0.04);
    EXPECT_EQ(ShownTableCards(), 1);
    // A landed card turns over, so either state is right, depending on how far the turn has got.
    EXPECT_TRUE(panel->tableCard(0)->flipping() || panel->tableCard(0)->isOpened());
    clock.Advance(0.36);
    EXPECT_EQ(ShownTableCards(), 2);
    clock.Advance(0.36);
    EXPECT_EQ(ShownTableCards(), 3);
    EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 3);
    // Lets the last card finish turning before its face is read.
    clock.Advance(1);
    EXPECT_EQ(panel->tableCard(2)->currentCard(), QStringLiteral("9S"));

    // The river after a flop without the turn: four at once, only the river flies.
    told.clear();
    // Only three cards are on the table when five arrive. The turn is caught up without a flight
    // and lies open immediately, so one flight and one sound remain for the river.
    Push("RoundComplete", Round({"2H", "7D", "9S", "QC", "AH"}));
    EXPECT_EQ(ShownTableCards(), 4);
    EXPECT_EQ(panel->tableCard(3)->currentCard(), QStringLiteral("QC"));
    EXPECT_TRUE(panel->tableCard(3)->isOpened());
    EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 1);
    clock.Advance(0.36);
    EXPECT_EQ(ShownTableCards(), 5);
    EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 1);
}

// The snapshot draws the flop and its pot of 40 without any clock step. Views already shown are
// not dealt again, so a fourth card causes exactly one flight.
TEST_F(HandTable, ASnapshotsCardsAreKeptAndTheTurnFliesAlone)
{
    Open({Entry("me", 0), Entry("a", 1)});
    Push("OnSubscribeRoom", R"({"roomId":"R1","gameId":"g1","gameHistory":{"cards":["2H","7D","9S"],)"
                            R"("PlayerSidePot":{"sidePot":[],"mainPot":40},"totalTablePotAmount":40}})");
    EXPECT_EQ(ShownTableCards(), 3);
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("40")); // the snapshot's pots are drawn
    EXPECT_TRUE(hand->mainPotShown());
    Push("RoundComplete", Round({"2H", "7D", "9S", "KC"}));
    EXPECT_EQ(CountOf(TransientObjects::Kind::Card), 1);
    clock.Advance(0.36);
    EXPECT_EQ(ShownTableCards(), 4);
    EXPECT_EQ(panel->tableCard(0)->currentCard(), QStringLiteral("2H"));
}

TEST_F(HandTable, RoundCompleteRedrawsThePotsLaterAndNeedsTheRoomId)
{
    Open({Entry("me", 0), Entry("a", 1)});
    // Puts 20 in front of the seat as its first bet, so no chips fly yet.
    Push("PlayerAction", ActionOf("a", 3, 20, 20, 980, 35, true));
    // An empty room id is not this room for the table (the seat views take it as theirs and
    // send their bets to the pot, but no card, pot or panel of the table changes).
    told.clear();
    Push("RoundComplete", Round({"2H", "7D", "9S"}, R"({"sidePot":[],"mainPot":35})", QString()));
    // Longer than the 0.7 s after which pots are redrawn, so an accepted record would have shown
    // its cards and pot by now.
    clock.Advance(1.2);
    EXPECT_EQ(ShownTableCards(), 0);
    EXPECT_FALSE(hand->mainPotShown());
    EXPECT_FALSE(told.contains(QStringLiteral("clear-pre")));
    // The seat gave its bet away on the record with the empty room, so it needs a new one. This
    // again starts from nothing and flies no chips, which leaves the gathering below as the only
    // flight.
    Push("PlayerAction", ActionOf("a", 3, 20, 20, 960, 55, true));
    told.clear();

    Push("RoundComplete", Round({"2H", "7D", "9S"}, R"({"sidePot":[],"mainPot":35})"));
    // The seat's bet flies into the pot.
    EXPECT_EQ(Seat("a").BetAmount(), 0);
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    // The steps of 0.69 s and 0.02 s bracket the delay of 0.7 s before the new pot appears.
    clock.Advance(0.69);
    EXPECT_FALSE(hand->mainPotShown());
    clock.Advance(0.02);
    EXPECT_TRUE(hand->mainPotShown());
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("35"));
    EXPECT_EQ(Told(QStringLiteral("sound:to-pot")), 1);
    clock.Advance(1);
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 0);
}

// The seat has no bet in front of it here, so the returned chips come out of the pot: 100 - 30 =
// 70 in the main pot and 130 - 30 = 100 in total.
TEST_F(HandTable, ChipsGoingBackLowerThePots)
{
    Open({Entry("me", 0), Entry("a", 1)});
    hand->SetSidePotAmountNew(PlayerSidePot{{}, 100});
    panel->state().SetTotalPot(130);
    // The loader is put up so that the check can see the event take it down.
    ui.DisplayLoader(QString());
    Push("RevertPoint", R"({"roomId":"R1","playerId":"a","amount":30,"chips":970,"sidePotPlayerIndex":-1})");
    EXPECT_EQ(panel->state().Pots().mainPot, 70);
    EXPECT_EQ(hand->mainPotText(), QStringLiteral("70"));
    EXPECT_EQ(panel->state().TotalPot(), 100);
    EXPECT_EQ(Seat("a").BuyInAmount(), 970);
    // RevertPoint corrects the stack at once, without flying chips or a sound.
    EXPECT_EQ(objects().count(), 0);
    EXPECT_FALSE(loaderShown());
    EXPECT_TRUE(told.isEmpty()) << told.join(u' ').toStdString();

    // Everyone else folded: the pot flies to the player and the total pot is gone.
    told.clear();
    ui.DisplayLoader(QString());
    Push("RevertPointFolded", R"({"roomId":"R1","playerId":"a","amount":70,"chips":1040})");
    EXPECT_EQ(panel->state().Pots().mainPot, 0);
    EXPECT_FALSE(hand->mainPotShown());
    // The total is set to zero, not lowered by the amount: 100 - 70 would leave 30.
    EXPECT_EQ(panel->state().TotalPot(), 0);
    EXPECT_FALSE(loaderShown());
    EXPECT_EQ(told, (QStringList{"sound:from-pot"}));
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    EXPECT_EQ(objects().data(objects().index(0), TransientObjects::TextRole).toString(), QStringLiteral("70"));
    // The stack must wait for the chips: still 970 at 0.49 s, and 1040 only once they have landed
    // at about 0.5 s.
    clock.Advance(0.49);
    EXPECT_EQ(Seat("a").BuyInAmount(), 970);
    clock.Advance(0.02);
    EXPECT_EQ(Seat("a").BuyInAmount(), 1040);
    EXPECT_EQ(objects().count(), 0);

    // Without a shown seat only the pots change.
    hand->SetSidePotAmountNew(PlayerSidePot{{}, 50});
    // For a player without a seat the two events differ: this one leaves the main pot at 50, while
    // RevertPointFolded below still takes its 50 out. Neither flies chips.
    Push("RevertPoint", R"({"roomId":"R1","playerId":"gone","amount":30,"chips":0})");
    EXPECT_EQ(panel->state().Pots().mainPot, 50);
    Push("RevertPointFolded", R"({"roomId":"R1","playerId":"gone","amount":50,"chips":0})");
    EXPECT_EQ(panel->state().Pots().mainPot, 0);
    EXPECT_EQ(objects().count(), 0);
}

// The server returns an uncalled bet before the round is gathered: the chips are still in front
// of the seat, so they leave the seat's bet (no pile stays behind) and the pot keeps its chips.
TEST_F(HandTable, AnUncalledBetGoesBackFromTheSeatsOwnBet)
{
    Open({Entry("me", 0), Entry("a", 1)});
    hand->SetSidePotAmountNew(PlayerSidePot{{}, 40});
    panel->state().SetTotalPot(100);
    Seat("a").SetBetAmount(50);
    Seat("me").SetBetAmount(10);
    // The 40 come from the seat's own bet, 50 - 40 = 10. The main pot never held them and stays at
    // 40, while the total drops from 100 to 60.
    Push("RevertPoint", R"({"roomId":"R1","playerId":"a","amount":40,"chips":940})");
    EXPECT_EQ(Seat("a").BetAmount(), 10);
    EXPECT_EQ(panel->state().Pots().mainPot, 40);
    EXPECT_EQ(panel->state().TotalPot(), 60);
    EXPECT_EQ(Seat("a").BuyInAmount(), 940);

    // Everyone else folded: the returned chips fly from the seat's bet back to its stack.
    Seat("a").SetBetAmount(30);
    // Again the bet pays, 30 - 20 = 10, and the main pot keeps its 40. Unlike the event before,
    // this one flies the chips, so the stack changes after the flight.
    Push("RevertPointFolded", R"({"roomId":"R1","playerId":"a","amount":20,"chips":960})");
    EXPECT_EQ(Seat("a").BetAmount(), 10);
    EXPECT_EQ(panel->state().Pots().mainPot, 40);
    ASSERT_EQ(CountOf(TransientObjects::Kind::Chips), 1);
    clock.Advance(0.51);
    EXPECT_EQ(Seat("a").BuyInAmount(), 960);
    EXPECT_EQ(objects().count(), 0);
}

// A hand won because everyone else folded: the bets still in front of the seats go into the pot
// before the share flies, and the felt names who won what with which hand until the table clears.
TEST_F(HandTable, AHandWonWithoutShowdownGathersTheBetsAndNamesTheWinner)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    hand->SetSidePotAmountNew(PlayerSidePot{{}, 6});
    Seat("a").SetBetAmount(4);
    Seat("me").SetBetAmount(2);
    // The bets of 4 and 2 join the 6 in the pot, which gives the 12 the winner is paid. The empty
    // winning type leaves the "with" part out of the text.
    Push("GameFinished", R"({"roomId":"R1","winners":[
        {"playerId":"a","playerName":"alice","amount":12,"chips":1012,"sidePotPlayerIndex":-1,"winningType":""}]})");
    EXPECT_EQ(hand->winnersText(), QStringLiteral("alice wins 12.00"));
    EXPECT_EQ(Seat("a").BetAmount(), 0);
    EXPECT_EQ(Seat("me").BetAmount(), 0);
    EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), 2); // the two bets on their way
    EXPECT_EQ(panel->state().Pots().mainPot, 12);
    // The bets have to arrive first, so half a second later the winner's stack is still the 1000
    // it started with.
    clock.Advance(0.5);
    EXPECT_EQ(Seat("a").BuyInAmount(), 1000); // the share has not flown yet
    clock.Advance(1.0);
    EXPECT_EQ(Seat("a").BuyInAmount(), 1012);
    EXPECT_FALSE(hand->mainPotShown());

    // A showdown with a main pot and a side pot won by two players, one of them twice.
    Push("ResetGame", R"({"roomId":"R1"})");
    EXPECT_EQ(hand->winnersText(), QString());
    // The player "b" wins two of the three shares and must be named once, with 30 + 5 = 35.
    Push("GameFinished", R"({"roomId":"R1","winners":[
        {"playerId":"b","playerName":"bernadette_the_great","amount":30,"chips":130,"sidePotPlayerIndex":-1,"winningType":"Flush"},
        {"playerId":"a","playerName":"alice","amount":10,"chips":1022,"sidePotPlayerIndex":2,"winningType":"Two Pair"},
        {"playerId":"b","playerName":"bernadette_the_great","amount":5,"chips":135,"sidePotPlayerIndex":1,"winningType":"Flush"}]})");
    // The long name is shortened through the same helper the table is expected to use, so the test
    // does not depend on the exact short form.
    EXPECT_EQ(hand->winnersText(), Utility::Instance().GetShortenName(QStringLiteral("bernadette_the_great"))
                                       + QStringLiteral(" wins 35.00 with Flush\nalice wins 10.00 with Two Pair"));
    // The start of a hand clears the names by itself, without a ResetGame before it.
    Push("GameStarted", R"({"roomId":"R1","gameId":"G2"})");
    EXPECT_EQ(hand->winnersText(), QString());
}

TEST_F(HandTable, ShowDownFlipsTheShownCards)
{
    Open({Entry("me", 0), Entry("a", 1)}, Room(QStringLiteral("omaha")));
    Seat("a").HiddenCard(0).SetShown(true);
    // "b" has no seat and is skipped. "me" gets two codes at a four-card table, so its other two
    // views must stay hidden.
    Push("GameFinishedPlayersCards",
         Distribution({CardsOf("a", {"AS", "AD", "2C", "3C"}), CardsOf("b", {"KS", "KD"}), CardsOf("me", {"QS", "QD"})}));
    EXPECT_EQ(Seat("a").cards(), (QStringList{"AS", "AD", "2C", "3C"}));
    EXPECT_FALSE(Seat("a").HiddenCard(0).shown());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Seat("a").Card(i).shown()) << i;
    // Fewer codes than views: only those flip.
    EXPECT_TRUE(Seat("me").Card(1).shown());
    EXPECT_FALSE(Seat("me").Card(2).shown());
    // The views are shown at once, but the last face is read only after the flip has had time to
    // finish.
    clock.Advance(1);
    EXPECT_EQ(Seat("a").Card(3).currentCard(), QStringLiteral("3C"));
    EXPECT_TRUE(Seat("a").Card(3).isOpened());
}

TEST_F(HandTable, ResetGameClearsWhatTheHandLeftBehind)
{
    Open({Entry("me", 0), Entry("a", 1)});
    Push("OnPlayersCardsDistribution", Distribution({CardsOf("me", {"AS", "KD"}), CardsOf("a", kBacks2)}));
    Push("RoundComplete", Round({"2H", "7D", "9S"}, R"({"sidePot":[{"sidePotPlayerID":"a","sidePotAmount":50,"sidePotPlayerSeatIndex":8}],"mainPot":35})"));
    // Chosen to fall between two events: the pots are drawn after 0.7 s, while the third flop card
    // flies until about 1 s. The reset therefore meets drawn pots and an object in the air.
    clock.Advance(0.8);
    ASSERT_GT(objects().count(), 0);
    ASSERT_TRUE(hand->sidePotShown(8));
    panel->state().SetTotalPot(85);
    told.clear();

    Push("ResetGame", R"({"roomId":"R1"})");
    EXPECT_EQ(objects().count(), 0);
    EXPECT_EQ(ShownTableCards(), 0);
    EXPECT_FALSE(hand->mainPotShown());
    EXPECT_FALSE(hand->sidePotShown(8));
    EXPECT_EQ(panel->state().TotalPot(), 0);
    // No sound may be in the list, only the pre-action toggles and the pre-bet panel.
    EXPECT_EQ(told, (QStringList{"reset-toggles", "hide-prebet"}));
    // Nothing that was flying comes back later.
    clock.Advance(3);
    // Three seconds are longer than any of the pending flights, so a step that survived the reset
    // would have shown itself.
    EXPECT_EQ(objects().count(), 0);
    EXPECT_EQ(ShownTableCards(), 0);
    EXPECT_FALSE(Seat("a").HiddenCard(1).shown());

    // A reset while the cards are being dealt: no card is dealt afterwards.
    Push("OnPlayersCardsDistribution", Distribution({CardsOf("me", {"AS", "KD"}), CardsOf("a", kBacks2)}));
    // Some cards have left and others are still to come, so the reset must stop both the flights
    // and the rest of the deal.
    clock.Advance(0.15);
    told.clear();
    Push("ResetGame", R"({"roomId":"R1"})");
    clock.Advance(2);
    // The list was emptied after the first cards had left, so any sound counted here would be a
    // card dealt after the reset.
    EXPECT_EQ(Told(QStringLiteral("sound:dealt")), 0);
    EXPECT_EQ(objects().count(), 0);
    EXPECT_FALSE(Seat("me").Card(1).shown());

    // Another room's reset is ignored; a malformed one silently.
    hand->SetSidePotAmountNew(PlayerSidePot{{}, 10});
    // The pot of 10 is the witness: a reset that was carried out would hide it.
    Push("ResetGame", R"({"roomId":"R2"})");
    Push("ResetGame", R"({"roomId":7})");
    EXPECT_TRUE(hand->mainPotShown());
}

TEST_F(HandTable, MalformedRecordsShowTheMessageExceptWhereIgnored)
{
    Open({Entry("me", 0), Entry("a", 1)});
    const char* reported[] = {"OnGameBoot", "OnPlayersCardsDistribution", "OnSubscibePlayersCards",
                              "GameFinishedPlayersCards", "RevertPoint", "RevertPointFolded"};
    for (const char* event : reported) {
        told.clear();
        ui.HidePopup(); // the player closed the last message
        CapturedLog log;
        // One packet serves the whole list because several fields have the wrong type at once: the
        // text in playersCards spoils the card records, and the text amounts spoil the blinds and
        // the returned chips.
        Push(event, R"({"roomId":"R1","playersCards":"x","totalTablePotAmount":"x","amount":"x"})");
        EXPECT_TRUE(told.contains(QStringLiteral("message:Something went wrong."))) << event;
        EXPECT_TRUE(log.Has(QStringLiteral("Error at !! "))) << event;
    }
    const char* silent[] = {"GameStarted", "PlayerAction", "RoundComplete", "GameFinished", "ResetGame", "OnTurnTimer"};
    for (const char* event : silent) {
        told.clear();
        ui.HidePopup();
        // The room id is the right one, so the records are not passed over for belonging to
        // another room; the wrong types are in the other fields.
        Push(event, R"({"roomId":"R1","action":1,"cards":"x","winners":"x","timer":"x","gameId":5})");
        EXPECT_FALSE(told.contains(QStringLiteral("message:Something went wrong."))) << event;
    }
    // Hidden, nothing is handled at all.
    panel->Hide();
    told.clear();
    // The same event with the same bad total was reported above while the table was shown, so the
    // silence here comes from the panel being hidden.
    Push("OnGameBoot", R"({"roomId":"R1","totalTablePotAmount":"x"})");
    EXPECT_TRUE(told.isEmpty());
}
