/*
 * Takes a tap on a lobby row through its checks to the table screen, and covers the running games
 * list beside it, with scripted server answers and a clock moved by hand. A tap passes the table
 * limit, then the password, then the location check, and ends in a hand-off that switches screens
 * a frame later. Tests set `playing`, `tableLimit`, `online` and `locationOn` before tapping and
 * read the outcome from `entered`, `storedLocations`, `miniTablesAdded` and `locationRequests`.
 * The room list has to be answered before a tap, and a location check goes on only when the test
 * calls `pendingFix`.
 */
#include "lobby_fixture.h"

#include "core/log.h"
#include "lobby/running_games.h"
#include "lobby/table_entry.h"

namespace {

const QString kSearchLobby = QStringLiteral("SearchLobby");
// One step of a 60 Hz clock, enough for work put off to the next frame to run.
constexpr double kFrame = 1.0 / 60;

class TableEntryTest : public LobbyTest {
protected:
    // One room for each combination of the two checks: the flags after the name are password and
    // location. The ids say which checks a tap on the room meets.
    static QString Rows()
    {
        return RoomsAck({{"open", "Open Table"},
                         {"locked", "Velvet Room", true},
                         {"gps", "Local Only", false, true},
                         {"both", "Vault", true, true}});
    }
    void SetUp() override
    {
        LobbyTest::SetUp();
        ShowLobby();
        Answer(kSearchLobby, Rows());
        // Being fatal, this keeps a test body from tapping rows that were never loaded.
        ASSERT_EQ(lobby->cashRows()->count(), 4);
    }
    // The hand-off of an entered table done, the player comes back to the lobby and its rows.
    void BackToTheLobby()
    {
        // The hand-off finishes only when the clock moves. Without this step the lobby would still
        // be shown and the entry in flight.
        clock.Advance(kFrame);
        ASSERT_FALSE(lobby->shown());
        gameScreen.Hide();
        ShowLobby();
        // The list is asked for anew when the lobby is shown, so it has to be answered again
        // before the next tap.
        Answer(kSearchLobby, Rows());
    }
    // Looks the row up by id at the time of the tap, so tests do not depend on the order of the
    // list.
    void Tap(const char* roomId) { lobby->OnGameButtonTap(RowOf(QString::fromUtf8(roomId))); }
    PrivateTablePasswordPopup& popup() { return *lobby->passwordPopup(); }
    // Ids in the order of entry, repeats included, so a table entered twice shows up as two equal
    // ids.
    QStringList EnteredIds() const
    {
        QStringList ids;
        for (const auto& r : entered)
            ids << r.roomId;
        return ids;
    }
};

TEST_F(TableEntryTest, AnOpenTableIsHandedOverOnTheTapAndTheScreensSwitchOnTheNextFrame)
{
    Tap("open");
    EXPECT_EQ(EnteredIds(), QStringList{"open"});
    EXPECT_EQ(entered[0].roomName, QStringLiteral("Open Table"));
    EXPECT_EQ(entered[0].namespaceString, QStringLiteral("/open"));
    EXPECT_TRUE(ui.loader()->visible());
    // The table is already handed over, but the lobby stays up under the loader until the next
    // frame. This gap is what the tests on repeated taps use.
    EXPECT_TRUE(lobby->shown());
    clock.Advance(kFrame);
    EXPECT_FALSE(lobby->shown());
    EXPECT_TRUE(gameScreen.shown());
}

TEST_F(TableEntryTest, TheTableLimitStopsNewTablesButNotTheOnesBeingPlayed)
{
    tableLimit = 2;
    // Two tables played against a limit of two: the limit is reached, so a third is refused.
    playing = {"locked", "gps"};
    Tap("open");
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("You can not join more than 2 tables at the same time."));
    EXPECT_TRUE(entered.empty());
    dialog().OnOkButtonTap();

    // A played room is entered without the limit and password checks; its location check stays.
    Tap("locked");
    EXPECT_FALSE(popup().visible());
    EXPECT_EQ(EnteredIds(), QStringList{"locked"});
    BackToTheLobby();
    // "gps" is being played as well, yet one location request goes out.
    Tap("gps");
    EXPECT_EQ(locationRequests, 1);

    // Running games can put more rooms into the strip than the limit; the limit still holds.
    entered.clear();
    // Three tables against a limit of two. A check for equality with the limit would let this tap
    // through; it has to hold from the limit upwards.
    playing = {"a", "b", "c"};
    Tap("open");
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("You can not join more than 2 tables at the same time."));
    EXPECT_TRUE(entered.empty());
}

TEST_F(TableEntryTest, ATapWhileAnEntryIsInFlightDoesNothing)
{
    // The hand-off: until the lobby goes, further taps enter nothing.
    Tap("open");
    Tap("open");
    Tap("locked");
    EXPECT_EQ(EnteredIds(), QStringList{"open"});
    EXPECT_FALSE(popup().visible());
    BackToTheLobby();
    Tap("open");
    // `entered` was not cleared, so the two ids are one entry from each visit; the taps made
    // during the first hand-off added none.
    EXPECT_EQ(EnteredIds(), (QStringList{"open", "open"}));
    BackToTheLobby();

    // The password answer: one request, and no other table meanwhile.
    entered.clear();
    Tap("locked");
    popup().setPassword(QStringLiteral("pw"));
    popup().OnUnlockButtonTap();
    popup().OnUnlockButtonTap();
    // The password request blocks taps on other rows too, even on a room that needs no check.
    Tap("open");
    EXPECT_EQ(Count(QStringLiteral("PrivateRoomLogin")), 1);
    EXPECT_TRUE(entered.empty());
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"failed","result":"","message":"Wrong password"}])");
    dialog().OnOkButtonTap();
    popup().OnUnlockButtonTap(); // answered: the next tap sends again
    // The count runs over the whole test: one request from the first pair of taps and one after
    // the refusal.
    EXPECT_EQ(Count(QStringLiteral("PrivateRoomLogin")), 2);
    popup().OnCloseButtonTap();

    // The location check: one fix asked for.
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"failed","result":"","message":"Wrong password"}])");
    dialog().OnOkButtonTap();
    Tap("gps");
    Tap("gps");
    EXPECT_EQ(locationRequests, 1);
    pendingFix(40.5, -73.25, LocationResult::Ok);
    // The fix has come, but the entry stays in flight until the server has validated it, so this
    // tap must not ask for a second fix.
    Tap("gps");
    EXPECT_EQ(locationRequests, 1) << "the fix's validation is still out";
    EXPECT_EQ(Count(QStringLiteral("LocationTableValidation")), 1);
}

TEST_F(TableEntryTest, APasswordTableAsksForThePasswordAndEntersOnSuccess)
{
    // Text from before the tap must be gone once the dialog opens; the check below would pass
    // trivially without it.
    popup().setPassword(QStringLiteral("left over"));
    Tap("locked");
    EXPECT_TRUE(popup().visible());
    EXPECT_EQ(popup().txtTitle(), QStringLiteral("Enter password to access \"Velvet Room\" table"));
    EXPECT_TRUE(popup().password().isEmpty());
    EXPECT_TRUE(entered.empty());

    // An empty password is refused on the spot: no request is sent and the dialog stays open for
    // another try.
    popup().OnUnlockButtonTap();
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Incorrect password value"));
    EXPECT_EQ(Count(QStringLiteral("PrivateRoomLogin")), 0);
    EXPECT_TRUE(popup().visible());
    dialog().OnOkButtonTap();

    QStringList log;
    // SetSink returns the sink it replaces. The lambda refers to the local `log`, so the previous
    // sink has to be put back before the test ends.
    const Log::Sink previous = Log::SetSink([&](const QString& line) { log << line; });
    popup().setPassword(QStringLiteral("s3cret-pw"));
    popup().OnUnlockButtonTap();
    Log::SetSink(previous);
    EXPECT_TRUE(ui.loader()->visible());
    // The request carries the password in full, while the captured log lines must not contain it.
    EXPECT_EQ(LastArgs(QStringLiteral("PrivateRoomLogin")),
              R"([{"playerId":"p-1","roomId":"locked","password":"s3cret-pw","productName":"Quillmark Poker"}])");
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("s3cret-pw")));

    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"failed","result":"","message":"Wrong password"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Wrong password"));
    EXPECT_TRUE(popup().visible());
    // A refusal by the server keeps the typed text, so the player can correct it; a success clears
    // it and closes the dialog.
    EXPECT_EQ(popup().password(), QStringLiteral("s3cret-pw"));
    EXPECT_TRUE(entered.empty());

    popup().OnUnlockButtonTap();
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"success","result":"","message":""}])");
    EXPECT_FALSE(popup().visible());
    EXPECT_TRUE(popup().password().isEmpty());
    EXPECT_EQ(EnteredIds(), QStringList{"locked"});
}

TEST_F(TableEntryTest, APasswordAnswerForARoomThatLeftTheListSaysTableNotFound)
{
    Tap("locked");
    popup().setPassword(QStringLiteral("pw"));
    popup().OnUnlockButtonTap();

    // The list is rebuilt meanwhile but still has the room: its current record is entered.
    Answer(kSearchLobby, RoomsAck({{"locked", "Velvet Room 2", true}, {"open"}}));
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"success"}])");
    EXPECT_EQ(EnteredIds(), QStringList{"locked"});
    EXPECT_EQ(entered[0].roomName, QStringLiteral("Velvet Room 2"));

    entered.clear();
    Tap("locked");
    popup().setPassword(QStringLiteral("pw"));
    popup().OnUnlockButtonTap();
    // Here the room is gone when the success arrives, so there is no record to enter. The player
    // gets a message, and both the dialog and the loader have to go.
    Answer(kSearchLobby, RoomsAck({{"open"}}));
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"success"}])");
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Table not found"));
    EXPECT_FALSE(popup().visible());
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_TRUE(entered.empty());
}

TEST_F(TableEntryTest, CancelClosesThePasswordDialogAndOfflineUnlockLeavesNoLoader)
{
    Tap("locked");
    popup().setPassword(QStringLiteral("pw"));
    // Goes offline only after the dialog is open, so it is the Unlock tap that meets the missing
    // connection. Nothing is sent, so no answer would come to take a loader away.
    online = false;
    popup().OnUnlockButtonTap();
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Internet connection not available."));
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Count(QStringLiteral("PrivateRoomLogin")), 0);
    popup().OnCloseButtonTap();
    EXPECT_FALSE(popup().visible());
    EXPECT_TRUE(popup().password().isEmpty());
}

TEST_F(TableEntryTest, ThePasswordComesBeforeTheLocationCheck)
{
    Tap("both");
    EXPECT_TRUE(popup().visible());
    EXPECT_EQ(locationRequests, 0);
    popup().setPassword(QStringLiteral("pw"));
    popup().OnUnlockButtonTap();
    Answer(QStringLiteral("PrivateRoomLogin"), R"([{"status":"success"}])");
    // The location request follows the password's success, and the table still has to wait for the
    // fix.
    EXPECT_EQ(locationRequests, 1);
    EXPECT_TRUE(entered.empty());
}

// The table holds the three endings without a fix; the fourth, a fix checked by the server,
// follows below with a refusal and a success.
TEST_F(TableEntryTest, TheLocationCheckEndsInOneOfItsFourWays)
{
    struct Case {
        const char* name;
        bool serviceOn;
        LocationResult result;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"service off", false, LocationResult::Ok,
         "Location service is disabled. Enable location service to join the table."},
        {"timed out", true, LocationResult::TimedOut, "Not able to fetch location data. Please try again."},
        {"failed", true, LocationResult::Failed, "Unable to determine device location. Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locationOn = c.serviceOn;
        // Dropped before each round, so a callback left from the round before cannot be taken for
        // a new request.
        pendingFix = nullptr;
        ui.HidePopup();
        Tap("gps");
        if (c.serviceOn) {
            EXPECT_TRUE(ui.loader()->visible());
            ASSERT_TRUE(pendingFix);
            pendingFix(0, 0, c.result);
        } else {
            EXPECT_FALSE(pendingFix);
        }
        EXPECT_FALSE(ui.loader()->visible());
        EXPECT_EQ(dialog().txtTitle().toStdString(), c.message);
        EXPECT_EQ(Count(QStringLiteral("LocationTableValidation")), 0);
        EXPECT_TRUE(entered.empty());
    }

    // A fix goes to the server; its success stores the location and enters the table.
    locationOn = true;
    ui.HidePopup();
    Tap("gps");
    pendingFix(40.5, -73.25, LocationResult::Ok);
    EXPECT_EQ(LastArgs(QStringLiteral("LocationTableValidation")),
              R"([{"playerId":"p-1","roomId":"gps","latitude":40.5,"longitude":-73.25,"productName":"Quillmark Poker"}])");
    EXPECT_TRUE(ui.loader()->visible());
    Answer(QStringLiteral("LocationTableValidation"), R"([{"status":"failed","message":"Not available in your region"}])");
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Not available in your region"));
    // The fix itself was good, but a location is stored only when the server accepts it.
    EXPECT_TRUE(storedLocations.empty());
    EXPECT_TRUE(entered.empty());

    // The refusal ended the first entry, so the same row can be tapped again and asks for a new
    // fix.
    Tap("gps");
    pendingFix(40.5, -73.25, LocationResult::Ok);
    Answer(QStringLiteral("LocationTableValidation"), R"([{"status":"success","message":""}])");
    ASSERT_EQ(storedLocations.size(), 1u);
    EXPECT_EQ(storedLocations[0], (std::pair<double, double>{40.5, -73.25}));
    EXPECT_EQ(EnteredIds(), QStringList{"gps"});
    clock.Advance(kFrame);
    EXPECT_TRUE(gameScreen.shown());
}

TEST_F(TableEntryTest, AFixThatArrivesAfterTheLobbyWasLeftDoesNothingButHideTheLoader)
{
    Tap("gps");
    lobby->Hide();
    pendingFix(1, 2, LocationResult::Ok);
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(Count(QStringLiteral("LocationTableValidation")), 0);

    // Also when the lobby is shown again in between: the old check is over.
    lobby->Show();
    Answer(QStringLiteral("GetStacks"), StakesOk());
    Answer(kSearchLobby, RoomsAck({{"gps", "Local Only", false, true}}));
    Tap("gps");
    // Keeps the callback of the first visit. When it runs, the lobby is shown again, so asking
    // whether the lobby is shown would not be enough: a check belongs to the visit that started
    // it.
    auto first = pendingFix;
    lobby->Hide();
    lobby->Show();
    first(1, 2, LocationResult::Ok);
    EXPECT_EQ(Count(QStringLiteral("LocationTableValidation")), 0);
    EXPECT_TRUE(entered.empty());
}

// --- Running games ------------------------------------------------------------------------------

TEST_F(TableEntryTest, RunningTablesJoinTheStripOnceEach)
{
    // r2 is already being played, so of the three rooms in the answer only r1 and r3 are added.
    playing = {"r2"};
    Answer(QStringLiteral("GetRunningGameList"),
           QStringLiteral(R"([{"status":"success","result":[%1,%2,%3]}])")
               .arg(RoomJson({"r1"}), RoomJson({"r2"}), RoomJson({"r3"})));
    ASSERT_EQ(miniTablesAdded.size(), 2u);
    EXPECT_EQ(miniTablesAdded[0].roomId, QStringLiteral("r1"));
    EXPECT_EQ(miniTablesAdded[1].roomId, QStringLiteral("r3"));

    Answer(QStringLiteral("GetRunningGameList"), R"([{"status":"failed","message":"Try later"}])");
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Try later"));
    EXPECT_EQ(miniTablesAdded.size(), 2u);

    // Logged out before the answer came: nothing is added.
    loginScreen.Show();
    Answer(QStringLiteral("GetRunningGameList"),
           QStringLiteral(R"([{"status":"success","result":[%1]}])").arg(RoomJson({"r9"})));
    EXPECT_EQ(miniTablesAdded.size(), 2u);
}

TEST_F(TableEntryTest, ThePopupRowsFollowTheRunningGamesAnswer)
{
    RunningGames& games = *lobby->runningGames();
    games.TournamentPopupCall(true);
    EXPECT_FALSE(games.popupVisible()); // nothing to show yet

    games.RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[%1,%2],"statusCode":"200"}])")
               .arg(RoomJson({"r1"}, 0), RoomJson({"r2"}, 1)));
    EXPECT_EQ(games.txtNotice(), QStringLiteral("Running Game! Click here."));
    EXPECT_TRUE(games.noticeIconVisible());
    ASSERT_EQ(games.count(), 2);
    // The number given to RoomJson shows up as a table number from 100 on: 0 gives "100" here and
    // 5 gives "105" below.
    EXPECT_EQ(games.at(0).txtTableNumber, QStringLiteral("100"));
    EXPECT_EQ(games.at(1).Roomid, QStringLiteral("r2"));
    EXPECT_EQ(games.at(1).Type, QStringLiteral("no_limit"));

    games.RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[%1,%2]}])").arg(RoomJson({"r2"}, 5), RoomJson({"r3"}, 6)));
    ASSERT_EQ(games.count(), 2);
    // The new answer replaces the rows instead of adding to them: r1 is gone, r2 moves from index
    // 1 to 0 and its number goes from 101 to 105.
    EXPECT_EQ(games.at(0).Roomid, QStringLiteral("r2"));
    EXPECT_EQ(games.at(0).txtTableNumber, QStringLiteral("105"));
    EXPECT_EQ(games.at(1).Roomid, QStringLiteral("r3"));

    games.RefreshRunningTable(false);
    // An object where a list is expected counts as an error: a message is shown and the two old
    // rows stay. A "failed" status, as in the next answer, empties the list and the notice
    // instead.
    Answer(QStringLiteral("CheckRunningGame"), R"([{"status":"success","result":{"roomId":"r2"}}])");
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Something went wrong."));
    EXPECT_EQ(games.count(), 2);

    games.RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"), R"([{"status":"failed","message":"No Running Game Found!"}])");
    EXPECT_TRUE(games.txtNotice().isEmpty());
    EXPECT_FALSE(games.noticeIconVisible());
    EXPECT_EQ(games.count(), 0);
}

TEST_F(TableEntryTest, ThePopupStopsTheRefreshWhileOpenAndHidingTheLobbyForgetsIt)
{
    RunningGames& games = *lobby->runningGames();
    games.RefreshRunningTable(true);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[%1]}])").arg(RoomJson({"r1"})));
    games.TournamentPopupCall(true);
    EXPECT_TRUE(games.popupVisible());
    const int before = Count(kSearchLobby);
    // Forty seconds would hold at least two refreshes of the room list, since one comes within
    // 15.1 seconds once the popup is closed. The count must not move while it is open.
    clock.Advance(40);
    EXPECT_EQ(Count(kSearchLobby), before);
    games.TournamentPopupCall(false);
    EXPECT_FALSE(games.popupVisible());
    clock.Advance(15.1);
    EXPECT_EQ(Count(kSearchLobby), before + 1);

    games.TournamentPopupCall(true);
    lobby->Hide();
    EXPECT_FALSE(games.popupVisible());
    EXPECT_EQ(games.count(), 0);
    EXPECT_TRUE(games.txtNotice().isEmpty());
}

TEST_F(TableEntryTest, JoiningARunningGameSwitchesAfterTwoSeconds)
{
    RunningGames& games = *lobby->runningGames();
    games.RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[%1,%2]}])")
               .arg(RoomJson({"cash-1"}), QStringLiteral(R"({"roomId":"t-7","isTournament":true,"tableNumber":"7"})")));

    // Set to another type first, so that the change to cash can be seen to come from the join.
    ui.selectedGameType = GameType::sng;
    games.JoinButtonTap(0);
    EXPECT_EQ(ui.selectedGameType, GameType::cash);
    EXPECT_TRUE(entered.empty()); // the table screen keeps its room
    EXPECT_TRUE(ui.loader()->visible());
    // 1.9 and then 0.2 seconds bracket the delay of two: the lobby is still there just before it
    // and gone at 2.1.
    clock.Advance(1.9);
    EXPECT_TRUE(lobby->shown());
    clock.Advance(0.2);
    EXPECT_FALSE(lobby->shown());
    EXPECT_TRUE(gameScreen.shown());

    gameScreen.Hide();
    lobby->Show();
    Answer(QStringLiteral("GetStacks"), StakesOk());
    games.RefreshRunningTable(false);
    Answer(QStringLiteral("CheckRunningGame"),
           QStringLiteral(R"([{"status":"success","result":[{"roomId":"t-7","isTournament":true,"tableNumber":"7"}]}])"));
    games.JoinButtonTap(0);
    // Unlike the cash row above, a tournament row hands its room over at the tap; the screens
    // again switch only after the two seconds.
    EXPECT_EQ(EnteredIds(), QStringList{"t-7"});
    clock.Advance(2.1);
    EXPECT_TRUE(gameScreen.shown());
}

} // namespace
