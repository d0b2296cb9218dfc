// The sound player: start-up preferences and sources, clip files, vibration, and real playback
// heard on the PulseAudio server's monitor.
#include "audio_capture.h"

#include "core/log.h"
#include "shell/platform/vibrator.h"
#include "shell/sound/sound_manager.h"
#include "shell/storage/preferences.h"

#include <QFileInfo>
#include <QSet>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

QUrl ClipFolder()
{
    return QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/assets/sounds/"));
}

struct PlayOperation {
    const char* name;
    void (SoundManager::*play)();
    QSoundEffect* (SoundManager::*source)() const;
};

const PlayOperation kOperations[] = {
    {"AttentionSoundOnce", &SoundManager::AttentionSoundOnce, &SoundManager::Attention},
    {"Card_DealtClickOnce", &SoundManager::Card_DealtClickOnce, &SoundManager::Card_Dealt},
    {"CheckClickOnce", &SoundManager::CheckClickOnce, &SoundManager::Check},
    {"CallClickOnce", &SoundManager::CallClickOnce, &SoundManager::call_raise},
    {"RaiseClickOnce", &SoundManager::RaiseClickOnce, &SoundManager::Raise},
    {"FoldClickOnce", &SoundManager::FoldClickOnce, &SoundManager::Fold},
    {"chips_moved_to_potClickOnce", &SoundManager::chips_moved_to_potClickOnce,
     &SoundManager::chips_moved_to_pot},
    {"chips_moved_from_potClickOnce", &SoundManager::chips_moved_from_potClickOnce,
     &SoundManager::chips_moved_from_pot},
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
    }

    // A source still loading its clip when it goes, or when the process ends, races Qt's sample
    // cache and its loading thread (a leak report at exit, now and then a crash after the last
    // test has passed): a player is let go only once its sources have finished loading.
    void TearDown() override { LetThePlayerGo(); }
    void LetThePlayerGo()
    {
        if (player)
            WaitUntilLoaded();
        player.reset();
    }

    SoundManager& Start()
    {
        LetThePlayerGo();
        player = std::make_unique<SoundManager>(*prefs, vibrator, ClipFolder(), Output());
        return *player;
    }
    // The device the player plays on; null: the default output.
    virtual QAudioDevice Output() const { return QAudioDevice(); }

    // Waits until every source has finished loading; false when one failed or none finished.
    bool WaitUntilLoaded()
    {
        const auto done = [this] {
            for (QSoundEffect* s : player->allAudios())
                if (s->status() != QSoundEffect::Ready && s->status() != QSoundEffect::Error)
                    return false;
            return true;
        };
        if (!QTest::qWaitFor(done, 30000))
            return false;
        for (QSoundEffect* s : player->allAudios())
            if (s->status() != QSoundEffect::Ready)
                return false;
        return true;
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    RecordingVibrator vibrator;
    std::unique_ptr<SoundManager> player;
};

// --- Start-up ---------------------------------------------------------------------------

TEST_F(SoundTest, StartUpCreatesMissingSwitchesAsOnAndKeepsStoredValues)
{
    struct Case {
        const char* name;
        std::optional<int> sound, vibration, push; // stored before start; nullopt = absent
        int wantSound, wantVibration, wantPush;
    };
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, std::nullopt, 1, 1, 1},
        {"player switched sound and vibration off", 0, 0, std::nullopt, 0, 0, 1},
        {"only push notifications off", std::nullopt, std::nullopt, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {Preferences::kSound, Preferences::kVibration,
                                Preferences::kPushNotification})
            prefs->DeleteKey(QString::fromLatin1(key));
        if (c.sound) prefs->SetInt(QString::fromLatin1(Preferences::kSound), *c.sound);
        if (c.vibration) prefs->SetInt(QString::fromLatin1(Preferences::kVibration), *c.vibration);
        if (c.push) prefs->SetInt(QString::fromLatin1(Preferences::kPushNotification), *c.push);

        Start();

        // A fresh reader of the same file sees the values: they were written, not just cached.
        Preferences reread(dir.filePath(QStringLiteral("prefs.ini")));
        for (const char* key : {Preferences::kSound, Preferences::kVibration,
                                Preferences::kPushNotification})
            EXPECT_TRUE(reread.HasKey(QString::fromLatin1(key))) << key;
        EXPECT_EQ(reread.GetInt(QString::fromLatin1(Preferences::kSound), -1), c.wantSound);
        EXPECT_EQ(reread.GetInt(QString::fromLatin1(Preferences::kVibration), -1), c.wantVibration);
        EXPECT_EQ(reread.GetInt(QString::fromLatin1(Preferences::kPushNotification), -1),
                  c.wantPush);
    }
}

TEST_F(SoundTest, StartUpCollectsOneSourcePerSoundUnderParent)
{
    SoundManager& sm = Start();
    QSet<QSoundEffect*> named;
    for (const PlayOperation& op : kOperations)
        named.insert((sm.*op.source)());
    const QSet<QSoundEffect*> collected(sm.allAudios().begin(), sm.allAudios().end());
    EXPECT_EQ(collected, named) << "allAudios is every named sound";
    EXPECT_EQ(sm.allAudios().size(), named.size()) << "each sound once";
    for (QSoundEffect* s : sm.allAudios())
        EXPECT_EQ(s->parent(), sm.Parent()) << s->objectName().toStdString();

    // Each sound plays its own clip.
    for (const SoundManager::Clip& clip : SoundManager::Clips()) {
        QSoundEffect* s = sm.findChild<QSoundEffect*>(QString::fromLatin1(clip.sound));
        ASSERT_NE(s, nullptr) << clip.sound;
        EXPECT_EQ(s->source(), ClipFolder().resolved(QUrl(QString::fromLatin1(clip.file))));
    }
}

TEST_F(SoundTest, EveryClipIsASmallPlainPcmWavThatLoads)
{
    SoundManager& sm = Start();
    QSet<QString> files;
    for (const SoundManager::Clip& clip : SoundManager::Clips()) {
        SCOPED_TRACE(clip.file);
        files.insert(QString::fromLatin1(clip.file));
        const QFileInfo info(ClipFolder().resolved(QUrl(QString::fromLatin1(clip.file))).toLocalFile());
        ASSERT_TRUE(info.exists());
        EXPECT_LT(info.size(), 100 * 1024);
    }
    EXPECT_EQ(files.size(), SoundManager::Clips().size()) << "every sound has a clip of its own";

    const bool loaded = WaitUntilLoaded();
    for (QSoundEffect* s : sm.allAudios())
        EXPECT_EQ(s->status(), QSoundEffect::Ready)
            << s->source().toString().toStdString() << " did not decode";
    EXPECT_TRUE(loaded);
}

// --- Vibration ----------------------------------------------------------------------------

TEST_F(SoundTest, VibrateObeysTheVibrationSwitchAtEachCall)
{
    SoundManager& sm = Start();
    const QString key = QString::fromLatin1(Preferences::kVibration);
    struct Step {
        const char* name;
        std::optional<int> value; // nullopt: key removed after start
        int buzzes;
    };
    const Step steps[] = {
        {"on (created at start)", 1, 1},
        {"switched off", 0, 0},
        {"switched back on", 1, 1},
        {"missing key counts as on", std::nullopt, 1},
        {"any value other than 1 is off", 2, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.value)
            prefs->SetInt(key, *step.value);
        else
            prefs->DeleteKey(key);
        vibrator.count = 0;
        sm.Vibrate();
        EXPECT_EQ(vibrator.count, step.buzzes);
    }
}

TEST(DesktopVibratorTest, SaysOnceThatItCannotVibrate)
{
    QStringList lines;
    Log::Sink previous = Log::SetSink([&](const QString& line) { lines.append(line); });
    DesktopVibrator vibrator;
    vibrator.Vibrate();
    vibrator.Vibrate();
    vibrator.Vibrate();
    Log::SetSink(std::move(previous));
    EXPECT_EQ(lines, QStringList{QString::fromLatin1(DesktopVibrator::kNoMotorLine)});
}

// --- Playback, heard on the audio server ---------------------------------------------------

class PlaybackTest : public SoundTest {
protected:
    static constexpr int kAudible = 1000; // of 32767: a clip at normal volume peaks far above

    void SetUp() override
    {
        if (!PulseAudioReachable())
            GTEST_SKIP() << "No PulseAudio server reachable (pactl info failed): playback cannot "
                            "be heard. scripts/test.sh starts one with a null sink.";
        SoundTest::SetUp();
        static int serial = 0;
        const QString name = QStringLiteral("qm_sound_tests_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(++serial);
        QString why;
        ASSERT_TRUE(sink.Load(name, &why)) << why.toStdString();
        ASSERT_TRUE(capture.Start(sink.Monitor(), &why)) << why.toStdString();
    }

    void TearDown() override { LetThePlayerGo(); } // before its sink is unloaded

    // The player plays into this test's own sink instead of the default output.
    QAudioDevice Output() const override { return sink.Device(); }

    // Calls every play operation while the capture runs and checks that nothing was heard
    // over the next second, and that no source even started.
    void ExpectEveryOperationSilent()
    {
        ASSERT_TRUE(capture.WaitForQuiet(0.3, 20000)) << "the output never went quiet";
        const qsizetype from = capture.Position();
        for (const PlayOperation& op : kOperations)
            (player.get()->*op.play)();
        for (QSoundEffect* s : player->allAudios())
            EXPECT_FALSE(s->isPlaying()) << s->objectName().toStdString();
        ASSERT_TRUE(capture.WaitForBytes(from + AudioCapture::kBytesPerSecond, 20000));
        EXPECT_LE(capture.Peak(from, capture.Position()), AudioCapture::kSilence);
    }

    void ExpectHeard(const PlayOperation& op)
    {
        ASSERT_TRUE(capture.WaitForQuiet(0.3, 20000)) << "the output never went quiet";
        const qsizetype from = capture.Position();
        (player.get()->*op.play)();
        EXPECT_TRUE(capture.WaitForSound(from, kAudible, 15000))
            << op.name << " was not heard (peak " << capture.Peak(from, capture.Position()) << ")";
    }

    PrivateSink sink;
    AudioCapture capture; // declared after the sink: stops recording before the sink goes
};

// Volumes are checked with an audio server only: without an output device Qt's sound effect
// reports a fixed volume of 1 once its clip has loaded.
TEST_F(PlaybackTest, StartUpSetsEveryVolumeFromTheSoundSwitch)
{
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        prefs->SetInt(QString::fromLatin1(Preferences::kSound), sound);
        Start();
        ASSERT_TRUE(WaitUntilLoaded());
        for (QSoundEffect* s : player->allAudios())
            EXPECT_FLOAT_EQ(s->volume(), sound == 1 ? 1.0f : 0.0f) << s->objectName().toStdString();
    }
}

TEST_F(PlaybackTest, EveryPlayOperationIsHeardWithSoundOn)
{
    Start();
    ASSERT_TRUE(WaitUntilLoaded());
    for (const PlayOperation& op : kOperations) {
        SCOPED_TRACE(op.name);
        ExpectHeard(op);
    }
}

TEST_F(PlaybackTest, SoundOffFromTheStartIsSilentUntilSwitchedOn)
{
    prefs->SetInt(QString::fromLatin1(Preferences::kSound), 0);
    Start();
    ASSERT_TRUE(WaitUntilLoaded());
    ExpectEveryOperationSilent();

    // The settings screen only stores the switch; the next sound must be heard anyway, even
    // though the sources started with volume 0.
    prefs->SetInt(QString::fromLatin1(Preferences::kSound), 1);
    ExpectHeard(kOperations[1]);
}

TEST_F(PlaybackTest, SoundSwitchedOffWhileRunningSilencesTheNextCalls)
{
    Start();
    ASSERT_TRUE(WaitUntilLoaded());
    ExpectHeard(kOperations[0]);
    prefs->SetInt(QString::fromLatin1(Preferences::kSound), 0);
    ExpectEveryOperationSilent();
}

TEST_F(PlaybackTest, ARepeatedCallRestartsItsClipFromTheBeginning)
{
    Start();
    ASSERT_TRUE(WaitUntilLoaded());
    // Seconds from the first audible sample to the last, for one call or for a second call
    // made `again` seconds (at least: the capture lags the output) into the clip.
    const auto heardFor = [&](std::optional<double> again) -> double {
        EXPECT_TRUE(capture.WaitForQuiet(0.3, 20000));
        const qsizetype from = capture.Position();
        player->AttentionSoundOnce();
        EXPECT_TRUE(capture.WaitForSound(from, kAudible, 15000));
        const qsizetype onset = capture.FirstAbove(from, AudioCapture::kSilence);
        if (again) {
            EXPECT_TRUE(capture.WaitForBytes(
                onset + qsizetype(*again * AudioCapture::kBytesPerSecond), 15000));
            player->AttentionSoundOnce();
        }
        EXPECT_TRUE(capture.WaitForQuiet(0.3, 20000));
        return double(capture.LastAbove(onset, AudioCapture::kSilence) - onset) / AudioCapture::kBytesPerSecond;
    };
    const double once = heardFor(std::nullopt);
    const double twice = heardFor(0.25);
    // Restarted, the sound lasts a whole clip after the second call; ignored while playing,
    // it would end with the first.
    EXPECT_GT(twice, once + 0.125) << "one call " << once << " s, two calls " << twice << " s";
}

} // namespace
