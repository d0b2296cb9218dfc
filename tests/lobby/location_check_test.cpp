// The lobby's location check over the shell's real location service, with a scripted device
// source standing in for the phone's positioning hardware.
#include "lobby_fixture.h"

#include "lobby/lobby_location.h"
#include "shell/location/location_service.h"
#include "shell/platform/location_source.h"
#include "shell/storage/preferences.h"

#include <QTemporaryDir>

namespace {

// A source that gets its position only when the test calls Fix. After Start it stays in
// Initializing, which lets a test hold the check in its waiting state for as long as it likes.
// `starts` counts the calls, including repeated ones.
class ScriptedSource final : public LocationSource {
public:
    bool enabled = true;
    int starts = 0;
    bool IsEnabledByUser() const override { return enabled; }
    void Start() override
    {
        ++starts;
        // Starting a source that already runs keeps it Running and its fix usable; from any other
        // status it goes back to Initializing.
        if (status() != Status::Running)
            SetStatus(Status::Initializing);
    }
    void Stop() override { SetStatus(Status::Stopped); }
    QString Description() const override { return QStringLiteral("scripted"); }
    void Fix(double lat, double lon)
    {
        // The coordinates are set before the status, so code that reacts to Running finds the new
        // position already there.
        SetFix(lat, lon);
        SetStatus(Status::Running);
    }
};

class LocationCheck : public LobbyTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<Preferences> preferences;
    ScriptedSource source;
    std::unique_ptr<IPLocationService> service;
    std::unique_ptr<LobbyDeviceLocation> deviceLocation;

    void SetUp() override
    {
        LobbyTest::SetUp();
        preferences = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
        service = std::make_unique<IPLocationService>(QStringLiteral("http://127.0.0.1:9/ip-location"), *requests,
                                                      *preferences, source, clock, ui);
        deviceLocation = std::make_unique<LobbyDeviceLocation>(*service);
        // The lobby made by the base fixture is replaced by one that uses the real service. This
        // has to come before ShowLobby, so that the rows are loaded into the lobby under test.
        RebuildLobby(*deviceLocation);
        ShowLobby();
        Answer(QStringLiteral("SearchLobby"), RoomsAck({{"gps", "Local Only", false, true}}));
    }
    void TearDown() override
    {
        // Users go before what they use: the panels first, then the adapter that holds a reference
        // to the service, then the service, which refers to objects of the base fixture. The base
        // is torn down last.
        selection.reset();
        lobby.reset();
        deviceLocation.reset();
        service.reset();
        LobbyTest::TearDown();
    }
    const QString kValidation = QStringLiteral("LocationTableValidation");
};

// Follows one check from the tap to the table: wait, fix, validation by the server, storage,
// entry.
TEST_F(LocationCheck, AFixTakenAfterSomeWaitsIsValidatedStoredAndTheTableEntered)
{
    lobby->OnGameButtonTap(0);
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_EQ(source.status(), LocationSource::Status::Initializing);
    clock.Advance(5);
    EXPECT_EQ(Count(kValidation), 0);
    source.Fix(40.5, -73.25);
    // The fix is not picked up at once but at the next wait; 1.1 seconds is enough for one to
    // pass.
    clock.Advance(1.1);
    EXPECT_EQ(LastArgs(kValidation),
              R"([{"playerId":"p-1","roomId":"gps","latitude":40.5,"longitude":-73.25,"productName":"Quillmark Poker"}])");
    EXPECT_EQ(source.status(), LocationSource::Status::Stopped);
    EXPECT_EQ(service->locationCordinates.latitude, 0); // stored only once the server agrees

    Answer(kValidation, R"([{"status":"success","result":"","message":""}])");
    EXPECT_EQ(service->locationCordinates.latitude, 40.5);
    EXPECT_EQ(service->locationCordinates.longitude, -73.25);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].roomId, QStringLiteral("gps"));
}

TEST_F(LocationCheck, ASourceStillStartingAfterTwentyWaitsTimesOut)
{
    // The waits are about a second each: at 19.5 seconds the check is still going, and at 20.5 the
    // twentieth has passed.
    lobby->OnGameButtonTap(0);
    clock.Advance(19.5);
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_FALSE(dialog().visible());
    clock.Advance(1);
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Not able to fetch location data. Please try again."));
    EXPECT_EQ(Count(kValidation), 0);
    EXPECT_EQ(source.status(), LocationSource::Status::Stopped);
}

TEST_F(LocationCheck, LocationSwitchedOffSaysSoAndLeavingTheLobbyEndsAWait)
{
    source.enabled = false;
    lobby->OnGameButtonTap(0);
    EXPECT_EQ(dialog().txtTitle(),
              QStringLiteral("Location service is disabled. Enable location service to join the table."));
    EXPECT_EQ(source.starts, 0);
    EXPECT_FALSE(ui.loader()->visible());

    source.enabled = true;
    // Clears the message of the first attempt, so the last expectation can only see a dialog
    // raised by the second.
    ui.HidePopup();
    lobby->OnGameButtonTap(0);
    clock.Advance(3);
    lobby->Hide();
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_EQ(source.status(), LocationSource::Status::Stopped);
    // Thirty seconds is well past the twenty waits, so a check that survived Hide() would have
    // timed out by now and shown its message.
    clock.Advance(30);
    EXPECT_EQ(Count(kValidation), 0);
    EXPECT_FALSE(dialog().visible());
}

} // namespace
