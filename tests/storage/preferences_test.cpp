// Preferences by key: the three switches created as on, texts empty when absent, values kept
// across instances (an app restart) and shared between owners.
#include "shell/storage/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    QString Path() const { return dir.path() + QStringLiteral("/prefs.ini"); }
    QTemporaryDir dir;
};

TEST_F(PreferencesTest, SwitchesAreCreatedOnceAsOnAndKeepThePlayersChoice)
{
    {
        Preferences prefs(Path());
        EXPECT_FALSE(prefs.HasKey(QStringLiteral("Sound")));
        EXPECT_TRUE(prefs.SoundOn()); // a missing key counts as on
        prefs.EnsureDefaults();
        for (const char* key : {"Sound", "Vibration", "PushNotification"}) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(prefs.HasKey(QString::fromLatin1(key)));
            EXPECT_EQ(prefs.GetInt(QString::fromLatin1(key)), 1);
        }
        prefs.SetInt(QStringLiteral("Vibration"), 0);
    }
    Preferences restarted(Path());
    restarted.EnsureDefaults();
    EXPECT_EQ(restarted.GetInt(QStringLiteral("Vibration"), 1), 0);
    EXPECT_FALSE(restarted.VibrationOn());
    EXPECT_TRUE(restarted.SoundOn());
    EXPECT_TRUE(restarted.PushNotificationOn());
}

TEST_F(PreferencesTest, TextsAreEmptyWhenAbsentAndPersist)
{
    {
        Preferences prefs(Path());
        EXPECT_EQ(prefs.CustomUrl(), QString());
        EXPECT_EQ(prefs.Timezone(), QString());
        prefs.SetCustomUrl(QStringLiteral("http://10.0.0.5:3000"));
        prefs.SetTimezone(QStringLiteral("Europe/Berlin"));
        prefs.SetTimezone(QStringLiteral("Asia/Kolkata")); // each report replaces the last
    }
    // Written through at once: the file already holds the values.
    EXPECT_TRUE(QFile::exists(Path()));
    Preferences restarted(Path());
    EXPECT_EQ(restarted.GetString(QStringLiteral("CUSTOM_URL")), QStringLiteral("http://10.0.0.5:3000"));
    EXPECT_EQ(restarted.Timezone(), QStringLiteral("Asia/Kolkata"));
}

TEST_F(PreferencesTest, GenericAccessByKey)
{
    Preferences prefs(Path());
    prefs.SetString(QStringLiteral("Sound"), QStringLiteral("loud"));
    EXPECT_EQ(prefs.GetInt(QStringLiteral("Sound"), 1), 1); // not an integer: the default
    EXPECT_TRUE(prefs.SoundOn());
    prefs.SetInt(QStringLiteral("Sound"), 0);
    EXPECT_FALSE(prefs.SoundOn());
    EXPECT_EQ(prefs.GetString(QStringLiteral("Sound")), QStringLiteral("0"));
    EXPECT_EQ(prefs.GetString(QStringLiteral("missing"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));

    // Two owners of the same store (the sound player and the settings screen) see each other.
    Preferences other(Path());
    other.SetInt(QStringLiteral("Sound"), 1);
    EXPECT_TRUE(prefs.SoundOn());
    other.DeleteKey(QStringLiteral("Sound"));
    EXPECT_FALSE(prefs.HasKey(QStringLiteral("Sound")));
}

} // namespace
