// The table screen: handing a room over, showing and hiding, the event gate and its room
// checks, the room snapshot and leaving. Pushed events are fed as the server sends them, with
// the manual clock; one fixture runs the listeners on a real socket.io connection.
#include "table/game_panel.h"

#include "core/constants.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "shell/ui_manager.h"
#include "support/scripted_server.h"
#include "support/recording_channel.h"
#include "support/table_world.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Parses the JSON text of one event or acknowledgement into its argument array. Text that does not
// parse fails the running test and yields an empty array, as does a document whose top level is
// not an array, so the argument list must be written in square brackets.
QJsonArray Packet(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.array();
}

// Builds one element of a playerInfo list. seat is the server's seat number, not the slot the view
// is drawn at, and the id also forms the username, so "b1" becomes "user_b1".
QString Entry(const QString& id, int seat, double chips = 100, const QString& status = QStringLiteral("Playing"))
{
    return QStringLiteral(R"({"id":"%1","seatIndex":%2,"username":"user_%1","chips":%3,"betAmount":0,"status":"%4","avatar":2})")
        .arg(id)
        .arg(seat)
        .arg(chips)
        .arg(status);
}

// Wraps the entries into the single record of a playerInfoList event. The two values go in with
// one arg call, so a percent sign inside an entry is not taken for a placeholder. No dealer is
// named; a test that needs one writes the record itself.
QJsonArray List(const QStringList& entries, const QString& roomId = QStringLiteral("R1"))
{
    return Packet(QStringLiteral(R"([{"playerInfo":[%1],"roomId":"%2","dealerPlayerId":""}])")
                      .arg(entries.join(QLatin1Char(',')), roomId));
}

// A nine-seat cash room with blinds of 1 and 2 that the tests adjust where they need to. The
// namespace has to stay the one the socket fixture pushes on.
RoomsListing::Room Room(const QString& id = QStringLiteral("R1"), const QString& format = QStringLiteral("cash"))
{
    RoomsListing::Room r;
    r.roomId = id;
    r.roomName = QStringLiteral("Table ") + id;
    r.namespaceString = QStringLiteral("table_1");
    r.pokerGameFormat = format;
    r.pokerGameType = QStringLiteral("texas");
    r.maxPlayers = 9;
    r.minBuyIn = 100;
    r.maxBuyIn = 1000;
    r.smallBlind = 1;
    r.bigBlind = 2;
    return r;
}

// What the table screen told the rest of the app, in order, with the lobby and the game
// selection screens as two more entries: "lobby" when the lobby shows, "close-selection" when
// the game selection hides.
struct Told : qm::test::TableOutside {
    // Adds the two screens' changes to the same call list the table's fakes write to, so a test
    // can check their order against the other calls. Each lambda filters on the new state, because
    // shownChanged fires for showing as well as hiding.
    void Watch(Screen& lobby, Screen& selection)
    {
        QObject::connect(&lobby, &Screen::shownChanged, [this, &lobby] {
            if (lobby.shown())
                (*this)(QStringLiteral("lobby"));
        });
        QObject::connect(&selection, &Screen::shownChanged, [this, &selection] {
            if (!selection.shown())
                (*this)(QStringLiteral("close-selection"));
        });
        // The selection starts shown so that the table has something to close. Showing it records
        // nothing, since its lambda only notes a hide.
        selection.Show();
    }
};

// Runs the panel without a network: requests land in the recording channel, answers are given by
// calling a recorded request's ack, and server events go in through Dispatch. Time moves only when
// a test advances the clock.
class TableScreen : public ::testing::Test, protected qm::test::OfflineTable {
protected:
    Told told;
    Screen selectionScreen{clock};
    std::unique_ptr<GamePanel> panel;

    void SetUp() override
    {
        ui.SocketGameManager = &requests;
        panel = std::make_unique<GamePanel>(ui, connection, requests, state, told.wallet, told.row, told.turn,
                                            told.pictures, told.video);
        ui.SetScreens(nullptr, &selectionScreen, &lobbyScreen, panel.get());
        told.Watch(lobbyScreen, selectionScreen);
    }
    void TearDown() override
    {
        // The panel is destroyed while the objects it was built with are still alive.
        panel.reset();
    }

    // Brings a room to the point where the server would answer. The wait has run out on return, so
    // one SubscribeRoom is already recorded, and later counts have to include it unless the
    // channel is cleared.
    void Open(const RoomsListing::Room& room = Room())
    {
        panel->SetRoomDataAndPlay(room);
        panel->Show();
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
    }
    // Counts what was sent since the channel was last cleared, not since the room was opened.
    int SentCount(const char* event) const { return channel.Count(QLatin1String(event)); }
    // The newest recorded request of that name. Tests read its arguments or call its ack to play
    // the server's answer.
    const Emitted* Last(const char* event) const { return channel.Last(QLatin1String(event)); }
    UtilityMessagePanel& dialog() { return *ui.messagePanel(); }
    bool loaderShown() { return ui.loader()->visible(); }
};

TEST_F(TableScreen, HandingARoomOverCopiesItSelectsTheGameTypeAndAddsTheMiniTableOnce)
{
    // A format the panel does not know, here "other", is expected to fall back to cash.
    const struct {
        const char* format;
        GameType type;
    } formats[] = {{"tournament", GameType::Touranment}, {"sng", GameType::sng}, {"cash", GameType::cash}, {"other", GameType::cash}};
    for (const auto& f : formats) {
        RoomsListing::Room room = Room(QStringLiteral("R1"), QLatin1String(f.format));
        panel->SetRoomDataAndPlay(room);
        EXPECT_EQ(ui.gameType, f.type) << f.format;
        EXPECT_EQ(ui.selectedGameType, f.type) << f.format;
    }
    // Added once: the first hand-over listed the room.
    EXPECT_EQ(told.calls.count(QStringLiteral("add R1")), 1);
    // These are the first two hand-overs of R1. The first adds the tile without highlighting it;
    // the second finds it already listed and highlights it instead.
    EXPECT_EQ(told.calls.mid(0, 4),
              (QStringList{"deselect", "add R1", "deselect", "highlight R1"}));
    EXPECT_EQ(state.TableId(), QStringLiteral("R1"));

    RoomsListing::Room caller = Room(QStringLiteral("R2"));
    panel->SetRoomDataAndPlay(caller);
    caller.smallBlind = 50;
    EXPECT_EQ(panel->currentRoomData().smallBlind, 1); // the screen keeps its own copy

    // Without the multi-table right no tile is added.
    ui.IsMultipleTableAllowed = false;
    // The list is cleared so that the comparison covers the R3 hand-over alone.
    told.calls.clear();
    panel->SetRoomDataAndPlay(Room(QStringLiteral("R3")));
    EXPECT_EQ(told.calls, (QStringList{"deselect", "highlight R3"}));
}

TEST_F(TableScreen, ShowingResetsTheTableAndSubscribesAfterAQuarterSecond)
{
    // The loader is put up first so that its absence after Show proves the panel took it down.
    ui.DisplayLoader(QString());
    panel->SetRoomDataAndPlay(Room());
    panel->Show();
    EXPECT_FALSE(loaderShown());
    EXPECT_TRUE(told.calls.contains(QStringLiteral("close-selection")));
    // Only the tail is compared, because other calls come before it. The position is reset before
    // the add-table button appears.
    EXPECT_EQ(told.calls.mid(told.calls.size() - 2), (QStringList{"position 0", "add-button"}));
    EXPECT_TRUE(panel->minimiseShown());
    for (int k = 0; k < panel->seatCount(); ++k) // SeatsByOrder[k] asks for server seat k
        EXPECT_EQ(panel->seats()->SeatRequestedAt(panel->seats()->SeatsByOrder[size_t(k)]), k);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(panel->tableCard(i)->shown());

    // 0.2 s is just short of the wait and the following 0.05 s brings the total to 0.25 s, so the
    // pair of checks pins the delay from both sides.
    clock.Advance(0.2);
    EXPECT_EQ(SentCount("SubscribeRoom"), 0);
    clock.Advance(0.05);
    ASSERT_EQ(SentCount("SubscribeRoom"), 1);
    EXPECT_TRUE(Last("SubscribeRoom")->args.contains(R"("roomId":"R1")")) << Last("SubscribeRoom")->args.toStdString();

    // Hidden before the wait is over: nothing is sent.
    panel->Hide();
    panel->Show();
    // Cleared after the second Show, so that the hide-add-button entry checked below can only come
    // from the last Hide and not from the earlier one.
    told.calls.clear();
    panel->Hide();
    // A full second is well past the wait. The count stays at the one request from the first
    // showing, so a hide has to cancel the pending subscription.
    clock.Advance(1);
    EXPECT_EQ(SentCount("SubscribeRoom"), 1);
    // The add-table button goes with the screen (a reset from the table would leave it on the
    // login screen, where it does nothing).
    EXPECT_TRUE(told.calls.contains(QStringLiteral("hide-add-button"))) << told.calls.join(u' ').toStdString();
}

TEST_F(TableScreen, SnapshotFillsTheTableAndShowsDealtCardsAtOnce)
{
    Open();
    ui.DisplayLoader(QString());
    // A complete snapshot as sent to someone arriving in the middle of a hand: names, blinds,
    // pots, default buttons and three cards already on the table.
    panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
        "roomId":"R1","gameId":"G7","tableNumber":"Table 12","previousGameNumber":"#41",
        "previousGameId":"G6","oldPlayerBuyIn":250,"smallBlindChips":5,"bigBlindChips":10,
        "tournamentTableWaitMessage":"","defaultButtons":{"isFold":true},
        "gameHistory":{"cards":["AS","KD","2C"],"totalTablePotAmount":42.5,
                       "PlayerSidePot":{"mainPot":42.5,"sidePot":[]}}}])")));
    EXPECT_FALSE(loaderShown());
    // The room was handed over with blinds of 1 and 2, so 5 and 10 show that the snapshot
    // overwrites the panel's copy of the room.
    EXPECT_EQ(panel->currentRoomData().smallBlind, 5);
    EXPECT_EQ(panel->currentRoomData().bigBlind, 10);
    EXPECT_EQ(panel->state().GameId(), QStringLiteral("G7"));
    EXPECT_EQ(panel->gameName(), QStringLiteral("Table 12"));
    EXPECT_TRUE(panel->gameNameShown());
    EXPECT_EQ(state.TableNumber(), QStringLiteral("Table 12"));
    EXPECT_EQ(panel->previousGameNumber(), QStringLiteral("#41"));
    EXPECT_EQ(panel->state().PreviousGameId(), QStringLiteral("G6"));
    EXPECT_EQ(panel->state().OldPlayerBuyIn(), 250);
    EXPECT_EQ(panel->state().TotalPot(), 42.5);
    EXPECT_EQ(panel->state().Pots().mainPot, 42.5);
    // defaultButtons names only isFold, so the check button missing from it is reported as 0.
    EXPECT_TRUE(told.calls.contains(QStringLiteral("prebet fold=1 check=0")));
    const char* flop[] = {"AS", "KD", "2C"};
    // The cards fill the table from the first place in the order of the list, and have to be open
    // at once without the clock moving.
    for (int i = 0; i < 3; ++i) {
        PokerCard& card = *panel->tableCard(i);
        EXPECT_TRUE(card.shown()) << i;
        EXPECT_TRUE(card.isOpened()) << i;
        EXPECT_FALSE(card.flipping()) << i; // no dealing animation
        EXPECT_EQ(card.currentCard(), QLatin1String(flop[i]));
    }
    // With three cards in the history the fourth place stays empty.
    EXPECT_FALSE(panel->tableCard(3)->shown());
    // Still the one request from Open: a plain snapshot must not trigger a new subscription.
    EXPECT_EQ(SentCount("SubscribeRoom"), 1);
}

TEST_F(TableScreen, SnapshotForAnotherRoomOrMalformedOnlyHidesTheLoader)
{
    Open();
    // In turn: a valid snapshot for a different room, one for this room whose tableNumber is a
    // number instead of text, and an event without any record. None of them may change the table,
    // yet each has to end the loader, or the player would be left waiting behind it.
    for (const char* json : {R"([{"roomId":"R2","tableNumber":"Other","gameHistory":{"cards":["AS"]}}])",
                             R"([{"roomId":"R1","tableNumber":7}])", R"([])"}) {
        // Put up again on every pass, since the previous snapshot has taken it down.
        ui.DisplayLoader(QString());
        panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QLatin1String(json)));
        EXPECT_FALSE(loaderShown()) << json;
        EXPECT_EQ(panel->gameName(), QString()) << json;
        EXPECT_FALSE(panel->tableCard(0)->shown()) << json;
    }
}

TEST_F(TableScreen, SnapshotWithAChangedRoomIdRenamesTheTileAndSubscribesAgain)
{
    Open();
    told.calls.clear();
    panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{"roomId":"R1","roomIdChanged":true}])")));
    // One request from Open and one caused by the snapshot. The clock is not moved in between, so
    // the second one goes out without the quarter-second wait.
    EXPECT_EQ(SentCount("SubscribeRoom"), 2);
    EXPECT_TRUE(told.calls.contains(QStringLiteral("replace R1 R1")));
    EXPECT_TRUE(told.calls.contains(QStringLiteral("resubscribe R1")));
}

TEST_F(TableScreen, EveryEventPassesItsRoomCheckBeforeItsHandler)
{
    Open();
    // One row per event, with the expected result for four kinds of record: this room's id,
    // another room's id, an empty id, and no roomId at all. Empty and absent are separate because
    // the checks differ: GameStarted accepts a record without an id but refuses an empty one.
    struct Case {
        const char* event;
        bool own, other, empty, absent;
    } cases[] = {
        {"PlayerAction", true, false, true, true}, // same room or empty
        {"RevertPoint", true, false, true, true},
        {"RoundComplete", true, false, false, false}, // same room
        {"GameStarted", true, false, false, true},    // same room if present
        {"Chat", true, false, false, false},          // and the shown table's id
        {"TableCards", true, true, true, true},       // no check
        {"NewRoundStarted", true, true, true, true},
    };
    for (const Case& c : cases) {
        state.SetTableId(QStringLiteral("R1")); // hiding clears it
        int calls = 0;
        // The test's own handler takes the event's place, so only the gate in front of it is
        // measured. It holds this pass's counter by reference, which is why the event is
        // dispatched only within the same pass.
        panel->SetEventHandler(QLatin1String(c.event), [&](const QJsonArray&) { ++calls; });
        const struct {
            const char* json;
            bool expected;
        } records[] = {{R"([{"roomId":"R1"}])", c.own},
                       {R"([{"roomId":"R2"}])", c.other},
                       {R"([{"roomId":""}])", c.empty},
                       {R"([{"playerId":"x"}])", c.absent}};
        for (const auto& r : records) {
            calls = 0;
            panel->Dispatch(QLatin1String(c.event), Packet(QLatin1String(r.json)));
            EXPECT_EQ(calls, r.expected ? 1 : 0) << c.event << " " << r.json;
        }
        // A room id that is not text is never this room's.
        if (c.own != c.other) {
            calls = 0;
            panel->Dispatch(QLatin1String(c.event), Packet(QStringLiteral(R"([{"roomId":7}])")));
            EXPECT_EQ(calls, 0) << c.event;
        }
        // Nothing at all while the screen is hidden.
        panel->Hide();
        // The record carries the right room id, so only the hidden state can be what stops it.
        calls = 0;
        panel->Dispatch(QLatin1String(c.event), Packet(QStringLiteral(R"([{"roomId":"R1"}])")));
        EXPECT_EQ(calls, 0) << c.event;
        // Shown again so that the next event starts from an open gate; the table id cleared by the
        // hide is put back at the top of the loop.
        panel->Show();
    }
}

TEST_F(TableScreen, HidingWhileSeatedGivesTheStackBackAndClearsTheTableIds)
{
    Open();
    // The player "me" makes the panel joined, with a stack of 640 that has to return to the wallet
    // on hiding.
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({Entry(QStringLiteral("me"), 3, 640), Entry(QStringLiteral("b1"), 5)}));
    ASSERT_TRUE(panel->hasJoin());
    PokerPlayer* own = panel->seats()->GetOwnPlayer();
    ASSERT_NE(own, nullptr);
    // Server seat 3 is drawn at slot 0: once seated, the player's own seat is turned to the bottom
    // of the table.
    EXPECT_EQ(panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("me")), 0);
    // Set by hand so that the later empty value proves the hide cleared it.
    state.SetGameId(QStringLiteral("G1"));

    panel->Hide();
    // The wallet's 5000 plus the stack of 640.
    EXPECT_EQ(told.wallet.balance, 5640);
    EXPECT_EQ(own->BuyInAmount(), 0);
    EXPECT_EQ(state.TableId(), QString());
    EXPECT_EQ(state.GameId(), QString());
    EXPECT_TRUE(told.calls.contains(QStringLiteral("leave-video")));
    for (int slot = 0; slot < panel->seatCount(); ++slot)
        EXPECT_FALSE(panel->seats()->seatButtonShown(slot));

    // Hiding again gives nothing more back.
    panel->Show();
    // The own stack is already 0 and the seat is gone, so a second hide must not credit the 640
    // again.
    panel->Hide();
    EXPECT_EQ(told.wallet.balance, 5640);
}

TEST_F(TableScreen, LeavingAsksFirstThenLeavesOrUnsubscribesAndReturnsToTheLobby)
{
    // The same flow for a seated player and for a watcher; they differ only in the request that is
    // sent.
    for (const bool seated : {true, false}) {
        // Cleared on each pass because the counts below expect exactly one request of the right
        // kind and none of the other.
        channel.sent.clear();
        told.calls.clear();
        lobbyScreen.Hide(); // the lobby hides itself when it opens a table
        Open();
        if (seated)
            panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 2)}));
        ASSERT_EQ(panel->hasJoin(), seated);

        panel->LobbyButtonTap();
        ASSERT_TRUE(dialog().visible());
        EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Are you sure you want to leave Game? "));
        // Until this confirmation the dialog is all that has happened; it starts the loader,
        // removes the tile and sends the request.
        dialog().OnAffirmativeButtonTap();
        EXPECT_TRUE(loaderShown());
        // The tile goes on confirmation, before the server has answered.
        EXPECT_TRUE(told.calls.contains(QStringLiteral("remove R1")));
        const char* request = seated ? "LeaveRoom" : "UnSubscribeRoom";
        ASSERT_EQ(SentCount(request), 1) << request;
        EXPECT_EQ(SentCount(seated ? "UnSubscribeRoom" : "LeaveRoom"), 0);

        // A refusal keeps the player at the table with the server's message.
        Last(request)->ack(Packet(QStringLiteral(R"([{"status":"failed","message":"Finish the hand first."}])")));
        EXPECT_FALSE(loaderShown());
        EXPECT_TRUE(panel->shown());
        EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Finish the hand first."));

        // The recorded request is answered a second time, now with success, which saves going
        // through the dialog again.
        Last(request)->ack(Packet(QStringLiteral(R"([{"status":"success","message":""}])")));
        // The loader stays up on success, unlike after a refusal, to cover the time until the
        // lobby appears.
        EXPECT_TRUE(loaderShown());
        EXPECT_TRUE(panel->shown()); // the return waits for the next frame
        clock.Advance(clock.FrameInterval());
        EXPECT_FALSE(panel->shown());
        EXPECT_FALSE(panel->hasJoin());
        // The lobby entry comes last, so everything else the table reports has happened before the
        // lobby shows.
        EXPECT_EQ(told.calls.last(), QStringLiteral("lobby"));
    }
}

TEST_F(TableScreen, UnsubscribeDuringATournamentSwitchKeepsTheScreen)
{
    Open(Room(QStringLiteral("R1"), QStringLiteral("tournament")));
    // With the flag set, a successful unsubscribe belongs to the move between tournament tables
    // and must not send the player to the lobby.
    panel->Switchingtable = true;
    // Called directly, which skips the confirmation dialog. Nobody is seated, so the request is
    // UnSubscribeRoom.
    panel->OnLobbyDone();
    Last("UnSubscribeRoom")->ack(Packet(QStringLiteral(R"([{"status":"success"}])")));
    // Far longer than the single frame a return to the lobby would take, so a return still pending
    // would have happened by now.
    clock.Advance(1);
    EXPECT_TRUE(panel->shown());
    EXPECT_FALSE(panel->Switchingtable);
}

TEST_F(TableScreen, BackButtonKeepsTheSeatAndReturnsToTheLobby)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 4, 300)}));
    told.calls.clear();
    panel->BackButtonTap();
    clock.Advance(clock.FrameInterval());
    EXPECT_FALSE(panel->shown());
    // Neither request may be sent, because for the server the player stays seated.
    EXPECT_EQ(SentCount("LeaveRoom") + SentCount("UnSubscribeRoom"), 0);
    EXPECT_EQ(told.calls.first(), QStringLiteral("deselect"));
    EXPECT_EQ(told.calls.last(), QStringLiteral("lobby"));
    EXPECT_EQ(told.wallet.balance, 5300); // shown in the lobby while the stack stays at the table
}

TEST_F(TableScreen, ReconnectEmptiesTheSeatsButKeepsTheTable)
{
    Open();
    panel->Dispatch(QStringLiteral("OnSubscribeRoom"),
                    Packet(QStringLiteral(R"([{"roomId":"R1","gameId":"G2","gameHistory":{"cards":["AS","KD","2C"]}}])")));
    // Fills the own seat and another one, so the reset has both kinds to empty.
    panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 1), Entry(QStringLiteral("b1"), 2)}));
    panel->reconnectResetData();
    for (auto& seat : panel->seats()->GamePlayers) {
        EXPECT_FALSE(seat->shown());
        EXPECT_EQ(seat->PlayerId(), QString());
        EXPECT_EQ(seat->txtUsername(), QString());
    }
    // Joined state, game id, table cards and room all survive, since a reconnect resumes the same
    // table and only the seats wait for a fresh player list.
    EXPECT_TRUE(panel->hasJoin());
    EXPECT_EQ(panel->state().GameId(), QStringLiteral("G2"));
    EXPECT_TRUE(panel->tableCard(2)->shown());
    EXPECT_EQ(panel->currentRoomData().roomId, QStringLiteral("R1"));
}

// A player at two tables: whichever way the first table goes off screen, the next room shown
// starts empty and draws exactly its own players on exactly its own number of seats.
TEST_F(TableScreen, NothingOfOneRoomIsDrawnOnTheNext)
{
    // Each entry takes the first table away in a different manner. The last does nothing on
    // purpose: the next room is handed over while the panel is still showing the first one.
    const struct {
        const char* path;
        std::function<void()> away;
    } paths[] = {
        {"back to the lobby", [this] {
             panel->BackButtonTap();
             clock.Advance(clock.FrameInterval());
         }},
        {"left the table", [this] {
             panel->OnLobbyDone();
             // The player is seated here, so leaving sends LeaveRoom, and the return to the lobby
             // then takes one more frame.
             Last("LeaveRoom")->ack(Packet(QStringLiteral(R"([{"status":"success"}])")));
             clock.Advance(clock.FrameInterval());
         }},
        {"logged out", [this] { ui.Reset(); }},
        {"switched while shown", [] {}},
    };
    for (const auto& p : paths) {
        RoomsListing::Room ring = Room(QStringLiteral("R1"));
        Open(ring);
        panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{
            "roomId":"R1","gameId":"G1","tableNumber":"1-7","previousGameNumber":"1-6",
            "gameHistory":{"cards":["AS","KD","2C"],"totalTablePotAmount":30,
                           "PlayerSidePot":{"mainPot":30,"sidePot":[]}}}])")));
        // Three players and a dealer, so that names, chips, the dealer mark and the joined state
        // could all be carried over if something were not cleared.
        panel->Dispatch(QStringLiteral("playerInfoList"),
                        Packet(QStringLiteral(R"([{"roomId":"R1","dealerPlayerId":"b1","playerInfo":[%1,%2,%3]}])")
                                   .arg(Entry(QStringLiteral("me"), 2, 80), Entry(QStringLiteral("b1"), 4),
                                        Entry(QStringLiteral("b2"), 7))));
        // Makes sure the first room was really drawn; otherwise the emptiness checks below would
        // pass without proving anything.
        ASSERT_EQ(panel->seats()->GetActivePlayerCount(), 3) << p.path;
        ASSERT_TRUE(panel->hasJoin());
        p.away();

        RoomsListing::Room headsUp = Room(QStringLiteral("R2"));
        // Going from nine seats to two also shows whether surplus seats of the larger table stay
        // behind.
        headsUp.maxPlayers = 2;
        headsUp.namespaceString = QStringLiteral("table_2");
        panel->SetRoomDataAndPlay(headsUp);
        panel->Show();
        TableSeats& seats = *panel->seats();
        EXPECT_EQ(panel->seatCount(), 2) << p.path;
        EXPECT_EQ(seats.GetActivePlayerCount(), 0) << p.path;
        // Goes through the seat views themselves rather than the active count, since a leftover
        // name or mark could sit on a view that no longer counts as a player.
        for (const auto& view : seats.GamePlayers) {
            EXPECT_EQ(view->PlayerId(), QString()) << p.path;
            EXPECT_FALSE(view->dealerShown()) << p.path;
            EXPECT_EQ(view->txtChips(), QString()) << p.path;
        }
        EXPECT_FALSE(panel->hasJoin()) << p.path;
        EXPECT_FALSE(panel->tableCard(0)->shown()) << p.path;
        EXPECT_EQ(panel->state().TotalPot(), 0) << p.path;
        EXPECT_EQ(panel->state().Pots().mainPot, 0) << p.path;
        EXPECT_EQ(panel->gameName(), QString()) << p.path;
        EXPECT_EQ(panel->previousGameNumber(), QString()) << p.path;
        EXPECT_EQ(panel->state().GameId(), QString()) << p.path;

        // The heads-up table's own list: one player, a free seat for the watcher, and a tap on it
        // is not refused as a full table.
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
        // Player h1 takes server seat 0, which leaves server seat 1 free, drawn at slot 1.
        panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("h1"), 0)}, QStringLiteral("R2")));
        EXPECT_EQ(seats.GetActivePlayerCount(), 1) << p.path;
        EXPECT_TRUE(seats.seatButtonShown(1)) << p.path;
        // Closes a message that may still be open, so that the visibility check after the tap
        // speaks for the tap alone.
        dialog().OnOkButtonTap();
        seats.OnSeatButtonTap(1);
        EXPECT_FALSE(dialog().visible()) << p.path << ": " << dialog().txtTitle().toStdString();
        // The accepted tap asks the server for the buy-in limits.
        ASSERT_NE(Last("GetBuyinsAndPlayerchips"), nullptr) << p.path;

        panel->Hide();
        // The channel is emptied between paths, or the buy-in request of an earlier path would
        // satisfy the check in the next one.
        channel.sent.clear();
        told.row.playing.clear();
    }
}

TEST_F(TableScreen, ATableIsDrawnWithItsOwnNumberOfSeats)
{
    const struct {
        // Sizes the layout can draw are taken as they are; 0 and 12 both end up as nine seats.
        int maxPlayers, drawn;
    } sizes[] = {{2, 2}, {6, 6}, {9, 9}, {0, 9}, {12, 9}};
    for (const auto& s : sizes) {
        RoomsListing::Room room = Room();
        room.maxPlayers = s.maxPlayers;
        Open(room);
        EXPECT_EQ(panel->seatCount(), s.drawn) << s.maxPlayers;
        // A watcher sees server seat s at slot N - s, and a button at every free seat of the
        // table and nowhere else.
        panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("b1"), 1)}));
        // At six seats, for example, server seat 1 lands at slot 6 - 1 = 5, and at two seats at
        // slot 1.
        EXPECT_EQ(panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("b1")), s.drawn - 1) << s.maxPlayers;
        int buttons = 0;
        // Counts over the largest possible number of slots, not just the drawn ones, so a button
        // on a slot outside the table would be noticed.
        for (int slot = 0; slot < GamePanel::kMaxSeatCount; ++slot)
            buttons += panel->seats()->seatButtonShown(slot) ? 1 : 0;
        EXPECT_EQ(buttons, s.drawn - 1) << s.maxPlayers;
        // A seat the table does not have is never drawn.
        panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("b2"), s.drawn)}));
        // Server seats run from 0 to N - 1, so seat N is the first one that does not exist, and
        // its player gets no slot.
        EXPECT_EQ(panel->seats()->GetPlayerIndexByPlayerId(QStringLiteral("b2")), -1) << s.maxPlayers;
        // The layout's places follow the size: slot 0 at the bottom, the others spread round.
        QSet<QPair<int, int>> places;
        // Points are rounded and collected in a set, so two slots at the same place merge and the
        // size falls below the seat count.
        for (int slot = 0; slot < s.drawn; ++slot)
            places.insert({qRound(panel->seatPoint(slot).x()), qRound(panel->seatPoint(slot).y())});
        EXPECT_EQ(places.size(), s.drawn) << s.maxPlayers;
        // y grows downwards, so slot 0 lies lower on the screen than the slot about half way
        // round, which is slot 4 at nine seats.
        EXPECT_GT(panel->seatPoint(0).y(), panel->seatPoint(s.drawn / 2).y()) << s.maxPlayers;
        panel->Hide();
    }
}

// Two missed turns sit the player out; the I-am-back button brings the player back.
TEST_F(TableScreen, ASatOutPlayerComesBackThroughTheIAmBackButton)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 2), Entry(QStringLiteral("b1"), 3)}));
    PokerPlayer* own = panel->seats()->GetOwnPlayer();
    PokerPlayer* other = panel->seats()->GetPlayerById(QStringLiteral("b1"));
    ASSERT_TRUE(own && other);
    // Pushes an onIdealPlayer notice for one player; status true means away. It goes in as a bare
    // JSON boolean, which matters because a text value is refused further down.
    const auto idle = [this](const char* who, bool status) {
        panel->Dispatch(QStringLiteral("onIdealPlayer"),
                        Packet(QStringLiteral(R"([{"roomId":"R1","playerId":"%1","status":%2}])")
                                   .arg(QLatin1String(who), status ? QStringLiteral("true") : QStringLiteral("false"))));
    };

    idle("b1", true); // another player only dims
    EXPECT_DOUBLE_EQ(other->opacity(), Constants::Poker::FoldCanvasAlpha);
    EXPECT_FALSE(panel->iAmBackShown());

    // Cleared so that the hidden bet and pre-bet controls are known to come from the player's own
    // notice.
    told.calls.clear();
    idle("me", true);
    EXPECT_TRUE(panel->iAmBackShown());
    EXPECT_DOUBLE_EQ(own->opacity(), Constants::Poker::FoldCanvasAlpha);
    EXPECT_TRUE(told.calls.contains(QStringLiteral("hide-bet")));
    EXPECT_TRUE(told.calls.contains(QStringLiteral("hide-prebet")));

    // A double tap sends one request; the button goes at once, the seat stays dim until the
    // server says the player is back.
    panel->OnIAmBackButtonTap();
    panel->OnIAmBackButtonTap();
    ASSERT_EQ(SentCount("PlayerOnline"), 1);
    EXPECT_TRUE(Last("PlayerOnline")->args.contains(R"("roomId":"R1")")) << Last("PlayerOnline")->args.toStdString();
    EXPECT_FALSE(panel->iAmBackShown());
    EXPECT_DOUBLE_EQ(own->opacity(), Constants::Poker::FoldCanvasAlpha);
    Last("PlayerOnline")->ack(Packet(QStringLiteral(R"([{"status":"success","message":""}])")));

    idle("me", false);
    // Only the server's notice restores the seat; the successful answer to PlayerOnline alone does
    // not.
    EXPECT_DOUBLE_EQ(own->opacity(), 1.0);
    EXPECT_FALSE(panel->iAmBackShown());

    // Another room's notice, or one for a player without a seat, changes nothing; a notice that
    // cannot be read says so.
    panel->Dispatch(QStringLiteral("onIdealPlayer"), Packet(QStringLiteral(R"([{"roomId":"R2","playerId":"me","status":true}])")));
    // The room is right but no seat has this id, so no button may appear.
    idle("nobody", true);
    EXPECT_FALSE(panel->iAmBackShown());
    panel->Dispatch(QStringLiteral("onIdealPlayer"), Packet(QStringLiteral(R"([{"roomId":"R1","playerId":"me","status":"yes"}])")));
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Something went wrong."));
    EXPECT_FALSE(panel->iAmBackShown());

    // The server gives a long-idle seat up with a notice.
    panel->Dispatch(QStringLiteral("GamePopupNotification"),
                    Packet(QStringLiteral(R"([{"roomId":"R1","message":"You were away too long."}])")));
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("You were away too long."));
}

// The top-up dialog never covers the player's own turn: it cannot be asked for during the turn,
// one left open closes when the turn begins, and an answer that comes during the turn opens
// nothing.
TEST_F(TableScreen, TheTopUpDialogNeverCoversTheOwnTurn)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 2), Entry(QStringLiteral("b1"), 3)}));
    ASSERT_TRUE(panel->rebuyShown());
    // The same successful answer is reused for every request below, so only the turn state decides
    // whether the dialog opens.
    const QJsonArray limits = Packet(QStringLiteral(
        R"([{"status":"success","result":{"roomId":"R1","minBuyIn":0,"maxBuyIn":1000,"playerChips":640},"message":""}])"));
    BuyinPanel& dialog = *panel->buyin();

    // Open before the turn: the turn closes it.
    panel->GetPlayerReBuyInChips();
    Last("GetPlayerReBuyInChips")->ack(limits);
    ASSERT_TRUE(dialog.shown());
    panel->SetOwnTurnOpen(true);
    EXPECT_FALSE(dialog.shown());
    // During the turn the top-up button stays visible but cannot be pressed.
    EXPECT_TRUE(panel->rebuyShown());
    EXPECT_FALSE(panel->rebuyInteractable());

    // During the turn the button asks for nothing.
    channel.sent.clear();
    panel->GetPlayerReBuyInChips();
    EXPECT_EQ(SentCount("GetPlayerReBuyInChips"), 0);

    // Asked for just before the turn, answered during it: nothing opens.
    panel->SetOwnTurnOpen(false);
    EXPECT_TRUE(panel->rebuyInteractable());
    // The request leaves while the button is still allowed and the turn opens before the answer,
    // so the check has to be repeated when the answer arrives.
    panel->GetPlayerReBuyInChips();
    panel->SetOwnTurnOpen(true);
    Last("GetPlayerReBuyInChips")->ack(limits);
    EXPECT_FALSE(dialog.shown());

    // After the turn it works as before.
    panel->SetOwnTurnOpen(false);
    panel->GetPlayerReBuyInChips();
    Last("GetPlayerReBuyInChips")->ack(limits);
    // A dialog suppressed during a turn must not block the next request.
    EXPECT_TRUE(dialog.shown());
}

TEST_F(TableScreen, ResetDataKeepsSeatsInAHandUnlessAskedForEveryone)
{
    Open();
    // One player is in the hand and the other only waiting, which is the difference
    // ResetData(false) goes by.
    panel->Dispatch(QStringLiteral("playerInfoList"),
                    List({Entry(QStringLiteral("b1"), 1), Entry(QStringLiteral("b2"), 2, 100, QStringLiteral("Waiting"))}));
    PokerPlayer* playing = panel->seats()->GetPlayerById(QStringLiteral("b1"));
    PokerPlayer* waiting = panel->seats()->GetPlayerById(QStringLiteral("b2"));
    ASSERT_TRUE(playing && waiting);
    panel->ResetData(false);
    EXPECT_TRUE(playing->shown());
    EXPECT_FALSE(waiting->shown());
    EXPECT_EQ(waiting->txtUsername(), QString());
    // With true the seat that is still in the hand is emptied as well.
    panel->ResetData(true);
    EXPECT_FALSE(playing->shown());
    EXPECT_EQ(playing->PlayerId(), QString());
}

TEST_F(TableScreen, FoldedCardReviewShowsTheOwnCardsOfTheRunningHandAgain)
{
    Open();
    panel->Dispatch(QStringLiteral("playerInfoList"), List({Entry(QStringLiteral("me"), 3), Entry(QStringLiteral("b1"), 4)}));
    PokerPlayer* own = panel->seats()->GetOwnPlayer();
    PokerPlayer* other = panel->seats()->GetPlayerById(QStringLiteral("b1"));
    ASSERT_TRUE(own && other);

    // These three calls each miss a condition: the first has no game id, the second has neither
    // game id nor own seat, and the third has the game id but belongs to another player.
    own->CallFoldedCardAPI(); // no running hand yet
    other->CallFoldedCardAPI();
    panel->state().SetGameId(QStringLiteral("G9"));
    other->CallFoldedCardAPI(); // another player's seat
    EXPECT_EQ(SentCount("ShowFoldedPlayerCards"), 0);

    // An answer shows the cards only if it succeeded and its room id is this room's or empty.
    const struct {
        const char* answer;
        bool shows;
    } answers[] = {
        {R"([{"status":"failed","message":"no"}])", false},
        {R"([{"status":"success","result":{"roomId":"R2","cards":["AS","KD"]}}])", false},
        {R"([{"status":"success","result":{"roomId":"","cards":["AS","KD"]}}])", true},
        {R"([{"status":"success","result":{"roomId":"R1","cards":["QH","JC"]}}])", true},
    };
    for (const auto& a : answers) {
        // Takes down cards that may still be up, so that each answer is judged from a hidden
        // start.
        own->CloseShowCards();
        own->CallFoldedCardAPI();
        ASSERT_NE(Last("ShowFoldedPlayerCards"), nullptr);
        EXPECT_TRUE(Last("ShowFoldedPlayerCards")->args.contains(R"("gameId":"G9")"));
        Last("ShowFoldedPlayerCards")->ack(Packet(QLatin1String(a.answer)));
        EXPECT_EQ(own->ShowCard(0).shown(), a.shows) << a.answer;
        if (a.shows) {
            // Slightly more than the two seconds, so the check does not fall on the exact moment
            // of hiding.
            clock.Advance(2.05); // up for 2 s
            EXPECT_FALSE(own->ShowCard(0).shown()) << a.answer;
        }
    }
}

// --- On a real connection ------------------------------------------------------------------------

class TableScreenSocket : public ::testing::Test {
protected:
    qm::test::ScriptedServer peer;
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    std::unique_ptr<Lobby> connection;
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    Told told;
    TableState state;
    std::unique_ptr<GamePanel> panel;

    static bool WaitFor(const std::function<bool()>& done) { return qm::test::WaitForEvents(done); }

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(peer.Start(&why)) << why;

        connection = qm::test::LobbyFor(ui, peer.url());
        qm::test::FieldContext& c = requestContext;
        // The table id is read through a function at the time of use, because no room has been
        // handed over yet when the context is built.
        c = TableRequestContext(ui, [this] { return state.TableId(); });
        c.tableNamespace = [this] { return connection->SocketNamespace(); };
        requests = std::make_unique<SocketGamemanager>(*connection, c);
        // The request object is handed to the lobby before connecting, so it is in place when the
        // first traffic arrives.
        connection->SetRequests(requests.get());
        ui.SocketGameManager = requests.get();
        connection->ConnectToSocket();
        // The root connection has to stand before a test hands a room over.
        ASSERT_TRUE(WaitFor([&] { return connection->RootSocket()->connected(); }));
        panel = std::make_unique<GamePanel>(ui, *connection, *requests, state, told.wallet, told.row, told.turn,
                                            told.pictures, told.video);
        ui.SetScreens(nullptr, nullptr, nullptr, panel.get());
    }
    void TearDown() override
    {
        // Torn down in reverse order of dependence: the panel refers to the requests and the
        // connection, and the requests refer to the connection.
        panel.reset();
        requests.reset();
        connection.reset();
    }
    // Sends an event from the server on the namespace that Room() names. Only the object is passed
    // here, without the surrounding array that Packet needs.
    void Push(const QString& event, const QString& objectJson) { peer.Push(QStringLiteral("/table_1"), event, objectJson); }
    QStringList Frames() { return peer.Frames(); }
};

TEST_F(TableScreenSocket, ListenersFollowTheScreenAndTheSeatViewsOnTheTableSocket)
{
    panel->SetRoomDataAndPlay(Room());
    sio::Socket* socket = connection->CashSocket();
    ASSERT_NE(socket, nullptr);
    // Handing the room over opens the table's own socket, separate from the root one. The test
    // waits for it so that Show finds it connected.
    ASSERT_TRUE(WaitFor([&] { return socket->connected(); }));
    panel->Show();
    // Exactly one listener each: none would lose the event and two would handle it twice.
    for (const QString& event : GamePanel::TableEvents())
        EXPECT_EQ(socket->listenerCount(event), 1) << event.toStdString();

    // The subscription goes out on the table's namespace after the wait.
    clock.Advance(GamePanel::kSubscribeDelaySeconds);
    // A socket.io event packet starts with type 2 and its namespace, so the prefix proves the
    // request did not go out on the root connection.
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& f : Frames())
            if (f.startsWith(QStringLiteral("2/table_1,")) && f.contains(QStringLiteral("\"SubscribeRoom\"")))
                return true;
        return false;
    }));

    // A pushed snapshot and player list arrive through the listeners.
    Push(QStringLiteral("OnSubscribeRoom"), QStringLiteral(R"({"roomId":"R1","tableNumber":"Table 5"})"));
    Push(QStringLiteral("playerInfoList"),
         QStringLiteral(R"({"roomId":"R1","playerInfo":[%1,%2]})").arg(Entry(QStringLiteral("me"), 6), Entry(QStringLiteral("b1"), 7)));
    // The two events are handled on the event loop, so the wait asks for the effect of both.
    ASSERT_TRUE(WaitFor([&] { return panel->gameName() == QStringLiteral("Table 5") && panel->hasJoin(); }));

    // Each shown seat view adds its own listeners after the table's.
    EXPECT_EQ(socket->listenerCount(QStringLiteral("PlayerCards")), 3);
    EXPECT_EQ(socket->listenerCount(QStringLiteral("GameStarted")), 3);
    EXPECT_EQ(socket->listenerCount(QStringLiteral("PlayerAction")), 1);

    // A seat view's listener works on its own: the hand's first cards reach the seat.
    Push(QStringLiteral("PlayerCards"),
         QStringLiteral(R"({"roomId":"R1","smallBlind":1,"bigBlind":2,"players":[{"playerId":"b1","cards":["BC","BC"],"chips":90}]})"));
    PokerPlayer* b1 = panel->seats()->GetPlayerById(QStringLiteral("b1"));
    ASSERT_NE(b1, nullptr);
    // b1 sat down with 100 chips, so reaching 90 shows that the pushed cards event updated the
    // seat.
    EXPECT_TRUE(WaitFor([&] { return b1->BuyInAmount() == 90; }));

    // Hiding has to remove the seat views' listeners too; for PlayerCards the count goes from
    // three to zero, not just down to two.
    panel->Hide();
    for (const QString& event : GamePanel::TableEvents())
        EXPECT_EQ(socket->listenerCount(event), 0) << event.toStdString();
}

} // namespace
