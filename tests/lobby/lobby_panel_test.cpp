/*
 * Plays a user's way through the lobby and checks the requests sent, the texts and rows shown, and
 * what is left in the shell. Showing the lobby asks for the stakes; their answer releases the
 * first list request and starts the 15-second refresh that the timing tests follow. List answers
 * are merged into the existing rows, which are told apart by their serial numbers. The last tests
 * cover logout and the selection screen, where the change of screen waits for the next frame and
 * the clock is advanced by one sixtieth of a second.
 */
#include "lobby_fixture.h"

#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "shell/storage/save_file.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString kSearchLobby = QStringLiteral("SearchLobby");

// A macro so that it joins the raw string before it at compile time. It closes both the object and
// the array, so it has to end the expected text.
#define QM_TAIL R"("playerId":"p-1","productName":"Quillmark Poker"}])"

TEST_F(LobbyTest, ShowingAsksForProfileRunningGamesAndStakesThenListsAfterTheStakes)
{
    // A loader left over from the login is put up first, so that Show taking it down can be seen.
    ui.DisplayLoader(QStringLiteral("Logging in"));
    lobby->Show();
    EXPECT_EQ(Events(), (QStringList{"Playerprofile", "GetRunningGameList", "GetStacks"}));
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(lobby->txtUsername(), QStringLiteral("alice"));
    // The saved login already holds an amount, but the header waits for the profile answer instead
    // of showing a figure that may be old.
    EXPECT_EQ(lobby->txtChips(), QStringLiteral("Loading..."));
    EXPECT_EQ(lobby->txtDate(), QStringLiteral("07/03/2026"));
    // Both the 24-hour and the 12-hour form are accepted; minutes and seconds must match in
    // either.
    EXPECT_TRUE(lobby->txtClock().contains(QStringLiteral("21:04:09")) || lobby->txtClock().contains(QStringLiteral("9:04:09")))
        << lobby->txtClock().toStdString();
    EXPECT_EQ(stripLeft, LobbyPanel::kMiniTableStripLeft);
    EXPECT_EQ(stripTop, LobbyPanel::kMiniTableStripTop);
    // The refresh has not begun: no list is requested until the stakes are known.
    EXPECT_FALSE(lobby->refreshRunning());

    Answer(QStringLiteral("GetStacks"), StakesOk());
    // "All" stands first, followed by the stakes in the server's order, written as
    // minimum/maximum.
    EXPECT_EQ(lobby->stakeOptions(), (QStringList{"All", "1/2", "100/200", "0.5/1000000"}));
    ASSERT_EQ(Count(kSearchLobby), 1);
    // The arguments are compared as text, so the order of the fields counts as well as their
    // values.
    EXPECT_EQ(LastArgs(kSearchLobby),
              R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all",)"
              R"("currencyType":"cash",)" QM_TAIL);
    EXPECT_TRUE(lobby->refreshRunning());
}

TEST_F(LobbyTest, WithoutMultiTablingTheRunningGamesAreNotAskedFor)
{
    // Set before Show, because the request for the running games is decided there.
    ui.IsMultipleTableAllowed = false;
    lobby->Show();
    EXPECT_EQ(Events(), (QStringList{"Playerprofile", "GetStacks"}));
}

TEST_F(LobbyTest, AFailedStakesAnswerShowsItsMessageAndOkAsksAgain)
{
    lobby->Show();
    Answer(QStringLiteral("GetStacks"), R"([{"status":"failed","result":[],"message":"Stakes unavailable","statusCode":500}])");
    EXPECT_TRUE(dialog().visible());
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Stakes unavailable"));
    // Without stakes the lobby goes no further: no list is requested, and the options stay at the
    // built-in entry.
    EXPECT_EQ(Count(kSearchLobby), 0);
    EXPECT_EQ(lobby->stakeOptions(), QStringList{"All"});

    dialog().OnOkButtonTap();
    EXPECT_FALSE(dialog().visible());
    EXPECT_EQ(Count(QStringLiteral("GetStacks")), 2);
    // OK repeats the stakes request alone; the list still waits for a successful answer to it.
    EXPECT_EQ(Count(kSearchLobby), 0);
}

// Each filter sends its list request at once, with exactly these fields, on the tab it is used on.
TEST_F(LobbyTest, EveryFilterSendsTheRequestOfItsTab)
{
    struct Case {
        const char* name;
        int tab;
        std::function<void(LobbyPanel&)> change;
        const char* event;
        const char* args;
    };
    // The filters take a position, not a name. For the limit, 2 is no_limit and 3 is pot_limit,
    // while 4 lies past the end and sends "all". Game type 1 is texas, 2 is omaha and 3 is out of
    // range. The field gametype stays "texas" even for Omaha; pokerGameType carries the choice.
    // The cash tab adds currencyType, and the scheduled tab adds tableSpeed.
    const std::vector<Case> cases = {
        {"limit No Limit", 0, [](LobbyPanel& l) { l.LimitValueChanged(2); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"no_limit","stacks":"all","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"limit out of range keeps All", 0, [](LobbyPanel& l) { l.LimitValueChanged(4); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"stakes text trimmed", 0, [](LobbyPanel& l) { l.StakeValueChanged(QStringLiteral(" 100/200 ")); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"100/200","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"stakes All", 0, [](LobbyPanel& l) { l.StakeValueChanged(QStringLiteral("All")); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"seats", 0, [](LobbyPanel& l) { l.playerPerTableValueChanged(QStringLiteral(" 6 ")); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"all","maxPlayer":"6","currencyType":"cash",)" QM_TAIL},
        {"game type Omaha", 0, [](LobbyPanel& l) { l.PokerGameTypeValueChanged(2); }, "SearchLobby",
         R"([{"pokerGameType":"omaha","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"game type out of range", 0, [](LobbyPanel& l) { l.PokerGameTypeValueChanged(3); }, "SearchLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all","currencyType":"cash",)" QM_TAIL},
        {"speed on scheduled tournaments", 1, [](LobbyPanel& l) { l.GameSpeedValueChanged(2); }, "SearchTournamentLobby",
         R"([{"pokerGameType":"all","tableSpeed":"hyper_turbo","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all",)" QM_TAIL},
        {"speed out of range", 1, [](LobbyPanel& l) { l.GameSpeedValueChanged(3); }, "SearchTournamentLobby",
         R"([{"pokerGameType":"all","tableSpeed":"regular","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all",)" QM_TAIL},
        {"limit on Sit-n-Go", 2, [](LobbyPanel& l) { l.LimitValueChanged(3); }, "SearchSngLobby",
         R"([{"pokerGameType":"all","gametype":"texas","game":"pot_limit","stacks":"all","maxPlayer":"all",)" QM_TAIL},
        {"Texas on Sit-n-Go", 2, [](LobbyPanel& l) { l.PokerGameTypeValueChanged(1); }, "SearchSngLobby",
         R"([{"pokerGameType":"texas","gametype":"texas","game":"all","stacks":"all","maxPlayer":"all",)" QM_TAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed is kept in the shell and outlives a lobby. Without this reset, the hyper_turbo
        // of one case would still be set when the out-of-range case starts.
        ui.selectedGameSpeed = GameSpeed::regular;
        // A new lobby per case brings the other filters back to their defaults, which the expected
        // texts rely on.
        lobby = MakeLobby();
        lobby->Show();
        // The tab is chosen before the stakes are answered, so the first list request already
        // belongs to it. That request is cleared away below, leaving the one the filter sends.
        lobby->SetSelectedGames(c.tab);
        Answer(QStringLiteral("GetStacks"), StakesOk());
        channel.sent.clear();
        c.change(*lobby);
        // The clock has not moved since the change, so a single entry shows that the filter sent
        // its request at once and sent no second one.
        ASSERT_EQ(channel.sent.size(), 1u);
        EXPECT_EQ(channel.sent[0].event.toStdString(), c.event);
        EXPECT_EQ(channel.sent[0].args.toStdString(), c.args);
    }
}

TEST_F(LobbyTest, TabsSetTheFiltersShownAndTheShellGameType)
{
    ShowLobby();
    Answer(kSearchLobby, RoomsAck({{"r1"}, {"r2"}}));
    ASSERT_EQ(lobby->cashRows()->count(), 2);
    EXPECT_FALSE(lobby->speedFilterVisible());
    EXPECT_TRUE(lobby->limitFilterVisible());

    lobby->OnTournamentsButtonTap();
    EXPECT_EQ(lobby->SelectedGames(), 1);
    // The cash rows go with the tap itself, before the tournament list has been answered.
    EXPECT_EQ(lobby->cashRows()->count(), 0);
    EXPECT_TRUE(lobby->speedFilterVisible());
    EXPECT_FALSE(lobby->limitFilterVisible());
    EXPECT_FALSE(lobby->seatsFilterVisible());
    EXPECT_EQ(ui.selectedGameType, GameType::Touranment);
    EXPECT_EQ(ui.gameType, GameType::Touranment);
    Answer(QStringLiteral("SearchTournamentLobby"), R"([{"status":"success","result":[]}])");
    // Tournament lists are not turned into rows here; the lobby hands them on together with the
    // tab number, which is 1 for scheduled tournaments.
    EXPECT_EQ(tournamentAcks, std::vector<int>{1});

    // A cash answer arriving after the switch does not put cash rows into the tournament tab.
    Sent(kSearchLobby).back()->ack(Packet(RoomsAck({{"r1"}})));
    EXPECT_EQ(lobby->cashRows()->count(), 0);

    lobby->OnSitNGoButtonTap();
    EXPECT_EQ(ui.selectedGameType, GameType::sng);
    EXPECT_EQ(Count(QStringLiteral("SearchSngLobby")), 1);
    // The speed filter belongs to scheduled tournaments and goes again on Sit-n-Go, where the
    // seats filter returns.
    EXPECT_FALSE(lobby->speedFilterVisible());
    EXPECT_TRUE(lobby->seatsFilterVisible());
}

TEST_F(LobbyTest, TheListIsAskedForEvery15SecondsOnlyWhileTheLobbyIsShown)
{
    ShowLobby();
    ASSERT_EQ(Count(kSearchLobby), 1);
    // The two steps stop just before and just after the limit: 14.9 seconds send nothing, and 15.1
    // have sent one refresh.
    clock.Advance(14.9);
    EXPECT_EQ(Count(kSearchLobby), 1);
    clock.Advance(0.2);
    EXPECT_EQ(Count(kSearchLobby), 2);
    // Thirty more seconds hold two more waits, so the count goes from 2 to 4.
    clock.Advance(30);
    EXPECT_EQ(Count(kSearchLobby), 4);

    // A tab change restarts the wait rather than adding a second routine.
    clock.Advance(10);
    // The tap comes 10 seconds into a wait and sends its own request. Had the old wait survived,
    // it would have fired about 5 seconds later, within the 14.9 seconds checked next.
    lobby->OnCashGameButtonTap();
    EXPECT_EQ(Count(kSearchLobby), 5);
    clock.Advance(14.9);
    EXPECT_EQ(Count(kSearchLobby), 5);
    clock.Advance(0.2);
    EXPECT_EQ(Count(kSearchLobby), 6);

    lobby->Hide();
    // Hiding also returns to the cash tab, so the next Show starts there unless another tab is
    // chosen.
    EXPECT_EQ(lobby->SelectedGames(), 0);
    clock.Advance(120);
    EXPECT_EQ(Count(kSearchLobby), 6);
    // Not just silent: nothing scheduled for the lobby may be left on the clock once it is hidden.
    EXPECT_EQ(clock.PendingCount(lobby.get()), 0);
}

TEST_F(LobbyTest, WithTournamentDetailsOpenOneMoreRefreshIsSentThenItStops)
{
    ShowLobby();
    // The details open during a wait that is already running. That wait still ends in a request,
    // making 2, and the routine then stops instead of waiting again.
    detailsOpen = true;
    clock.Advance(15.1);
    EXPECT_EQ(Count(kSearchLobby), 2);
    clock.Advance(60);
    EXPECT_EQ(Count(kSearchLobby), 2);
    EXPECT_FALSE(lobby->refreshRunning());

    // Going back closes the details, asks for the list at once and starts the refresh anew:
    // request 3 comes now and request 4 after the next 15 seconds.
    lobby->BackToLobbyButtonTap();
    EXPECT_EQ(detailsClosed, 1);
    EXPECT_EQ(Count(kSearchLobby), 3);
    clock.Advance(15.1);
    EXPECT_EQ(Count(kSearchLobby), 4);
}

TEST_F(LobbyTest, ContentPanelsStopTheRefreshAndHomeBringsTheListBack)
{
    ShowLobby();
    // Pairs a menu tap, held as a pointer to a member function, with the panel key and the title
    // it should bring up.
    struct Menu {
        void (LobbyPanel::*tap)();
        const char* panel;
        const char* title;
    };
    for (const Menu& m : {Menu{&LobbyPanel::MyaccountPanelButtonTap, "account", "My Account"},
                          Menu{&LobbyPanel::PanelNewsButtonTap, "news", "News"},
                          Menu{&LobbyPanel::PanelSettingsButtonTap, "settings", "My Settings"},
                          Menu{&LobbyPanel::PanelMyTournaryButtonTap, "myTourneys", "My Tourneys"}}) {
        SCOPED_TRACE(m.title);
        // Each round sends further list requests, so the counts are taken relative to this one.
        const int before = Count(kSearchLobby);
        (lobby.get()->*m.tap)();
        EXPECT_EQ(lobby->openPanel().toStdString(), m.panel);
        EXPECT_EQ(lobby->txtContentTitle().toStdString(), m.title);
        EXPECT_FALSE(lobby->tableListVisible());
        EXPECT_TRUE(lobby->homeButtonVisible());
        // Long enough for two refreshes, had the routine gone on behind the panel.
        clock.Advance(40);
        EXPECT_EQ(Count(kSearchLobby), before);

        lobby->HomeButtonTap();
        EXPECT_TRUE(lobby->openPanel().isEmpty());
        EXPECT_TRUE(lobby->txtContentTitle().isEmpty());
        EXPECT_TRUE(lobby->tableListVisible());
        EXPECT_FALSE(lobby->homeButtonVisible());
        EXPECT_EQ(Count(kSearchLobby), before + 1);
        clock.Advance(15.1);
        EXPECT_EQ(Count(kSearchLobby), before + 2);
    }
}

TEST_F(LobbyTest, ARowShowsItsRoom)
{
    ShowLobby();
    // The packet begins with a null, so the lobby has to find the answer object behind it. The
    // unknown key must be ignored, and the second room leaves out its buy-in and password flag to
    // show the defaults.
    Answer(kSearchLobby, QStringLiteral(
                             R"([null,{"result":[{"roomId":"a","roomName":"Emerald","stake":"5/10","type":"no_limit","playerCount":4,)"
                             R"("maxPlayers":6,"minBuyIn":250.5,"isPasswordProtected":true,"unknownKey":[1]},)"
                             R"({"roomId":"b","roomName":"","stake":"","type":"","playerCount":0,"maxPlayers":9}],"status":"success"}])"));
    ASSERT_EQ(lobby->cashRows()->count(), 2);
    const TableData& a = lobby->cashRows()->at(0);
    EXPECT_EQ(a.txtName, QStringLiteral("Emerald"));
    EXPECT_EQ(a.txtSeats, QStringLiteral("4/6"));
    EXPECT_EQ(a.txtBlinds, QStringLiteral("5/10"));
    EXPECT_EQ(a.txtType, QStringLiteral("NO_LIMIT"));
    EXPECT_EQ(a.txtMinBuyIn, QStringLiteral("250.5"));
    EXPECT_TRUE(a.lockVisible);
    // The striping follows the position counted from zero: the first row is plain and the second
    // has the odd background.
    EXPECT_FALSE(a.oddBackground);
    const TableData& b = lobby->cashRows()->at(1);
    // Empty texts are replaced by dashes, whereas a missing buy-in is a number and shows as 0.
    EXPECT_EQ(b.txtName, QStringLiteral("---"));
    EXPECT_EQ(b.txtBlinds, QStringLiteral("---"));
    EXPECT_EQ(b.txtType, QStringLiteral("---"));
    EXPECT_EQ(b.txtMinBuyIn, QStringLiteral("0"));
    EXPECT_FALSE(b.lockVisible);
    EXPECT_TRUE(b.oddBackground);
    // The view reads the same texts through the model's roles.
    auto* model = lobby->cashRows();
    EXPECT_EQ(model->data(model->index(0), TableDataModel::NameRole).toString(), QStringLiteral("Emerald"));
    EXPECT_EQ(model->data(model->index(0), TableDataModel::LockRole).toBool(), true);
}

TEST_F(LobbyTest, TheSameTablesKeepTheirRowsAndAChangedSetFollowsTheServersOrder)
{
    ShowLobby();
    Answer(kSearchLobby, RoomsAck({{"a", "A"}, {"b", "B"}, {"c", "C"}}));
    ASSERT_EQ(RowIds(), (QStringList{"a", "b", "c"}));
    // Identifies a row by its serial, which stays with the row object while its contents change.
    // The lookup result is used unchecked, so ask only for rooms that have a row.
    const auto serialOf = [&](const char* id) {
        return lobby->cashRows()->GetTournamentObjIfAlreadyCreated(QString::fromUtf8(id))->serial;
    };
    const quint64 sa = serialOf("a"), sb = serialOf("b"), sc = serialOf("c");

    // Same set, new order and contents: the rows stay where they are and are re-filled, so the
    // view keeps its delegates (no reset, no removal or insertion; only changed data).
    QSignalSpy resets(lobby->cashRows(), &QAbstractItemModel::modelReset);
    // The counts run on through the later answers of this test: the single removal expected
    // further down is the total since this point.
    QSignalSpy removals(lobby->cashRows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(lobby->cashRows(), &QAbstractItemModel::dataChanged);
    Answer(kSearchLobby, RoomsAck({{"c", "C2", false, false, 8}, {"a", "A2"}, {"b", "B2"}}));
    EXPECT_EQ(RowIds(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(serialOf("a"), sa);
    EXPECT_EQ(serialOf("b"), sb);
    EXPECT_EQ(serialOf("c"), sc);
    // Room c keeps the third row but takes index 0, its place in the new answer, and with it the
    // plain background. Room a, still in the first row, is now second for the server and turns
    // odd.
    const TableData& c = lobby->cashRows()->at(2);
    EXPECT_EQ(c.txtName, QStringLiteral("C2"));
    EXPECT_EQ(c.txtSeats, QStringLiteral("8/9"));
    EXPECT_EQ(c.index, 0);
    EXPECT_FALSE(c.oddBackground); // its background follows its new index
    EXPECT_TRUE(lobby->cashRows()->at(0).oddBackground);

    // One table fewer: the list now stands in the server's order; the rows that stay are the
    // same rows (the view keeps their delegates), only the gone one is removed.
    Answer(kSearchLobby, RoomsAck({{"b"}, {"a"}}));
    // Here the set has changed, so the order does too. Rows a and b swap places by moving: the
    // unchanged serials and the single removal, that of c, rule out rebuilding the list.
    EXPECT_EQ(RowIds(), (QStringList{"b", "a"}));
    EXPECT_EQ(serialOf("a"), sa);
    EXPECT_EQ(serialOf("b"), sb);
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // One more table: the new one where the server puts it.
    Answer(kSearchLobby, RoomsAck({{"d"}, {"b"}, {"a"}}));
    EXPECT_EQ(RowIds(), (QStringList{"d", "b", "a"}));
    EXPECT_EQ(serialOf("a"), sa);

    // Same count, one room swapped for another.
    Answer(kSearchLobby, RoomsAck({{"d"}, {"b"}, {"e"}}));
    // The number of rooms is the same as before, so comparing counts would miss the change; the
    // ids have to be compared.
    EXPECT_EQ(RowIds(), (QStringList{"d", "b", "e"}));
    EXPECT_EQ(serialOf("b"), sb);

    // A room that left and comes back is a new row.
    Answer(kSearchLobby, RoomsAck({{"d"}, {"b"}, {"e"}, {"a"}}));
    // Room a was dropped by the previous answer, and its old row went with it, so a new serial is
    // expected although the id is the same.
    EXPECT_NE(serialOf("a"), sa);

    // A room listed twice gets one row.
    Answer(kSearchLobby, RoomsAck({{"x"}, {"x"}, {"y"}}));
    EXPECT_EQ(RowIds(), (QStringList{"x", "y"}));
}

TEST_F(LobbyTest, AnEmptyOrMissingListRemovesTheRowsAndAFailureKeepsThem)
{
    ShowLobby();
    Answer(kSearchLobby, RoomsAck({{"a"}, {"b"}}));
    Answer(kSearchLobby, R"([{"status":"failed","message":"Lobby is resting"}])");
    EXPECT_EQ(RowIds(), (QStringList{"a", "b"}));
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Lobby is resting"));
    // Closed here so that the check further down can tell whether a later answer left a message on
    // screen.
    dialog().OnOkButtonTap();

    // A case-different success word is a failure too.
    Answer(kSearchLobby, R"([{"status":"Success","result":[],"message":""}])");
    // The answer carried an empty list, so taking "Success" for success would have removed both
    // rows.
    EXPECT_EQ(RowIds(), (QStringList{"a", "b"}));

    Answer(kSearchLobby, R"([{"status":"success","result":[]}])");
    EXPECT_TRUE(RowIds().isEmpty());
    Answer(kSearchLobby, RoomsAck({{"a"}}));
    // Success without a result counts as an empty list. The row was put back just before, so that
    // its removal can be seen.
    Answer(kSearchLobby, R"([{"status":"success"}])");
    EXPECT_TRUE(RowIds().isEmpty());
    EXPECT_FALSE(dialog().visible());

    // An answer that does not decode changes nothing.
    Answer(kSearchLobby, RoomsAck({{"a"}}));
    // The room id is a number where a text is needed, so the decoding fails although the status
    // says success.
    Answer(kSearchLobby, R"([{"status":"success","result":[{"roomId":7}]}])");
    EXPECT_EQ(RowIds(), QStringList{"a"});
}

TEST_F(LobbyTest, TheHeaderShowsTheProfileChips)
{
    lobby->Show();
    Answer(QStringLiteral("Playerprofile"), R"([{"status":"failed","message":"nope"}])");
    // A failed profile is passed over quietly: the placeholder stays and, unlike a failed list, no
    // message appears.
    EXPECT_EQ(lobby->txtChips(), QStringLiteral("Loading..."));
    EXPECT_FALSE(dialog().visible());

    Answer(QStringLiteral("Playerprofile"),
           R"([{"status":"success","result":{"playerId":"p-1","username":"alice","chips":1234.5,"avatar":3},"message":""}])");
    // The text has grouped thousands and two decimals, so 1234.5 becomes 1,234.50. The unformatted
    // amount also replaces the 1234567.5 in the saved login.
    EXPECT_EQ(lobby->txtChips(), QStringLiteral("1,234.50"));
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.chips, 1234.5);

    // The third decimal is rounded: .219 is shown as .22.
    lobby->SetChips(9876543.219);
    EXPECT_EQ(lobby->txtChips(), QStringLiteral("9,876,543.22"));
    lobby->SetUsername(QStringLiteral("alice2"));
    EXPECT_EQ(lobby->txtUsername(), QStringLiteral("alice2"));
}

TEST_F(LobbyTest, LogoutAsksFirstThenClearsThePlayerReconnectsAndResetsOnTheNextFrame)
{
    ServerSettings server;
    server.baseUrl = QStringLiteral("http://127.0.0.1:9");
    ConnectionHost nothingOnView;
    Lobby connection(ui, nothingOnView, server);
    connection.ConnectToSocket();
    // The shell keeps a plain pointer to an object local to this test, so it has to be cleared
    // before the test ends.
    ui.connection = &connection;
    // A QPointer turns null when its object is deleted. A plain pointer could falsely match a new
    // manager placed at the old address.
    QPointer<sio::Manager> before = connection.socketManager();

    ShowLobby();
    lobby->LogOutButtonTap();
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Are you sure you want to Logout? "));
    // Declining must leave the login untouched; the second tap then asks again and is confirmed.
    dialog().OnNegativeButtonTap();
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.PlayerId, QStringLiteral("p-1"));

    lobby->LogOutButtonTap();
    dialog().OnAffirmativeButtonTap();
    EXPECT_TRUE(ui.assetOfGame.SavedLoginData.PlayerId.isEmpty());
    EXPECT_TRUE(ui.isLogOut);
    EXPECT_TRUE(ui.loader()->visible());
    // Logging out from the lobby also takes down the small tables, once.
    EXPECT_EQ(miniTablesRemoved, 1);
    ASSERT_NE(connection.socketManager(), nullptr);
    EXPECT_TRUE(before.isNull() || before.data() != connection.socketManager()); // a fresh connection
    // The lobby stays up behind the loader until the next frame, when the login screen takes over
    // and the logout flag is dropped.
    EXPECT_TRUE(lobby->shown());

    clock.Advance(1.0 / 60);
    EXPECT_FALSE(lobby->shown());
    EXPECT_TRUE(loginScreen.shown());
    EXPECT_FALSE(ui.isLogOut);
    ui.connection = nullptr;
}

TEST_F(LobbyTest, GameSelectionShowsThePlayerAndOpensTheChosenTabOnTheNextFrame)
{
    ui.DisplayLoader(QString());
    selection->Show();
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(selection->txtUsername(), QStringLiteral("alice"));
    EXPECT_EQ(selection->txtChips(), QStringLiteral("1,234,567.50"));

    // The choice raises the loader first and leaves the selection screen up; the lobby takes its
    // place one frame later with tab 2 already set.
    selection->OnGameSelected(2);
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_TRUE(selection->shown());
    clock.Advance(1.0 / 60);
    EXPECT_FALSE(selection->shown());
    EXPECT_TRUE(lobby->shown());
    EXPECT_EQ(lobby->SelectedGames(), 2);
    Answer(QStringLiteral("GetStacks"), StakesOk());
    // The chosen tab holds for the very first list request, so no cash list is requested on the
    // way.
    EXPECT_EQ(Count(QStringLiteral("SearchSngLobby")), 1);
    EXPECT_EQ(Count(kSearchLobby), 0);

    selection->SetChips(5);
    EXPECT_EQ(selection->txtChips(), QStringLiteral("5.00"));
}

TEST_F(LobbyTest, GameSelectionLogoutForgetsTheRememberedLoginButKeepsMiniTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SaveLoad save(ui.assetOfGame.SavedLoginData, nullptr, dir.path());
    save.LoadGame();
    // The file remembers alice before the logout; otherwise an empty file afterwards would prove
    // nothing.
    save.Save({QStringLiteral("alice"), QString(), true});
    ui.assetOfGame.SavedLoginData.isRememberMe = true;
    // The fixture's selection screen was made without a save object, so another is built with one.
    // The shell then needs the new address, because the old screen is destroyed by this
    // assignment.
    selection = std::make_unique<GameSelectionPanel>(ui, *lobby, &save);
    ui.SetScreens(&loginScreen, selection.get(), lobby.get(), &gameScreen);

    selection->Show();
    selection->LogOutButtonTap();
    dialog().OnAffirmativeButtonTap();
    EXPECT_TRUE(ui.isLogOut);
    EXPECT_TRUE(ui.assetOfGame.SavedLoginData.PlayerId.isEmpty());
    EXPECT_TRUE(ui.assetOfGame.SavedLoginData.Username.isEmpty());
    EXPECT_FALSE(ui.assetOfGame.SavedLoginData.isRememberMe);
    // Unlike the logout from the lobby, this one leaves the small tables alone.
    EXPECT_EQ(miniTablesRemoved, 0);

    // Read back from disk, because clearing the record in memory alone would bring the login back
    // at the next start.
    QFile file(save.FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto onDisk = LocalSaveData::Decode(file.readAll());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_FALSE(onDisk->isRememberMe);
    // The name is optional in the decoded record, so both an absent and an empty one count as
    // forgotten.
    EXPECT_TRUE(onDisk->Username.value_or(QString()).isEmpty());

    clock.Advance(1.0 / 60);
    EXPECT_TRUE(loginScreen.shown());
    EXPECT_FALSE(selection->shown());
    // The record in memory must agree with the file once the login screen is up.
    EXPECT_EQ(save.Record(), (LocalSaveData{QString(), QString(), false}));
}

} // namespace
