// The settings panel: each switch shows its stored value, a tap flips it in the preferences, and
// the sound player, reading the same preferences, follows at its very next sound and buzz.
#include "account_fixture.h"

#include "shell/platform/vibrator.h"
#include "shell/sound/sound_manager.h"

#include <QSoundEffect>

namespace {

using namespace account_test;

struct Switch {
    const char* key;
    int (SettingsPanel::*image)() const;
    void (SettingsPanel::*tap)();
};
const Switch kSwitches[] = {
    {Preferences::kSound, &SettingsPanel::soundImage, &SettingsPanel::SoundButtonTap},
    {Preferences::kVibration, &SettingsPanel::vibrationImage, &SettingsPanel::VibrationButtonTap},
    {Preferences::kPushNotification, &SettingsPanel::pushNotificationImage, &SettingsPanel::PushNotificationButtonTap},
};

TEST(Settings, EachSwitchShowsItsValueAndATapStoresTheOther)
{
    // stored (none: the key is absent), the image shown, the value a tap stores
    const struct {
        std::optional<int> stored;
        int image, afterTap;
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {std::nullopt, 1, 0}, {5, 0, 1}, {-1, 0, 1}};
    for (const Switch& s : kSwitches) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << s.key << " stored " << (c.stored ? *c.stored : 99));
            AccountFixture f;
            const QString key = QString::fromLatin1(s.key);
            for (const char* other : {Preferences::kSound, Preferences::kVibration, Preferences::kPushNotification})
                f.preferences->SetInt(QString::fromLatin1(other), 1);
            if (c.stored)
                f.preferences->SetInt(key, *c.stored);
            else
                f.preferences->DeleteKey(key);
            f.settings->Show();
            EXPECT_EQ((f.settings.get()->*s.image)(), c.image);
            (f.settings.get()->*s.tap)();
            EXPECT_EQ(f.preferences->GetInt(key, -99), c.afterTap);
            EXPECT_EQ((f.settings.get()->*s.image)(), c.afterTap);
            // Only this switch moved.
            for (const Switch& other : kSwitches) {
                if (&other != &s) {
                    EXPECT_EQ(f.preferences->GetInt(QString::fromLatin1(other.key), -99), 1);
                }
            }
            // A second tap brings it back to on or off, never to the odd value.
            (f.settings.get()->*s.tap)();
            EXPECT_EQ(f.preferences->GetInt(key, -99), c.afterTap == 1 ? 0 : 1);
        }
    }
}

TEST(Settings, TheSoundPlayerFollowsASwitchAtItsNextSound)
{
    AccountFixture f;
    RecordingVibrator vibrator;
    SoundManager player(*f.preferences, vibrator,
                        QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/assets/sounds/")));
    f.settings->Show();
    ASSERT_EQ(f.settings->soundImage(), 1);
    ASSERT_EQ(f.settings->vibrationImage(), 1);

    f.settings->VibrationButtonTap();
    player.Vibrate();
    EXPECT_EQ(vibrator.count, 0);
    f.settings->VibrationButtonTap();
    player.Vibrate();
    EXPECT_EQ(vibrator.count, 1);

    f.settings->SoundButtonTap();
    player.AttentionSoundOnce();
    EXPECT_EQ(player.Attention()->volume(), 0.0f);
    f.settings->SoundButtonTap();
    player.AttentionSoundOnce();
    EXPECT_EQ(player.Attention()->volume(), 1.0f);
}

TEST(Settings, OpeningReadsWhatIsStoredNow)
{
    AccountFixture f;
    f.settings->Show();
    EXPECT_EQ(f.settings->pushNotificationImage(), 1);
    f.settings->Hide();
    f.preferences->SetInt(QString::fromLatin1(Preferences::kPushNotification), 0);
    f.settings->Show();
    EXPECT_EQ(f.settings->pushNotificationImage(), 0);
}

} // namespace
