/*
 * Feeds JSON packets and taps to the seats of a poker table and checks which player, button and
 * control appears where. Entry and List build player-list text, Packet parses raw text, and the
 * Seats fixture hands the result to a TableSeats whose collaborators are all played by Outside,
 * which notes calls in Calls. Server seats are turned so that the own seat is slot 0: slot = (own
 * - seat) mod table size. The Seat fixture drives a single PokerPlayer directly. Time is manual in
 * both fixtures, so labels, cards and rings run out when a test calls clock.Advance.
 */
#include "table/seats.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "core/format.h"
#include "notify_log.h"

namespace {

// Text that does not parse gives a null document, whose array() is empty, so a typo in a literal
// shows up as an event without content and not as a parse error.
QJsonArray Packet(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// One player-list entry as the server writes it.
QString Entry(const QString& id, int seat, const QString& extra = {})
{
    // Keys given in `extra` replace the defaults (a JSON object must not repeat a key).
    QStringList keys;
    // Searches `extra` for the quoted key and its colon, so "chips":250 there suppresses the
    // default of 100. The search is plain text: the same key inside a nested object would suppress
    // the default too. The id and seatIndex are written unconditionally and so must not be given
    // in `extra`.
    const auto add = [&](const char* key, const QString& value) {
        if (!extra.contains(QStringLiteral("\"%1\":").arg(QLatin1String(key))))
            keys << QStringLiteral("\"%1\":%2").arg(QLatin1String(key), value);
    };
    keys << QStringLiteral(R"("id":"%1","seatIndex":%2)").arg(id).arg(seat);
    add("username", QStringLiteral("\"user_%1\"").arg(id));
    add("chips", QStringLiteral("100"));
    add("betAmount", QStringLiteral("0"));
    add("status", QStringLiteral("\"Playing\""));
    add("avatar", QStringLiteral("3"));
    // Joining an empty `extra` would leave a trailing comma, and then the whole packet would fail
    // to parse.
    if (!extra.isEmpty())
        keys << extra;
    return QStringLiteral("{") + keys.join(QLatin1Char(',')) + QStringLiteral("}");
}

// The default room id is the one SetUp puts in the state, so a list applies unless a test names
// another room. Without a dealer the packet carries an empty id.
QJsonArray List(const QStringList& entries, const QString& roomId = QStringLiteral("R1"),
                const QString& dealer = {})
{
    // Passing the strings to arg() together fills the markers in one pass, so a percent sign
    // inside an entry is not taken for a marker.
    const QString text =
        QStringLiteral(R"([{"playerInfo":[%1],"roomId":"%2","dealerPlayerId":"%3"}])")
            .arg(entries.join(QLatin1Char(',')), roomId, dealer);
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// Counts and values start at zero or unset and add up over a test, so an expected count covers
// everything since SetUp, not just the last event.
struct Calls {
    int resetTable = 0;
    int destroyTransient = 0;
    int ownFound = 0;
    int hideTurnPanels = 0;
    int hideSitOut = 0;
    int ownLeft = 0;
    // Unset until the call is made, so a comparison with false passes only if the control was
    // really switched off, not if it was left alone.
    std::optional<bool> iAmBack;
    std::optional<bool> rebuy;
    std::optional<bool> waitOffered;
    // Unset can mean that no call came or that the call carried no value; waitOffered tells the
    // two apart.
    std::optional<bool> waitValue;
    double balanceAdded = 0;
    std::vector<int> tapped;                    // seats asked for the buy-in dialog
    std::vector<std::pair<int, double>> joined; // direct rejoins
    std::vector<QString> messages;
    std::vector<QUrl> downloads;
    // Runs parallel to `downloads`: pending[i] is the callback for downloads[i]. Nothing runs it
    // by itself, so a test decides when the picture arrives, even after the player has gone.
    std::vector<std::function<void(const QImage&)>> pending;
};

// Whole-table fixture. The clock and the state are declared before `seats`, so they are destroyed
// after it.
struct Seats : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    TableState state;
    // A change to the room record on the table screen, as its snapshot or hand-over makes it.
    template <class Edit>
    void EditRoom(Edit edit)
    {
        RoomsListing::Room r = state.room();
        edit(r);
        state.SetRoom(r);
    }
    // The id, game type and balance are read at the moment of each call, so a test may change them
    // between two events without rebuilding the seats.
    QString ownId = QStringLiteral("me");
    GameType selected = GameType::cash;
    double balance = 5000;
    Calls calls;
    std::unique_ptr<TableSeats> seats;

    // The player's wallet, the pictures, the video call and the rest of the table screen as
    // the seats see them, noting every call in `calls`.
    struct Outside final : Wallet, Pictures, TableVideo, SeatsScreen {
        Seats& t;
        explicit Outside(Seats& test) : t(test) {}
        QString OwnPlayerId() const override { return t.ownId; }
        double Balance() const override { return t.balance; }
        void AddToBalance(double chips) override { t.calls.balanceAdded += chips; }
        void SetBalance(double) override {}
        QString ServerBaseUrl() const override { return QStringLiteral("http://game.example:3000"); }
        // Answers later on purpose: the callback is kept, so the seat can be checked both before
        // and after its picture arrives.
        void DownloadImage(const QUrl& url, std::function<void(const QImage&)> done) override
        {
            t.calls.downloads.push_back(url);
            t.calls.pending.push_back(std::move(done));
        }
        void OwnPlayerFound(const PlayerInfoList::PlayerInfos&) override { ++t.calls.ownFound; }
        GameType SelectedGameType() const override { return t.selected; }
        // Calls back into the seats while they may still be applying a list, as when the own
        // player first appears. The seats must therefore cope with being emptied in the middle of
        // that work and place the list afterwards.
        void ResetTable() override
        {
            ++t.calls.resetTable;
            t.seats->ClearSeats();
        }
        void DestroyTransientObjects() override { ++t.calls.destroyTransient; }
        void SetIAmBackShown(bool shown) override { t.calls.iAmBack = shown; }
        void HideTurnPanels() override { ++t.calls.hideTurnPanels; }
        void SetRebuyShown(bool shown) override { t.calls.rebuy = shown; }
        void SetWaitForBigBlind(bool offered, std::optional<bool> value) override
        {
            t.calls.waitOffered = offered;
            t.calls.waitValue = value;
        }
        void HideSitOutToggles() override { ++t.calls.hideSitOut; }
        void OwnPlayerLeft() override { ++t.calls.ownLeft; }
        void ShowMessage(const QString& text) override { t.calls.messages.push_back(text); }
        void JoinRoom(int seat, double chips) override { t.calls.joined.push_back({seat, chips}); }
        void RequestBuyIn(int seat) override { t.calls.tapped.push_back(seat); }
    } outside{*this};

    // Replaces only the seats; the state, the recorded calls and the balance stay as they are.
    // References taken from Slot() before this call dangle afterwards. Outside is passed four
    // times, once for each interface it implements.
    void Make(int n = 9)
    {
        seats = std::make_unique<TableSeats>(clock, std::max(9, n), n, state, outside, outside, outside, outside);
    }

    void SetUp() override
    {
        // Cash room for nine with a buy-in between 100 and 1000. It is set before Make so that the
        // seats are built on a state that already has its room.
        RoomsListing::Room r;
        r.roomId = QStringLiteral("R1");
        r.maxPlayers = 9;
        r.minBuyIn = 100;
        r.maxBuyIn = 1000;
        state.SetRoom(r);
        Make();
    }

    // Takes a slot on the screen, not a server seat: with own seat 3, the player on server seat 4
    // is Slot(8).
    PokerPlayer& Slot(int v) { return *seats->GamePlayers[size_t(v)]; }
    // Gives the slot on the screen, or -1 when nobody with this id is seated.
    int SlotOf(const QString& id) { return seats->GetPlayerIndexByPlayerId(id); }
    std::vector<int> ShownButtons()
    {
        std::vector<int> out;
        for (int i = 0; i < seats->SeatCount(); ++i)
            if (seats->Seats[size_t(i)].shown)
                out.push_back(i);
        return out;
    }
    // The server seat requested by SeatsByOrder[k].
    int ByOrder(int k) { return seats->SeatRequestedAt(seats->SeatsByOrder[size_t(k)]); }
};

// --- Rotation and seat buttons -----------------------------------------------------------------

TEST_F(Seats, OwnSeatThreeIsDrawnAtTheBottomAndTheOthersTurnAroundIt)
{
    seats->OnPlayerInfoListReceived(List({Entry("a", 4), Entry("me", 3), Entry("b", 2),
                                          Entry("c", 0)}));
    EXPECT_EQ(seats->ownPlayerSeatIndex, 3);
    EXPECT_EQ(SlotOf("me"), 0);
    EXPECT_EQ(SlotOf("a"), 8);
    EXPECT_EQ(SlotOf("b"), 1);
    EXPECT_EQ(SlotOf("c"), 3);
    EXPECT_EQ(Slot(8).SeatIndex(), 4);

    struct Case {
        int seat, slot;
    };
    // With own seat 3 at a table of nine, slot = (3 - seat) mod 9: seat 4 gives -1, which wraps to
    // 8, and seat 0 gives 3.
    for (Case c : {Case{3, 0}, {4, 8}, {5, 7}, {8, 4}, {0, 3}, {1, 2}, {2, 1}})
        EXPECT_EQ(seats->GetSeatIndexForPlayer(c.seat), c.slot) << "seat " << c.seat;

    // The default order walks the server seats upwards from the own one: entry k requests (3 + k)
    // mod 9, so entry 6 requests 9 mod 9 = 0 and entry 5 requests 8.
    EXPECT_EQ(ByOrder(0), 3);
    EXPECT_EQ(ByOrder(6), 0);
    EXPECT_EQ(ByOrder(5), 8);
    // Every button requests the seat drawn at its place.
    for (int v = 0; v < 9; ++v)
        EXPECT_EQ(seats->GetSeatIndexForPlayer(seats->SeatRequestedAt(v)), v) << "slot " << v;
}

TEST_F(Seats, AWatcherKeepsSeatZeroAndIsOfferedEveryFreeSlot)
{
    // With no own entry in the list the turn is around seat 0, so seat 1 lands in slot 8 and seat
    // 4 in slot 5. The buttons fill the six slots left over.
    seats->OnPlayerInfoListReceived(List({Entry("a", 0), Entry("b", 1), Entry("c", 4)}));
    EXPECT_FALSE(state.Joined());
    EXPECT_EQ(seats->ownPlayerSeatIndex, 0);
    EXPECT_EQ(SlotOf("a"), 0);
    EXPECT_EQ(SlotOf("b"), 8);
    EXPECT_EQ(SlotOf("c"), 5);
    EXPECT_EQ(ShownButtons(), (std::vector<int>{1, 2, 3, 4, 6, 7}));

    seats->OnSeatButtonTap(7); // slot 7 shows server seat 2
    seats->OnSeatButtonTap(0); // taken: no button there
    EXPECT_EQ(calls.tapped, (std::vector<int>{2}));
    EXPECT_EQ(calls.ownFound, 0);
}

TEST_F(Seats, ATournamentRoomNeverOffersASeat)
{
    EditRoom([](RoomsListing::Room& r) { r.isTournament = true; });
    seats->OnPlayerInfoListReceived(List({Entry("a", 0)}));
    EXPECT_TRUE(ShownButtons().empty());
    // The selected game type is still cash here, so it is the room's tournament flag alone that
    // keeps the freed seat closed.
    seats->OnPlayerLeft(Packet(R"([{"playerId":"a"}])"));
    EXPECT_TRUE(ShownButtons().empty());
}

TEST_F(Seats, ArithmeticHoldsForAnyTableSize)
{
    // Covers heads-up tables and one larger than the usual nine; every own seat is tried at each
    // size.
    for (int n : {2, 3, 6, 9, 10}) {
        for (int own = 0; own < n; ++own) {
            Make(n);
            seats->OnPlayerInfoListReceived(List({Entry("me", own)}));
            ASSERT_EQ(SlotOf("me"), 0) << n << "/" << own;
            // The remainder of a negative number is negative in C++, hence the added n: for n = 9,
            // own 0 and seat 4, -4 % 9 is -4, plus 9 is 5, and the last % n leaves 5.
            for (int s = 0; s < n; ++s)
                EXPECT_EQ(seats->GetSeatIndexForPlayer(s), ((own - s) % n + n) % n)
                    << n << "/" << own << "/" << s;
            for (int k = 0; k < n; ++k)
                EXPECT_EQ(ByOrder(k), (own + k) % n) << n << "/" << own << "/" << k;
        }
    }
}

TEST_F(Seats, ACustomButtonOrderIsRebound)
{
    seats->OnPlayerInfoListReceived(List({Entry("me", 3)}));
    // Entry k keeps requesting server seat (own + k) mod n; only the button it belongs to changes.
    // Button 8 is now entry 8 and requests (3 + 8) mod 9 = 2, where the default order had it
    // request 4.
    seats->SetSeatsByOrder({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(seats->SeatRequestedAt(0), 3);
    EXPECT_EQ(seats->SeatRequestedAt(8), 2);
    seats->SetSeatsByOrder({0, 0, 1, 2, 3, 4, 5, 6, 7}); // not a permutation: kept as it was
    EXPECT_EQ(seats->SeatRequestedAt(8), 2);
}

TEST_F(Seats, ASeatTapIsRefusedAtAFullTableOrWithTooFewChips)
{
    // One player at a table for two leaves room, so the tap gets as far as the balance check, and
    // 99.99 falls just short of the minimum of 100.
    EditRoom([](RoomsListing::Room& r) { r.maxPlayers = 2; });
    seats->OnPlayerInfoListReceived(List({Entry("a", 0)}));
    balance = 99.99;
    seats->OnSeatButtonTap(8);
    // Now the table is full while the balance is still too low. The second message is the one
    // about the player limit, so that check comes before the one on chips.
    EditRoom([](RoomsListing::Room& r) { r.maxPlayers = 1; });
    seats->OnSeatButtonTap(8);
    EXPECT_EQ(calls.messages,
              (std::vector<QString>{
                  QStringLiteral("You do not have enough chips to play in this table."),
                  QStringLiteral("Maximum 1 players are allowed to play on this table")}));
    EXPECT_TRUE(calls.tapped.empty());
    EXPECT_TRUE(calls.joined.empty());
}

TEST_F(Seats, ASeatTapRejoinsWithTheEarlierBuyInOrAsksForTheDialog)
{
    EditRoom([](RoomsListing::Room& r) { r.maxBuyIn = 0; });
    seats->OnPlayerInfoListReceived(List({}));
    seats->OnSeatButtonTap(6);              // server seat 3
    EXPECT_EQ(state.room().maxBuyIn, 5000); // no maximum: the balance is the limit
    EXPECT_EQ(calls.tapped, (std::vector<int>{3}));

    // A remembered buy-in skips the dialog and joins at once with that amount. Slot 1 stands for
    // server seat (0 - 1) mod 9 = 8.
    state.SetOldPlayerBuyIn(250);
    seats->OnSeatButtonTap(1);
    EXPECT_EQ(calls.joined, (std::vector<std::pair<int, double>>{{8, 250}}));
    EXPECT_EQ(calls.tapped.size(), 1u);
}

// --- The player list ---------------------------------------------------------------------------

TEST_F(Seats, FoldedWinsOverAllInUnlessThePlayerIsWaiting)
{
    struct Case {
        const char* status;
        const char* flags;
        PlayerStatus seat;
        const char* text;
    };
    // The enum and the text are checked separately: "playing" is recognised despite its lower case
    // but keeps its spelling, and an unknown word stays as text while the status becomes None. A
    // fold or all-in flag rewrites both, except for a waiting player.
    const Case cases[] = {
        {"Playing", R"("allIn":true)", PlayerStatus::Allin, "Allin"},
        {"Playing", R"("folded":true)", PlayerStatus::Fold, "Fold"},
        {"Playing", R"("allIn":true,"folded":true)", PlayerStatus::Fold, "Fold"},
        {"Waiting", R"("allIn":true,"folded":true)", PlayerStatus::Waiting, "Waiting"},
        {"playing", R"("talked":true)", PlayerStatus::Playing, "playing"},
        {"Nonsense", R"("talked":true)", PlayerStatus::None, "Nonsense"},
    };
    for (const Case& c : cases) {
        // Fresh seats for each case, because a seat that is already shown keeps its status when
        // another list arrives.
        Make();
        seats->OnPlayerInfoListReceived(List({Entry(
            "a", 2,
            QStringLiteral(R"("status":"%1",%2)").arg(QLatin1String(c.status), QLatin1String(c.flags)))}));
        // Server seat 2 seen by a watcher: (0 - 2) mod 9 = 7.
        const PokerPlayer& seat = Slot(7);
        EXPECT_TRUE(seat.shown()) << c.status << c.flags;
        EXPECT_EQ(seat.status(), c.seat) << c.status << c.flags;
        EXPECT_EQ(seat.playerInfo().status, QString::fromLatin1(c.text)) << c.status << c.flags;
    }
}

TEST_F(Seats, EverySeatShowsItsEntryAndLaterListsRefreshOnlyTheNumbers)
{
    // Player a has a long name, a negative stack and the idle flag; player b is the dealer and has
    // an uploaded picture. Between them they reach the special cases of filling a seat.
    seats->OnPlayerInfoListReceived(List(
        {Entry("a", 1, R"("username":"Bartholomew","chips":-5,"betAmount":20,"idealPlayer":true)"),
         Entry("b", 2, R"("profilePicUrl":"/uploads/b.png")")},
        QStringLiteral("R1"), QStringLiteral("b")));
    PokerPlayer& a = Slot(8);
    PokerPlayer& b = Slot(7);
    // Names are cut to eight characters and two dots. The stack of -5 is shown as zero, and the
    // idle flag dims the seat to 0.4.
    EXPECT_EQ(a.txtUsername(), QStringLiteral("Bartholo.."));
    EXPECT_EQ(a.BuyInAmount(), 0);
    EXPECT_EQ(a.txtChips(), QStringLiteral("0.00"));
    EXPECT_EQ(a.BetAmount(), 20);
    EXPECT_TRUE(a.betMarkerShown());
    EXPECT_EQ(a.opacity(), 0.4);
    EXPECT_EQ(a.avatar(), 3);
    EXPECT_FALSE(a.dealerShown());
    EXPECT_TRUE(b.dealerShown());
    EXPECT_TRUE(b.isDealer());
    EXPECT_EQ(b.avatar(), 0); // the default until the picture arrives
    ASSERT_EQ(calls.downloads.size(), 1u);
    // The path in the entry is relative and is completed with the server's base address.
    EXPECT_EQ(calls.downloads[0], QUrl("http://game.example:3000/uploads/b.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    // Delivers the picture by hand. An avatar of -1 then means that the seat shows its downloaded
    // picture and no numbered avatar.
    calls.pending[0](picture);
    EXPECT_EQ(b.avatar(), -1);
    EXPECT_EQ(b.picture().size(), QSize(4, 4));

    // The seat is already shown: status and picture stay, the numbers follow the server.
    seats->OnPlayerInfoListReceived(List(
        {Entry("a", 1, R"("chips":250,"betAmount":0,"status":"Fold","avatar":5)")}));
    // The second list says "Fold" and avatar 5, yet both keep their first values; only the stack
    // and the bet are taken over.
    EXPECT_EQ(a.status(), PlayerStatus::Playing);
    EXPECT_EQ(a.avatar(), 3);
    EXPECT_EQ(a.BuyInAmount(), 250);
    EXPECT_FALSE(a.betMarkerShown());
    EXPECT_EQ(a.opacity(), 0.4); // only the idle notice restores it
    EXPECT_TRUE(b.shown());      // players missing from a list stay until "PlayerLeft"
}

TEST_F(Seats, APictureThatArrivesAfterThePlayerLeftIsDropped)
{
    seats->OnPlayerInfoListReceived(List({Entry("b", 2, R"("profilePicUrl":"/p/b.png")"),
                                          Entry("x", 3, R"("profilePicUrl":"http://evil.example/x.png")")}));
    ASSERT_EQ(calls.downloads.size(), 1u); // another host is never asked
    seats->OnPlayerLeft(Packet(R"([{"playerId":"b"}])"));
    seats->OnPlayerInfoListReceived(List({Entry("c", 2, R"("avatar":7)")}));
    // Slot 7 now belongs to c, but it is the same PokerPlayer object that asked for b's picture.
    // The late callback must notice the change, or c would appear with b's face.
    calls.pending[0](QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(Slot(7).PlayerId(), QStringLiteral("c"));
    EXPECT_EQ(Slot(7).avatar(), 7);
}

TEST_F(Seats, TheOwnSeatAppearingClearsTheTableOnceAndSetsTheOwnControls)
{
    seats->OnPlayerInfoListReceived(List({Entry("a", 5)}));
    ASSERT_TRUE(Slot(4).shown());
    EXPECT_EQ(ShownButtons().size(), 8u);

    // The watcher becomes a player at server seat 3. The table was drawn around seat 0, so it has
    // to be cleared before the turn changes; otherwise a would remain in slot 4 as well as in its
    // new slot, (3 - 5) mod 9 = 7.
    seats->OnPlayerInfoListReceived(List(
        {Entry("a", 5), Entry("me", 3, R"("avatar":6,"idealPlayer":true,)"
                                       R"("waitForBigBlindData":{"waitForBigBlindCheckbox":true,)"
                                       R"("waitForBigBlindCheckboxValue":true})")}));
    EXPECT_EQ(calls.resetTable, 1);
    EXPECT_EQ(calls.destroyTransient, 1);
    EXPECT_EQ(calls.ownFound, 1);
    EXPECT_TRUE(state.Joined());
    EXPECT_EQ(SlotOf("me"), 0);
    EXPECT_EQ(SlotOf("a"), 7); // redrawn around the own seat
    EXPECT_FALSE(Slot(4).shown());
    EXPECT_EQ(Slot(0).defaultVideoPicture(), 6);
    EXPECT_EQ(calls.iAmBack, true);
    EXPECT_EQ(calls.hideTurnPanels, 1);
    EXPECT_EQ(calls.rebuy, true);
    EXPECT_EQ(calls.waitOffered, true);
    EXPECT_EQ(calls.waitValue, true);
    EXPECT_TRUE(ShownButtons().empty());

    // Already seated: the next list is applied without clearing the table.
    seats->OnPlayerInfoListReceived(List({Entry("a", 5), Entry("me", 3)}));
    // This entry has neither the idle flag nor the big-blind data. Missing keys count as "off", so
    // the controls are switched off again and do not keep their last state.
    EXPECT_EQ(calls.resetTable, 1);
    EXPECT_EQ(calls.destroyTransient, 1); // slot 0 already shows the own player
    EXPECT_EQ(calls.iAmBack, false);
    EXPECT_EQ(calls.waitOffered, false);
    EXPECT_EQ(calls.waitValue, std::nullopt);
}

TEST_F(Seats, ListsForOtherRoomsMalformedListsAndSeatsOffTheTableAreNotPlaced)
{
    seats->OnPlayerInfoListReceived(List({Entry("a", 1)}, QStringLiteral("R2")));
    EXPECT_EQ(seats->GetActivePlayerCount(), 0);
    seats->OnPlayerInfoListReceived(Packet(R"([{"playerInfo":"nope"}])"));
    EXPECT_EQ(seats->GetActivePlayerCount(), 0);

    // An empty room id is accepted as this table. Seats 12 and -1 are outside 0 to 8, so those
    // entries are skipped while a is still placed. The own player among the skipped ones does not
    // count as joined, and the turn stays at seat 0.
    seats->OnPlayerInfoListReceived(
        List({Entry("me", 12), Entry("a", 1), Entry("b", -1)}, QString()));
    EXPECT_EQ(seats->GetActivePlayerCount(), 1);
    EXPECT_EQ(seats->ownPlayerSeatIndex, 0);
    EXPECT_FALSE(state.Joined());
    EXPECT_EQ(SlotOf("a"), 8);
}

TEST_F(Seats, WithAnotherGameTypeSelectedALeavingPlayerReopensNoSeat)
{
    // The room record itself is still a cash room; only the player's selection differs.
    selected = GameType::sng;
    seats->OnPlayerInfoListReceived(List({Entry("a", 1)}));
    // The watcher's free-seat offer after the list still applies to a cash room.
    EXPECT_EQ(ShownButtons().size(), 8u);
    seats->OnPlayerLeft(Packet(R"([{"playerId":"a"}])"));
    EXPECT_FALSE(seats->Seats[8].shown); // only a cash selection reopens the seat
}

// --- A player leaving ---------------------------------------------------------------------------

TEST_F(Seats, PlayerLeftAppliesWithoutRoomIdAndIgnoresOtherRooms)
{
    seats->OnPlayerInfoListReceived(List({Entry("a", 1), Entry("b", 2)}));
    // A notice naming another room must not free the seat, even though a player with this id sits
    // here.
    seats->OnPlayerLeft(Packet(R"([{"playerId":"a","roomId":"R2"}])"));
    EXPECT_EQ(SlotOf("a"), 8);

    seats->OnPlayerLeft(Packet(R"([{"playerId":"a"}])"));
    EXPECT_EQ(SlotOf("a"), -1);
    EXPECT_FALSE(Slot(8).shown());
    EXPECT_EQ(Slot(8).status(), PlayerStatus::None);
    // The entry is emptied along with the view, so that no later lookup finds the player who left.
    EXPECT_TRUE(Slot(8).playerInfo().id.isEmpty());
    EXPECT_TRUE(seats->Seats[8].shown);

    seats->OnPlayerLeft(Packet(R"([{"playerId":"b","roomId":"R1"}])"));
    EXPECT_EQ(seats->GetActivePlayerCount(), 0);
    // Only the own player's leaving may touch the wallet or the own controls; two others have left
    // by now.
    EXPECT_EQ(calls.ownLeft, 0);
    EXPECT_EQ(calls.balanceAdded, 0);
}

TEST_F(Seats, TheOwnPlayerLeavingReturnsTheStackAndReopensTheFreeSeats)
{
    seats->OnPlayerInfoListReceived(List({Entry("me", 3, R"("chips":340.5)"), Entry("a", 4)}));
    // Put on the other player's seat, to show that the own player's leaving clears cards across
    // the table and not just in slot 0.
    Slot(8).HiddenCard(0).SetShown(true);
    ASSERT_TRUE(state.Joined());

    seats->OnPlayerLeft(Packet(R"([{"playerId":"me"}])"));
    EXPECT_EQ(calls.ownLeft, 1);
    EXPECT_EQ(calls.balanceAdded, 340.5);
    EXPECT_FALSE(state.Joined());
    EXPECT_FALSE(Slot(0).shown());
    EXPECT_FALSE(Slot(8).HiddenCard(0).shown());
    // Slot 8 is missing because a still sits there: server seat 4 around own seat 3 is (3 - 4) mod
    // 9 = 8.
    EXPECT_EQ(ShownButtons(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(calls.rebuy, false);
    EXPECT_EQ(calls.hideSitOut, 1);
    EXPECT_EQ(calls.waitOffered, false);

    // A repeated notice finds no seat: nothing is returned twice, the controls stay updated.
    seats->OnPlayerLeft(Packet(R"([{"playerId":"me"}])"));
    EXPECT_EQ(calls.balanceAdded, 340.5);
    EXPECT_EQ(calls.ownLeft, 1);
    EXPECT_EQ(calls.hideSitOut, 2);
    EXPECT_TRUE(Slot(8).shown());

    // Watching again, the table keeps its turn around the old own seat.
    seats->OnPlayerInfoListReceived(List({Entry("a", 4), Entry("b", 6)}));
    EXPECT_EQ(seats->ownPlayerSeatIndex, 3);
    EXPECT_EQ(SlotOf("b"), 6);
    EXPECT_EQ(seats->GetSeatIndexForPlayer(seats->SeatRequestedAt(2)), 2);
}

// --- One seat view -----------------------------------------------------------------------------

struct Seat : ::testing::Test {
    // The seat keeps its timers on this clock, so the clock is declared first and outlives it.
    Scheduler clock{Scheduler::Clock::Manual};
    PokerPlayer seat{clock};
};

TEST_F(Seat, AmountsShowTheChipFormatAndTheBetMarkerOnlyWhenPositive)
{
    struct Case {
        double bet;
        bool marker;
        const char* text;
    };
    // A negative bet keeps its sign in the text and merely hides the marker, unlike the stack
    // below, which is raised to zero.
    for (Case c : {Case{0, false, "0.00"}, {-3, false, "-3.00"}, {0.01, true, "0.01"}, {1234.5, true, "1,234.50"}}) {
        seat.SetBetAmount(c.bet);
        EXPECT_EQ(seat.betMarkerShown(), c.marker) << c.bet;
        EXPECT_EQ(seat.txtPotAmount(), QString::fromLatin1(c.text)) << c.bet;
    }
    seat.SetBuyInAmount(-5);
    EXPECT_EQ(seat.BuyInAmount(), 0);
    EXPECT_EQ(seat.txtChips(), QStringLiteral("0.00"));
    // NaN fails every ordinary comparison, so a plain "less than zero" test would let it through
    // to the display.
    seat.SetBuyInAmount(std::nan(""));
    EXPECT_EQ(seat.BuyInAmount(), 0);
}

TEST_F(Seat, TheActionLabelReplacesTheNameForItsDisplayTime)
{
    seat.Show();
    seat.PlayerActionAnimation(QStringLiteral("Raise"));
    EXPECT_TRUE(seat.actionShown());
    EXPECT_FALSE(seat.usernameShown());
    clock.Advance(1.0);
    // The first label would end by 1.6 seconds at the latest. At 2.0 the second must still be
    // visible, so a new action has to cancel or restart the running timer; at 2.6 its own time is
    // over.
    seat.PlayerActionAnimation(QStringLiteral("Call")); // a new action gets its full time
    clock.Advance(1.0);
    EXPECT_EQ(seat.txtAction(), QStringLiteral("Call"));
    EXPECT_TRUE(seat.actionShown());
    clock.Advance(0.6);
    EXPECT_FALSE(seat.actionShown());
    EXPECT_TRUE(seat.usernameShown());
}

TEST_F(Seat, TheRingFillsAsTheTurnRunsOutAndStopsWhenHidden)
{
    clock.SetFrameInterval(0.25);
    seat.Show();
    seat.OpenTimer();
    // The arguments are the seconds left and the full length of the turn. Two of four are gone, so
    // the ring starts at 0.5, reaches 0.75 after one second and is held at 1.0 after three, where
    // the plain quotient would be 1.25.
    seat.StartTimer(2, 4);
    clock.Advance(1.0);
    EXPECT_NEAR(seat.ringFill(), 0.75, 1e-9);
    clock.Advance(2.0);
    EXPECT_NEAR(seat.ringFill(), 1.0, 1e-9);
    // Stopping empties the ring and hides the timer, whereas CloseTimer leaves the fill where it
    // was.
    seat.StopTurnTimerAnimation();
    EXPECT_EQ(seat.ringFill(), 0);
    EXPECT_FALSE(seat.turnTimerShown());

    seat.StartTimer(1, 0); // no turn length: full at once, never a division by zero
    clock.Advance(0.25);
    EXPECT_EQ(seat.ringFill(), 1.0);
    seat.Hide();
    EXPECT_EQ(clock.PendingCount(&seat), 0);
}

// The ring is one animation of the view: the seat says when it starts (with where it is and the
// time it has left) and when it stops, and keeps nothing on the clock meanwhile, so neither a
// running turn nor an idle seat wakes the app or redraws the seat.
TEST_F(Seat, TheRingRunsWithoutTimersAndSignalsOnlyItsStartsAndStops)
{
    seat.Show();
    int ringChanges = 0;
    qm::test::NotifyLog seatChanges(seat);
    QObject::connect(&seat, &PokerPlayer::ringChanged, [&] { ++ringChanges; });
    seat.OpenTimer();
    // Fill = 1 - left / length = 1 - 12 / 15 = 0.2. Six seconds later nine of fifteen are gone,
    // which gives 0.6 without any signal in between.
    seat.StartTimer(12, 15); // three seconds of the turn are gone already
    EXPECT_TRUE(seat.ringRunning());
    EXPECT_EQ(ringChanges, 1);
    EXPECT_NEAR(seat.ringFillNow(), 0.2, 1e-9);
    EXPECT_NEAR(seat.ringSecondsLeftNow(), 12, 1e-9);
    EXPECT_EQ(clock.PendingCount(&seat), 0);
    const int serial = seat.ringSerial();

    // Discards what the start itself reported, so that the next Take covers only the six seconds
    // of running.
    seatChanges.Take();
    ringChanges = 0;
    clock.Advance(6.0);
    EXPECT_EQ(seatChanges.Take(), QStringList());
    EXPECT_EQ(ringChanges, 0);
    // A view that comes into sight now resumes the ring from here, for the time still left.
    EXPECT_NEAR(seat.ringFillNow(), 0.6, 1e-9);
    EXPECT_NEAR(seat.ringSecondsLeftNow(), 6, 1e-9);

    // Extra time: the turn renewed restarts the run from the fill it gives.
    seat.StartTimer(15, 30);
    // The serial goes up by one when a run begins, which lets a view tell a restart from the run
    // it is already drawing.
    EXPECT_EQ(seat.ringSerial(), serial + 1);
    EXPECT_NEAR(seat.ringFillNow(), 0.5, 1e-9);

    // The time is up: full, and nothing more to run.
    clock.Advance(20.0);
    EXPECT_EQ(seat.ringFill(), 1.0);
    EXPECT_EQ(seat.timer(), 0);
    EXPECT_EQ(clock.PendingCount(&seat), 0);

    // A turn cut short (the ring hidden) rests where it was.
    seat.StartTimer(10, 10);
    clock.Advance(4.0);
    ringChanges = 0;
    // Six seconds were unused, but a stopped ring reports none left; otherwise a view could take
    // it as still running.
    seat.CloseTimer();
    EXPECT_FALSE(seat.ringRunning());
    EXPECT_EQ(ringChanges, 1);
    EXPECT_NEAR(seat.ringFillNow(), 0.4, 1e-9);
    EXPECT_EQ(seat.ringSecondsLeftNow(), 0);
    clock.Advance(5.0);
    EXPECT_NEAR(seat.ringFill(), 0.4, 1e-9);

    // A turn event with no time left leaves a running ring where it is, stopped.
    seat.StartTimer(10, 10);
    clock.Advance(3.0);
    seat.StartTimer(0, 10);
    EXPECT_FALSE(seat.ringRunning());
    clock.Advance(1.0);
    EXPECT_NEAR(seat.ringFill(), 0.3, 1e-9);
    EXPECT_EQ(clock.PendingCount(&seat), 0);
}

TEST_F(Seat, ShownCardsRevealTwoOrFourAndCloseAfterTheirTime)
{
    seat.Show();
    seat.HiddenCard(0).SetShown(true);
    // Opening the cards turns off the face-down ones, and the second argument is how many seconds
    // they stay open.
    seat.OpenShowCards({QStringLiteral("AS"), QStringLiteral("KD")}, 2);
    EXPECT_FALSE(seat.HiddenCard(0).shown());
    EXPECT_TRUE(seat.ShowCard(1).shown());
    EXPECT_EQ(seat.ShowCard(1).currentCard(), QStringLiteral("KD"));
    EXPECT_FALSE(seat.ShowCard(2).shown());
    clock.Advance(2.1);
    EXPECT_FALSE(seat.ShowCard(0).shown());

    seat.OpenShowCards({QStringLiteral("AS"), QStringLiteral("KD"), QStringLiteral("2C"),
                        QStringLiteral("3H")},
                       1);
    EXPECT_TRUE(seat.ShowCard(3).shown());
    seat.OpenShowCards({QStringLiteral("AS")}, 1); // too short: nothing is read past its end
    // The four cards above were opened for one second. The short list in between must not leave
    // them open past that time.
    clock.Advance(1.1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(seat.ShowCard(i).shown()) << i;
}

TEST_F(Seat, CardsAreLaidOutForTheGameTypeAndTheProfileSide)
{
    struct Case {
        bool texas, left;
        int placed;
        QPointF card0, card1, hidden1;
    };
    // On the right side the two Texas cards swap heights and move 56.685 to the left; the Omaha
    // cards all move left by 80, from -20 to -100 and from 20 to -60. The hidden cards do not
    // depend on the side.
    const Case cases[] = {
        {true, true, 2, {0, 17.78}, {56.685, 4.61}, {18, 5}},
        {true, false, 2, {-56.685, 4.61}, {0, 17.78}, {18, 5}},
        {false, true, 4, {-20, 8}, {20, 8}, {-12, -10}},
        {false, false, 4, {-100, 8}, {-60, 8}, {-12, -10}},
    };
    for (const Case& c : cases) {
        // The same seat is shown again for each case, so a new Show has to replace the places laid
        // out by the one before.
        seat.isLeftProfilePanel = c.left;
        seat.Show(c.texas);
        EXPECT_EQ(seat.placedCards(), c.placed) << c.texas << c.left;
        EXPECT_EQ(seat.CardPosition(0), c.card0) << c.texas << c.left;
        EXPECT_EQ(seat.CardPosition(1), c.card1) << c.texas << c.left;
        EXPECT_EQ(seat.ShowCardPosition(1), c.card1) << c.texas << c.left;
        EXPECT_EQ(seat.HiddenCardPosition(1), c.hidden1) << c.texas << c.left;
    }
}

TEST_F(Seats, AnOmahaRoomSeatsPlayersWithFourCardPlaces)
{
    EditRoom([](RoomsListing::Room& r) { r.pokerGameType = QStringLiteral("omaha"); });
    seats->OnPlayerInfoListReceived(List({Entry("a", 1)}));
    EXPECT_EQ(Slot(8).placedCards(), 4);
    EditRoom([](RoomsListing::Room& r) { r.pokerGameType = QStringLiteral("texas"); });
    // A new player is needed to see the change of game: places are laid out when a player is
    // seated, and b takes the empty slot 7.
    seats->OnPlayerInfoListReceived(List({Entry("b", 2)}));
    EXPECT_EQ(Slot(7).placedCards(), 2);
}

TEST_F(Seat, PlayerCardsGiveThisSeatItsCardsAndEveryShownSeatTheBlinds)
{
    TableState table;
    RoomsListing::Room room;
    room.roomId = QStringLiteral("R1");
    table.SetRoom(room);
    seat.Show();
    seat.SetPlayerId(QStringLiteral("p1"));
    const char* other = R"([{"roomId":"R1","smallBlindChips":5,"bigBlindChips":10,)"
                        R"("players":[{"playerId":"p2","cards":["AS","KD"],"chips":90}]}])";
    // The packet is for another player, but its blinds belong to the whole table, so the room
    // takes them while this seat keeps its status and stays without cards.
    seat.OnPlayerCardsReceived(Packet(other), table);
    EXPECT_EQ(table.room().bigBlind, 10);
    EXPECT_EQ(seat.status(), PlayerStatus::None);
    EXPECT_TRUE(seat.cards().isEmpty());

    seat.OnPlayerCardsReceived(
        Packet(R"([{"roomId":"R2","smallBlindChips":50,"bigBlindChips":100,"players":[]}])"), table);
    EXPECT_EQ(table.room().bigBlind, 10);

    // No room id counts as this table. The packet names this seat, so it takes the cards, is set
    // to Playing and has its stack of -1 raised to zero.
    seat.OnPlayerCardsReceived(Packet(R"([{"smallBlindChips":1,"bigBlindChips":2,)"
                                      R"("players":[{"playerId":"p1","cards":["2C","3H"],"chips":-1}]}])"),
                               table);
    EXPECT_EQ(table.room().smallBlind, 1);
    EXPECT_EQ(seat.cards(), (QStringList{QStringLiteral("2C"), QStringLiteral("3H")}));
    EXPECT_EQ(seat.playerInfo().status, QStringLiteral("Playing"));
    EXPECT_EQ(seat.status(), PlayerStatus::Playing);
    EXPECT_EQ(seat.BuyInAmount(), 0);
}

TEST_F(Seat, HandEventsActOnlyForThisTableAndOnlyWhileShown)
{
    RoomsListing::Room room;
    room.roomId = QStringLiteral("R1");
    std::vector<double> flights;
    // Stands in for the view: it takes the bet away when the chips fly to the pot. That is why a
    // second round-complete finds no bet and sends nothing.
    QObject::connect(&seat, &PokerPlayer::betGoesToPot, [&](double pot) {
        flights.push_back(pot);
        seat.SetBetAmount(0);
    });
    // Brings the seat into the middle of a hand with bet, timer, open card and winner animation.
    // It is repeated before each event because the one before has already cleared some of these.
    const auto prime = [&] {
        seat.Show();
        seat.SetBetAmount(20);
        seat.OpenTimer();
        seat.Card(0).DisplayCardWithoutAnimation(QStringLiteral("AS"));
        seat.Card(0).SetShown(true);
        seat.IsAnimationOn(true);
    };
    struct Case {
        const char* room;
        bool applies;
    };
    // The three cases are this room, no room id and another room. Each text ends with a comma
    // because it is put in front of another key, and that is why the plain packet below needs a
    // filler key.
    for (Case c : {Case{R"("roomId":"R1",)", true}, {"", true}, {R"("roomId":"R2",)", false}}) {
        const QString pot = QStringLiteral(R"([{%1"PlayerSidePot":{"mainPot":70}}])").arg(c.room);
        const QString plain = QStringLiteral(R"([{%1"x":0}])").arg(c.room);
        const auto packet = [](const QString& t) { return QJsonDocument::fromJson(t.toUtf8()).array(); };
        flights.clear();
        prime();
        seat.OnRoundCompleteReceived(packet(pot), room);
        // The signal carries the main pot of 70 from the packet, not the seat's bet of 20.
        EXPECT_EQ(flights, c.applies ? std::vector<double>{70} : std::vector<double>{}) << c.room;
        EXPECT_EQ(seat.turnTimerShown(), !c.applies) << c.room;
        seat.OnRoundCompleteReceived(packet(pot), room); // no bet left: no second flight
        EXPECT_EQ(flights.size(), c.applies ? 1u : 0u) << c.room;

        prime();
        seat.OnGameFinishedReceived(packet(plain), room);
        EXPECT_EQ(seat.turnTimerShown(), !c.applies) << c.room;

        prime();
        seat.OnResetGameReceived(packet(plain), room);
        EXPECT_EQ(seat.betMarkerShown(), !c.applies) << c.room;
        EXPECT_EQ(seat.Card(0).shown(), !c.applies) << c.room;
        // The clock does not move in this test, so the animation cannot have ended by itself; the
        // reset must have stopped it.
        EXPECT_EQ(seat.winnerOn(), !c.applies) << c.room;

        prime();
        seat.OnGameStartedReceived(packet(plain), room);
        // A new hand turns the cards to their backs but leaves them visible; with another room's
        // packet the ace stays face up.
        EXPECT_EQ(seat.Card(0).card().isBack(), c.applies) << c.room;
        EXPECT_TRUE(seat.Card(0).shown()) << c.room;
    }

    // Hiding leaves the bet marker set, so it can serve as proof: had the round event been
    // followed, the handler above would have cleared the bet.
    prime();
    seat.Hide();
    seat.OnGameFinishedReceived(Packet(R"([{"roomId":"R1"}])"), room);
    seat.OnRoundCompleteReceived(Packet(R"([{"roomId":"R1"}])"), room);
    EXPECT_TRUE(seat.betMarkerShown()); // a hidden seat follows no event
}

TEST_F(Seat, ShowingResetsWhatTheLastPlayerLeft)
{
    seat.Show();
    seat.SetOpacity(0.4);
    seat.SetStatus(PlayerStatus::Allin);
    seat.SetBetAmount(50);
    seat.SetDealer(true);
    seat.SetDealerShown(true);
    seat.Card(0).SetShown(true);
    seat.IsAnimationOn(true);
    seat.Hide();
    // Show does the cleaning, since Hide leaves values such as the bet behind. Without it the next
    // player in this slot would inherit the dimming, the dealer mark and the cards.
    seat.Show();
    EXPECT_EQ(seat.opacity(), 1.0);
    EXPECT_EQ(seat.status(), PlayerStatus::None);
    EXPECT_FALSE(seat.betMarkerShown());
    EXPECT_FALSE(seat.isDealer());
    EXPECT_FALSE(seat.dealerShown());
    EXPECT_FALSE(seat.Card(0).shown());
    EXPECT_FALSE(seat.winnerOn());

    // Left alone, the winner animation ends by itself within 2.1 seconds.
    seat.IsAnimationOn(true);
    clock.Advance(2.1);
    EXPECT_FALSE(seat.winnerOn());
}

} // namespace
