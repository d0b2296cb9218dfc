// The position sources against real QtPositioning: NMEA logs replayed in simulation mode.
#include "shell/platform/location_source.h"

#include "core/log.h"

#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "support/recording_channel.h"

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(QM_SOURCE_DIR "/tests/location/data/") + QLatin1String(name);
}

constexpr int kGenerousMs = 15000;


TEST(NmeaLocationSource, ReplaysTheLogsPositionAsALiveFix)
{
    struct Case {
        const char* file;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"inside_area.nmea", 52.5163, 13.3777},  // central Berlin
        {"outside_area.nmea", 51.5007, -0.1246}, // central London: west longitude is negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto source = GeoLocationSource::NmeaFile(Fixture(c.file));
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->IsEnabledByUser());
        EXPECT_EQ(source->status(), LocationSource::Status::Stopped);
        source->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == LocationSource::Status::Running; }, kGenerousMs));
        ASSERT_TRUE(source->hasFix());
        EXPECT_NEAR(source->lastLatitude(), c.latitude, 1e-5);
        EXPECT_NEAR(source->lastLongitude(), c.longitude, 1e-5);
        source->Stop();
        EXPECT_EQ(source->status(), LocationSource::Status::Stopped);
        EXPECT_TRUE(source->hasFix()); // the last fix is kept after stopping
    }
}

TEST(NmeaLocationSource, ALogWithoutAFixStaysInitialising)
{
    auto source = GeoLocationSource::NmeaFile(Fixture("no_fix.nmea"));
    ASSERT_TRUE(source);
    source->Start();
    // Several of the log's one-second epochs without a fix go by; none counts as a fix.
    QTest::qWait(2500);
    EXPECT_EQ(source->status(), LocationSource::Status::Initializing);
    EXPECT_FALSE(source->hasFix());
    source->Stop();
}

TEST(NmeaLocationSource, EachStartReplaysTheLogFromItsFirstSentence)
{
    auto source = GeoLocationSource::NmeaFile(Fixture("late_fix.nmea"));
    ASSERT_TRUE(source);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        source->Start();
        // The log opens with three epochs without a fix, so each run starts initialising.
        EXPECT_EQ(source->status(), LocationSource::Status::Initializing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == LocationSource::Status::Running; }, kGenerousMs));
        source->Stop();
    }
}

TEST(GeoLocationSourceTest, AReceiverThatCannotBeOpenedFails)
{
    // A serial receiver that is gone: QtPositioning reports an access error when it starts.
    GeoLocationSource source(QStringLiteral("unplugged receiver"), [](QObject* parent) -> QGeoPositionInfoSource* {
        auto* s = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        s->setDevice(new QFile(QStringLiteral("/nonexistent/receiver.nmea"), s));
        return s;
    });
    CapturedLog log;
    EXPECT_TRUE(source.IsEnabledByUser());
    source.Start();
    EXPECT_EQ(source.status(), LocationSource::Status::Failed);
    EXPECT_FALSE(source.hasFix());
    EXPECT_TRUE(log.Has(QStringLiteral("unplugged receiver failed")));
}

TEST(ChoosingTheSource, TheOptionWinsOverTheEnvironment)
{
    qputenv(LocationSourceOptions::kNmeaEnvironment, "/from/environment.nmea");
    EXPECT_EQ(LocationSourceOptions::ChooseNmeaFile(QStringLiteral("/from/option.nmea")),
              QStringLiteral("/from/option.nmea"));
    EXPECT_EQ(LocationSourceOptions::ChooseNmeaFile(QString()), QStringLiteral("/from/environment.nmea"));
    qunsetenv(LocationSourceOptions::kNmeaEnvironment);
    EXPECT_EQ(LocationSourceOptions::ChooseNmeaFile(QString()), QString());
}

TEST(ChoosingTheSource, ANamedLogIsReplayedAndAnUnreadableOneGivesNoLocation)
{
    CapturedLog log;
    auto replay = CreateLocationSource(Fixture("inside_area.nmea"));
    EXPECT_TRUE(replay->IsEnabledByUser());
    EXPECT_TRUE(replay->Description().endsWith(QStringLiteral("inside_area.nmea")));

    // A wrong path must not fall back to the real device silently.
    auto missing = CreateLocationSource(QStringLiteral("/nonexistent/route.nmea"));
    EXPECT_FALSE(missing->IsEnabledByUser());
    missing->Start();
    EXPECT_EQ(missing->status(), LocationSource::Status::Stopped);
    EXPECT_TRUE(log.Has(QStringLiteral("cannot read the NMEA log /nonexistent/route.nmea; no location available")));
}

} // namespace
