// The location service end to end: the IP lookup over real HTTP, the report through the real
// request layer, the "timezone" preference in a real INI store, and device fixes from real
// QtPositioning sources with the waits on the manual clock.
#include "shell/location/location_service.h"

#include "core/log.h"
#include "http_peer.h"
#include "net/socket_game_manager.h"
#include "shell/platform/location_source.h"
#include "shell/storage/preferences.h"
#include "shell/ui_manager.h"

#include <QDir>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNmeaPositionInfoSource>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "support/recording_channel.h"

#include <optional>

namespace {

// Upper bound for waits on real sockets, processes and NMEA replay. QTest::qWaitFor returns as
// soon as its condition holds, so only a failing run spends the full 15 seconds.
constexpr int kGenerousMs = 15000;

QString Fixture(const char* name)
{
    // QM_SOURCE_DIR must expand to a string literal, because it is joined to the path at compile
    // time.
    return QStringLiteral(QM_SOURCE_DIR "/tests/location/data/") + QLatin1String(name);
}


// The shell around the service: manual clock, the real dialogs, the real request layer over a
// recording channel, preferences in a private INI file.
struct Shell {
    // The order of the members matters, since they are constructed top to bottom: ui takes clock,
    // requests takes channel and requestContext, and preferences takes a path inside dir.
    // Destruction runs the other way, so the directory outlives the store that writes to it.
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    RecordingChannel channel;
    // Context() runs before preferences is constructed. That works because its lambdas only
    // capture this and read the members when called; calling timezone during construction would
    // touch a member that does not exist yet. The captured pointer also means a Shell must stay
    // where it was built.
    qm::test::FieldContext requestContext = Context();
    SocketGamemanager requests{channel, requestContext};
    QTemporaryDir dir;
    Preferences preferences{dir.filePath(QStringLiteral("prefs.ini"))};

    qm::test::FieldContext Context()
    {
        qm::test::FieldContext c;
        c.playerId = [] { return QStringLiteral("p-7"); };
        c.fcmRegistrationToken = [] { return QString(); };
        c.deviceId = [] { return QStringLiteral("dev-1"); };
        // Read from the store on each call rather than captured once, so a zone saved by a lookup
        // shows up in the next request built from this context.
        c.timezone = [this] { return preferences.Timezone(); };
        c.location = [] { return std::pair<double, double>{0, 0}; };
        c.tableNamespace = [] { return QString(); };
        c.networkReachable = [] { return true; };
        c.showMessage = [this](const QString& m) { ui.DisplayMessagePanel(m); };
        c.productName = QStringLiteral("Quillmark Poker");
        return c;
    }

    // A hidden panel gives an empty string even if it still holds an old title, so the tests
    // compare with QString() to say that no message is on screen.
    QString Dialog() { return ui.messagePanel()->visible() ? ui.messagePanel()->txtTitle() : QString(); }
};

// The one argument of an emitted "SendIPAddress".
QJsonObject Payload(const Emitted& e)
{
    // Arguments that do not parse, or whose first element is not an object, give an empty object.
    // The field checks then fail on empty strings instead of crashing.
    return QJsonDocument::fromJson(e.args).array().at(0).toObject();
}

// --- IP report --------------------------------------------------------------------------------

class IPReport : public ::testing::Test {
protected:
    // service comes after shell, noGps and peer because its constructor takes them, and peer.url()
    // needs the port that HttpPeer gets by listening in its own constructor. Declared later,
    // service is also destroyed before them.
    Shell shell;
    UnavailableLocationSource noGps{QStringLiteral("none")};
    HttpPeer peer;
    IPLocationService service{peer.url(), shell.requests, shell.preferences, noGps, shell.clock, shell.ui};
    CapturedLog log;

    // Runs one report and waits until it was sent or the lookup's failure was logged.
    void Report(const QString& reason)
    {
        // The count is taken before the call, so a report that goes out inside SendIPAddress
        // itself still ends the wait.
        const size_t before = shell.channel.sent.size();
        service.SendIPAddress(reason);
        // The wait runs the event loop, which also drives the peer in this same thread. The log is
        // not cleared here: an error line left by an earlier run would end the wait at once, so
        // tests that expect several failures clear it first. A failed ASSERT leaves only this
        // helper, and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shell.channel.sent.size() > before || log.Has(QStringLiteral("Error at !! SendIPAddress")); },
            kGenerousMs));
    }
};

TEST_F(IPReport, TheAnswersAddressAndTimeZoneAreReportedAndStored)
{
    struct Case {
        const char* name;
        QByteArray body;
        const char* address;
        const char* timezone; // stored afterwards
    };
    // The cases share one service and one store, so their order counts. The third and fourth
    // answers carry no zone and still expect America/New_York, stored by the second. In the last
    // body the JSON parser turns \n into a real line break, so the zone is refused while the
    // address is still reported.
    const Case cases[] = {
        {"ip wins over query", R"({"ip":"203.0.113.7","query":"198.51.100.1","timezone":"Europe/Berlin"})",
         "203.0.113.7", "Europe/Berlin"},
        {"query when ip is absent", R"({"status":"success","query":"198.51.100.1","timezone":"America/New_York"})",
         "198.51.100.1", "America/New_York"},
        {"empty ip names no address", R"({"ip":"","query":"198.51.100.2"})", "198.51.100.2", "America/New_York"},
        {"no address at all", R"({"status":"success","country":"DE"})", "NA", "America/New_York"},
        {"a value that is no zone name is not stored", R"({"ip":"203.0.113.9","timezone":"Europe/Berlin\n[x]"})",
         "203.0.113.9", "America/New_York"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that a size of one, and sent[0], speak of this case's report
        // alone.
        shell.channel.sent.clear();
        peer.body = c.body;
        Report(QStringLiteral("login"));
        ASSERT_EQ(shell.channel.sent.size(), 1u);
        const Emitted& e = shell.channel.sent[0];
        EXPECT_EQ(e.event, QStringLiteral("SendIPAddress"));
        EXPECT_EQ(e.route.kind, RequestRoute::Kind::Root);
        const QJsonObject p = Payload(e);
        EXPECT_EQ(p.value(u"playerId").toString(), QStringLiteral("p-7"));
        EXPECT_EQ(p.value(u"eventName").toString(), QStringLiteral("login"));
        EXPECT_EQ(p.value(u"ipAddress").toString(), QLatin1String(c.address));
        // Checked without another turn of the event loop after the wait, so the zone has to be
        // stored in the same pass that sends the report.
        EXPECT_EQ(shell.preferences.Timezone(), QLatin1String(c.timezone));
        // Nothing follows from the acknowledgement, whatever it says.
        e.ack(QJsonArray{QJsonObject{{"status", "failure"}, {"message", "ignored"}}});
        EXPECT_EQ(shell.Dialog(), QString());
    }
    // Five cases, five requests: each report makes exactly one lookup, with no answer reused and
    // no retry.
    EXPECT_EQ(peer.requestLines.size(), 5);
    EXPECT_TRUE(peer.requestLines.at(0).startsWith("GET /ip-location HTTP/1.1"));
}

TEST_F(IPReport, TheReasonTravelsWithTheReportAndTheNextTournamentRequestCarriesTheZone)
{
    peer.body = R"({"query":"198.51.100.1","timezone":"Asia/Kolkata"})";
    Report(QStringLiteral("reconnect"));
    ASSERT_EQ(shell.channel.sent.size(), 1u);
    EXPECT_EQ(Payload(shell.channel.sent[0]).value(u"eventName").toString(), QStringLiteral("reconnect"));

    // This follows the zone through the whole chain: the lookup stores it in preferences,
    // requestContext.timezone reads it back, and the request layer puts it in the payload. The
    // request must be sent within the call, as the next line checks without waiting.
    shell.requests.getTournamentInfo(QStringLiteral("t-1"), QStringLiteral("sng"), {});
    ASSERT_EQ(shell.channel.sent.size(), 2u);
    EXPECT_EQ(Payload(shell.channel.sent[1]).value(u"timezone").toString(), QStringLiteral("Asia/Kolkata"));
}

TEST_F(IPReport, AFailedLookupSendsNothingKeepsTheZoneAndSaysWhyInTheLog)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* logged;
    };
    // Several bodies would be usable but for one flaw. The 500 answer holds a valid address and
    // zone, so the status alone must stop it. The numeric ip comes with a valid zone, which must
    // not be stored when the address is rejected. The last is well-formed JSON with 200 * 1024 =
    // 204800 bytes of padding, so only its size can be the reason.
    const Case cases[] = {
        {"HTTP 500", 500, R"({"ip":"203.0.113.7","timezone":"Asia/Tokyo"})", "lookup failed"},
        {"not JSON", 200, "<html>rate limited</html>", "not a JSON object"},
        {"a list", 200, R"(["203.0.113.7"])", "not a JSON object"},
        {"an address of the wrong type", 200, R"({"ip":2030113007,"timezone":"Asia/Tokyo"})", "ip: expected"},
        {"an answer far too large", 200,
         R"({"ip":"203.0.113.7","timezone":"Asia/Tokyo","pad":")" + QByteArray(200 * 1024, 'x') + R"("})",
         "Error at !! SendIPAddress"},
    };
    // Differs from the Asia/Tokyo in the bodies, so a zone stored from a failed answer would show.
    shell.preferences.SetTimezone(QStringLiteral("Europe/Paris"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's error line would end Report at once, and the log check
        // could pass on old text.
        log.lines.clear();
        peer.status = c.status;
        peer.reason = c.status == 200 ? "OK" : "Internal Server Error";
        peer.body = c.body;
        Report(QStringLiteral("login"));
        EXPECT_TRUE(shell.channel.sent.empty());
        EXPECT_TRUE(log.Has(QLatin1String(c.logged))) << log.lines.join(u'\n').toStdString();
        EXPECT_EQ(shell.preferences.Timezone(), QStringLiteral("Europe/Paris"));
        EXPECT_EQ(shell.Dialog(), QString()); // the player is not bothered
    }
}

TEST_F(IPReport, AServerThatIsDownSendsNothing)
{
    // The service was already built with this port, so its lookup still aims here.
    peer.close(); // the port refuses connections from now on
    Report(QStringLiteral("login"));
    EXPECT_TRUE(shell.channel.sent.empty());
    EXPECT_TRUE(log.Has(QStringLiteral("Error at !! SendIPAddress : lookup failed")));
}

TEST_F(IPReport, OnlyTheConfiguredHttpAddressIsFetched)
{
    // Addresses that are not http(s) are refused before anything is read.
    QTemporaryDir dir;
    // The file exists and holds a well-formed answer, so a service that did read it would send a
    // report and fail the test.
    const QString secret = dir.filePath(QStringLiteral("answer.json"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"ip":"10.0.0.1"})");
    f.close();
    for (const QString& address : {QUrl::fromLocalFile(secret).toString(), QStringLiteral("data:application/json,{}"),
                                   QStringLiteral("/ip-location"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        log.lines.clear();
        service.FindIPAddressAPI = address;
        // Called directly rather than through Report: the refusal has to be logged before the call
        // returns, since the next line checks without waiting.
        service.SendIPAddress(QStringLiteral("login"));
        EXPECT_TRUE(log.Has(QStringLiteral("not an http(s) address")));
        // There is no event to wait for when nothing should happen, so the event loop gets 50 ms
        // in which a wrongly started lookup could show itself.
        QTest::qWait(50);
        EXPECT_TRUE(shell.channel.sent.empty());
    }

    // A redirect may not take the lookup to another host: the answer cannot choose the address.
    HttpPeer elsewhere;
    // A complete answer, so following the redirect would show twice: as a request line here and as
    // a report in the channel.
    elsewhere.body = R"({"ip":"10.9.9.9"})";
    service.FindIPAddressAPI = peer.url();
    peer.status = 302;
    peer.reason = "Found";
    // Both the host name and the port differ from the first address, although both servers run on
    // this machine. The peer inserts extraHeaders as they are, so the line needs its own \r\n.
    peer.extraHeaders = "Location: " + QStringLiteral("http://localhost:%1/ip-location").arg(elsewhere.port()).toUtf8() + "\r\n";
    log.lines.clear();
    Report(QStringLiteral("login"));
    EXPECT_TRUE(shell.channel.sent.empty());
    EXPECT_TRUE(elsewhere.requestLines.isEmpty());
}

TEST(IPReportLifetime, AServiceDestroyedDuringALookupSendsNothing)
{
    Shell shell;
    UnavailableLocationSource noGps{QStringLiteral("none")};
    HttpPeer peer;
    peer.silent = true; // takes the request, never answers
    // Held by pointer so that the service can be destroyed while the peer and the shell it was
    // given live on.
    auto service = std::make_unique<IPLocationService>(peer.url(), shell.requests, shell.preferences, noGps,
                                                       shell.clock, shell.ui);
    service->SendIPAddress(QStringLiteral("login"));
    // Waits until the peer holds the request, so that the reset hits a lookup under way and not
    // one still to be sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.requestLines.isEmpty(); }, kGenerousMs));
    service.reset();
    QTest::qWait(50);
    EXPECT_TRUE(shell.channel.sent.empty());
}

TEST(IPReportDefaults, TheLookupAddressIsTheServerBaseUrlUnlessTheDeploymentSetsOne)
{
    // The machine running the tests may have the variable set, which would hide the address built
    // from the base URL.
    qunsetenv(IPLocationService::kFindIPAddressAPIEnvironment);
    EXPECT_EQ(IPLocationService::DefaultFindIPAddressAPI(QStringLiteral("http://127.0.0.1:3000")),
              QStringLiteral("http://127.0.0.1:3000/ip-location"));
    // The base URL ends in a slash here, and the result must still have only one before the path.
    EXPECT_EQ(IPLocationService::DefaultFindIPAddressAPI(QStringLiteral("https://poker.example/")),
              QStringLiteral("https://poker.example/ip-location"));
    // The variable's value is taken whole: the base URL is ignored and no /ip-location is added.
    qputenv(IPLocationService::kFindIPAddressAPIEnvironment, "https://geo.example/json");
    EXPECT_EQ(IPLocationService::DefaultFindIPAddressAPI(QStringLiteral("http://127.0.0.1:3000")),
              QStringLiteral("https://geo.example/json"));
    // The environment belongs to the whole process, so a value left here would reach later tests.
    // The checks above are EXPECTs, so this line runs even when one fails.
    qunsetenv(IPLocationService::kFindIPAddressAPIEnvironment);
}

// The practice server answers the default lookup path with the caller's address.
TEST(IPReportPracticeServer, TheDefaultAddressIsAnsweredByThePracticeServer)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString serverDir = QStringLiteral(QM_SOURCE_DIR "/server");
    if (node.isEmpty() || !QDir(serverDir + QStringLiteral("/node_modules")).exists())
        GTEST_SKIP() << "node or the practice server's modules are not installed";
    // QProcess kills a process that is still running when it is destroyed, so an ASSERT that
    // leaves the test early does not leave the server behind.
    QProcess server;
    server.setWorkingDirectory(serverDir);
    // Keeps the error output apart, so the address is searched for in standard output only and the
    // errors remain for the failure message.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    // The port is given as 0, so the address to use is the one the server prints. The zone given
    // here is the one expected in the preferences at the end.
    server.start(node, {QStringLiteral("src/index.js"), QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("--bots"),
                        QStringLiteral("0"), QStringLiteral("--timezone"), QStringLiteral("Asia/Tokyo")});
    ASSERT_TRUE(server.waitForStarted(kGenerousMs));
    QString baseUrl;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // peek leaves the output in the buffer, so each poll sees it from the start even if it
        // arrives in pieces. The line has to come within the first 4096 bytes.
        const QString out = QString::fromUtf8(server.peek(4096));
        const auto m = QRegularExpression(QStringLiteral("practice server listening on (http://\\S+)")).match(out);
        if (m.hasMatch())
            baseUrl = m.captured(1);
        return !baseUrl.isEmpty();
    },
                                30000))
        << server.readAllStandardError().toStdString();

    Shell shell;
    UnavailableLocationSource noGps{QStringLiteral("none")};
    qunsetenv(IPLocationService::kFindIPAddressAPIEnvironment);
    IPLocationService service(IPLocationService::DefaultFindIPAddressAPI(baseUrl), shell.requests,
                              shell.preferences, noGps, shell.clock, shell.ui);
    service.SendIPAddress(QStringLiteral("login"));
    // An EXPECT, so that the server is still stopped below when no report comes; the ASSERT on the
    // count then ends the test before sent[0] is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.channel.sent.empty(); }, kGenerousMs));
    server.terminate();
    server.waitForFinished(kGenerousMs);
    ASSERT_EQ(shell.channel.sent.size(), 1u);
    EXPECT_EQ(Payload(shell.channel.sent[0]).value(u"ipAddress").toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(shell.preferences.Timezone(), QStringLiteral("Asia/Tokyo"));
}

// --- Device location --------------------------------------------------------------------------

class DeviceLocation : public ::testing::Test {
protected:
    Shell shell;
    CapturedLog log;
    // Adds 1 for each onGPSCollect(true) and 100 for each onGPSCollect(false), so one number tells
    // both: 1 is a single success, 101 would be one of each.
    int collected = 0;

    std::unique_ptr<IPLocationService> Service(LocationSource& source)
    {
        // The service is given the source by reference, so each test declares its source first and
        // lets it outlive the service. The lookup address plays no part, as no test of this
        // fixture calls SendIPAddress.
        auto s = std::make_unique<IPLocationService>(QStringLiteral("http://127.0.0.1:9/ip-location"), shell.requests,
                                                     shell.preferences, source, shell.clock, shell.ui);
        QObject::connect(s.get(), &IPLocationService::onGPSCollect, [this](bool ok) { collected += ok ? 1 : 100; });
        return s;
    }
};

TEST_F(DeviceLocation, AFixFromTheNmeaLogIsStoredShownAndAnnounced)
{
    auto source = GeoLocationSource::NmeaFile(Fixture("inside_area.nmea"));
    ASSERT_TRUE(source);
    auto service = Service(*source);
    EXPECT_EQ(service->locationCordinates.latitude, 0);
    EXPECT_EQ(service->locationCordinates.longitude, 0);

    service->CheckGPSLocationFunction();
    EXPECT_EQ(shell.Dialog(), QString()); // the outcome comes from the clock, not inside the call
    shell.clock.Advance(0.1);
    EXPECT_EQ(shell.Dialog(), QStringLiteral("GPS:52.5163,13.3777"));
    // Each single-precision reading reaches the double through its 7-digit text.
    EXPECT_EQ(service->locationCordinates.latitude, 52.5163);
    EXPECT_EQ(service->locationCordinates.longitude, 13.3777);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(source->status(), LocationSource::Status::Stopped);
    // The check logs a maxWait line for each one-second wait, so having none shows that the fix
    // was taken at the first look.
    EXPECT_TRUE(log.Matching(QStringLiteral("maxWait: ")).isEmpty());
}

TEST_F(DeviceLocation, AFixThatComesDuringTheWaitsIsTaken)
{
    // The log opens with three epochs without a fix: the check waits, one second at a time.
    auto source = GeoLocationSource::NmeaFile(Fixture("late_fix.nmea"));
    ASSERT_TRUE(source);
    auto service = Service(*source);
    service->CheckGPSLocationFunction();
    shell.clock.Advance(0.1); // the first look finds no fix: the check is waiting
    EXPECT_TRUE(service->IsCheckingGPSLocation());

    // The replay runs on real time; the check's waits run on the manual clock, so the fix is
    // taken when the current wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == LocationSource::Status::Running; }, kGenerousMs));
    EXPECT_EQ(shell.Dialog(), QString());
    shell.clock.Advance(1.0);
    // Advancing by one second ends just one of the twenty waits, so the countdown shows a single
    // line, 19.
    EXPECT_EQ(log.Matching(QStringLiteral("maxWait: ")), QStringList{QStringLiteral("maxWait: 19")});
    EXPECT_EQ(shell.Dialog(), QStringLiteral("GPS:52.5163,13.3777"));
    EXPECT_EQ(service->locationCordinates.latitude, 52.5163);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(source->status(), LocationSource::Status::Stopped);
}

TEST_F(DeviceLocation, NoFixAfterTwentyWaitsTimesOutAndKeepsTheLastLocation)
{
    auto source = GeoLocationSource::NmeaFile(Fixture("no_fix.nmea"));
    ASSERT_TRUE(source);
    auto service = Service(*source);
    // Not zero, so that keeping the last location can be told from resetting it.
    service->locationCordinates = {48.8566, 2.3522};

    service->CheckGPSLocationFunction();
    // After 19.5 seconds nineteen waits are over and the twentieth is running. The further second
    // below brings the clock to 20.5, past the end of the last one.
    shell.clock.Advance(19.5);
    EXPECT_EQ(shell.Dialog(), QString()); // one wait is left
    EXPECT_TRUE(service->IsCheckingGPSLocation());
    service->CheckGPSLocationFunction(); // a second request meanwhile is ignored
    shell.clock.Advance(1.0);

    EXPECT_EQ(shell.Dialog(), QStringLiteral("Timed out."));
    EXPECT_TRUE(log.Has(QStringLiteral("Timed out")));
    // Twenty lines, from 19 down to 0, compared as a whole list: a second countdown started by the
    // ignored request would add lines and fail here.
    QStringList expected;
    for (int left = 19; left >= 0; --left)
        expected << QStringLiteral("maxWait: %1").arg(left);
    EXPECT_EQ(log.Matching(QStringLiteral("maxWait: ")), expected);
    EXPECT_EQ(service->locationCordinates.latitude, 48.8566);
    EXPECT_EQ(service->locationCordinates.longitude, 2.3522);
    // A timeout emits onGPSCollect neither with true nor with false.
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(source->status(), LocationSource::Status::Stopped); // the receiver is not left on
    EXPECT_FALSE(service->IsCheckingGPSLocation());
}

TEST_F(DeviceLocation, AFailingOrAbsentServiceSaysSoAndStoresNothing)
{
    // The factory hands over a source whose device cannot be opened, so it exists but fails once
    // started. The file belongs to the source, and the source to the parent passed in.
    GeoLocationSource unplugged(QStringLiteral("unplugged receiver"), [](QObject* parent) -> QGeoPositionInfoSource* {
        auto* s = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        s->setDevice(new QFile(QStringLiteral("/nonexistent/receiver.nmea"), s));
        return s;
    });
    UnavailableLocationSource none(QStringLiteral("no location source"));
    struct Case {
        const char* name;
        LocationSource* source;
        const char* shown;
        const char* logged;
    };
    // A null logged text means that the case makes no demand on the log, not that the log must be
    // empty.
    const Case cases[] = {
        {"failure", &unplugged, "Unable to determine device location.", "Unable to determine device location"},
        {"disabled", &none, "Location service is disabled.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        // Both cases share one shell, so the first message would otherwise still be on screen when
        // the second is checked.
        shell.ui.HidePopup();
        auto service = Service(*c.source);
        service->CheckGPSLocationFunction();
        shell.clock.Advance(0.1);
        EXPECT_EQ(shell.Dialog(), QLatin1String(c.shown));
        if (c.logged) {
            EXPECT_TRUE(log.Has(QLatin1String(c.logged)));
        }
        EXPECT_TRUE(log.Matching(QStringLiteral("maxWait: ")).isEmpty());
        EXPECT_EQ(service->locationCordinates.latitude, 0);
        EXPECT_EQ(collected, 0);
    }
}

TEST_F(DeviceLocation, TheLobbysRoutineReportsItsOutcomeAndStopsTheSourceWhenCancelled)
{
    auto source = GeoLocationSource::NmeaFile(Fixture("no_fix.nmea"));
    ASSERT_TRUE(source);
    auto service = Service(*source);
    // Only the address matters: it is the key under which the clock files the waits and by which
    // CancelOwner finds them. The value is never read.
    const int owner = 0;
    std::optional<IPLocationService::Fix> outcome;

    // Two callers share the source; it stops only when the last one is done.
    int other = 0;
    service->RequestDeviceLocation(&other, [&](const IPLocationService::Fix& f) { outcome = f; });
    // This callback must never run: cancelling the owner drops the request without reporting an
    // outcome.
    service->RequestDeviceLocation(&owner, [&](const IPLocationService::Fix&) { ADD_FAILURE() << "cancelled"; });
    shell.clock.Advance(3.0);
    shell.clock.CancelOwner(&owner); // the row was removed by a list rebuild
    // Still looking for a fix, because the other caller's waits go on.
    EXPECT_EQ(source->status(), LocationSource::Status::Initializing);
    // Together with the 3 seconds above this makes 23, past the twenty one-second waits of the
    // remaining caller.
    shell.clock.Advance(20.0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->outcome, IPLocationService::FixOutcome::TimedOut);
    EXPECT_EQ(source->status(), LocationSource::Status::Stopped);

    // A caller that goes away alone stops the source at once.
    outcome.reset();
    // The same owner can ask again after being cancelled. This time nobody else holds the source,
    // so the next cancel must stop it without the clock moving.
    service->RequestDeviceLocation(&owner, [&](const IPLocationService::Fix& f) { outcome = f; });
    EXPECT_EQ(source->status(), LocationSource::Status::Initializing);
    shell.clock.CancelOwner(&owner);
    EXPECT_EQ(source->status(), LocationSource::Status::Stopped);
    // Longer than a full countdown, so a wait that survived the cancel would have timed out and
    // set outcome by now.
    shell.clock.Advance(21.0);
    EXPECT_FALSE(outcome);

    // A fixed outcome carries the coordinates and leaves locationCordinates to the caller.
    auto londonLog = GeoLocationSource::NmeaFile(Fixture("outside_area.nmea"));
    auto london = Service(*londonLog);
    london->RequestDeviceLocation(&owner, [&](const IPLocationService::Fix& f) { outcome = f; });
    shell.clock.Advance(0.1);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->outcome, IPLocationService::FixOutcome::Fixed);
    EXPECT_EQ(outcome->coordinates.latitude, 51.5007);
    EXPECT_EQ(outcome->coordinates.longitude, -0.1246);
    // Unlike CheckGPSLocationFunction, this routine passes the fix only to its callback: the
    // service's own coordinates stay at zero and onGPSCollect is not emitted.
    EXPECT_EQ(london->locationCordinates.latitude, 0);
    EXPECT_EQ(collected, 0);
}

} // namespace
