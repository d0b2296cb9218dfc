/*
 * Drives the address panel the way a user would: show it, enter an address, tap submit. Every test
 * gets its own preferences file in a fresh temporary directory, so no stored address leaks from
 * one test into the next. The outcome is read from the preferences, from the panel's own state and
 * from a count of addressChosen signals.
 */
#include "shell/home_panel.h"

#include "shell/storage/preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct AddressScreen : ::testing::Test {
    QTemporaryDir dir;
    Scheduler clock{Scheduler::Clock::Manual};
    Preferences prefs{dir.filePath(QStringLiteral("p.ini"))};
    int started = 0;
    HomePanel panel{clock, prefs};
    AddressScreen()
    {
        QObject::connect(&panel, &HomePanel::addressChosen, [this] { ++started; });
    }
};

TEST_F(AddressScreen, StartsWithTheStoredAddressAndStoresTheNewOne)
{
    prefs.SetCustomUrl(QStringLiteral("http://10.1.2.3:3000"));
    panel.Show();
    EXPECT_EQ(panel.address(), QStringLiteral("http://10.1.2.3:3000"));
    panel.setAddress(QStringLiteral(" https://poker.example.org/ "));
    panel.OnSubmitButtonTap();
    EXPECT_EQ(prefs.CustomUrl(), QStringLiteral("https://poker.example.org"));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(panel.shown());
}

TEST_F(AddressScreen, AnAddressTheConnectionCannotUseIsRefused)
{
    panel.Show();
    for (const char* bad : {"", "poker.example.org", "ftp://host", "http://", "file:///etc/x",
                            "http://host/path", "http://host?x=1"}) {
        SCOPED_TRACE(bad);
        panel.setAddress(QString::fromUtf8(bad));
        panel.OnSubmitButtonTap();
        EXPECT_FALSE(panel.error().isEmpty());
        EXPECT_EQ(started, 0);
        EXPECT_TRUE(prefs.CustomUrl().isEmpty());
    }
}

} // namespace
