#include "shell/ui_manager.h"

#include <gtest/gtest.h>

namespace {

struct Shell : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    bool online = true;
    bool onLogin = false;
    int rejoins = 0;
    UIManager ui{clock, {[this] { return online; }, [this] { return onLogin; }, [this] { ++rejoins; }}};
    UtilityMessagePanel& dialog = *ui.messagePanel();
};

TEST_F(Shell, AMessageShowsWithOkWhichClosesIt)
{
    ui.DisplayMessagePanel(QStringLiteral("Table is full."));
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Table is full."));
    EXPECT_TRUE(dialog.okVisible());
    EXPECT_FALSE(dialog.affirmativeVisible());
    EXPECT_FALSE(dialog.negativeVisible());
    EXPECT_EQ(dialog.txtOKButton(), QStringLiteral("OK"));
    dialog.OnOkButtonTap();
    EXPECT_FALSE(dialog.visible());
}

TEST_F(Shell, AnEmptyMessageLeavesTheDialogAsItWas)
{
    ui.DisplayMessagePanel(QString());
    EXPECT_FALSE(dialog.visible());
    ui.DisplayMessagePanel(QStringLiteral("first"));
    ui.DisplayMessagePanel(QString());
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("first"));
}

TEST_F(Shell, OkWithAnActionRunsOnlyThatAction)
{
    int ran = 0;
    ui.DisplayMessagePanel(QStringLiteral("Bye"), [&] { ++ran; });
    dialog.OnOkButtonTap();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(dialog.visible()); // an action that wants the dialog closed closes it itself
}

TEST_F(Shell, ConfirmationYesRunsThenClosesNoJustCloses)
{
    int yes = 0;
    ui.DisplayConfirmationPanel(QStringLiteral("Leave the table? "), [&] { ++yes; });
    EXPECT_EQ(dialog.txtAffirmativeButton(), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.txtNegativeButton(), QStringLiteral("No"));
    EXPECT_FALSE(dialog.okVisible());
    dialog.OnNegativeButtonTap();
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(yes, 0);

    ui.DisplayConfirmationPanel(QStringLiteral("Leave the table? "), [&] { ++yes; });
    dialog.OnAffirmativeButtonTap();
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(dialog.visible());
}

TEST_F(Shell, AMessageShownByTheYesActionStaysOnScreen)
{
    online = false;
    ui.DisplayConfirmationPanel(QStringLiteral("Rejoin?"), [&] { ui.HasInternetConnection(); });
    dialog.OnAffirmativeButtonTap();
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet connection not available."));
}

TEST_F(Shell, ConfirmationWithOwnLabelsRunsEachActionWithoutClosing)
{
    int yes = 0, no = 0;
    ui.DisplayConfirmationPanel(QStringLiteral("Rebuy?"), QStringLiteral("Rebuy"), QStringLiteral("Later"),
                                [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(dialog.txtAffirmativeButton(), QStringLiteral("Rebuy"));
    dialog.OnAffirmativeButtonTap();
    dialog.OnNegativeButtonTap();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(dialog.visible());
}

TEST_F(Shell, TheInformationDialogHasNoButtons)
{
    ui.DisplayMessagePanelOnly(QStringLiteral("Waiting for players"));
    const UtilityMessagePanel& info = *ui.messagePanelInfo();
    EXPECT_TRUE(info.visible());
    EXPECT_FALSE(info.okVisible() || info.affirmativeVisible() || info.negativeVisible());
    EXPECT_FALSE(dialog.visible());
    ui.HidemessagePanelInfoPopup();
    EXPECT_FALSE(info.visible());
}

TEST_F(Shell, DialogsOverTheLoginScreenAreDrawnTwiceAsLarge)
{
    onLogin = true;
    ui.DisplayMessagePanel(QStringLiteral("a"));
    EXPECT_EQ(dialog.scale(), 2.0);
    onLogin = false;
    ui.DisplayMessagePanel(QStringLiteral("b"));
    EXPECT_EQ(dialog.scale(), 1.0);
}

TEST_F(Shell, ALoaderHiddenInTimeNeverTimesOut)
{
    ui.DisplayLoader(QStringLiteral("Reconnecting..."));
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_EQ(ui.loader()->txtMessage(), QStringLiteral("Reconnecting..."));
    clock.Advance(59);
    ui.HideLoader();
    clock.Advance(120);
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(ui.loader()->visible());
}

TEST_F(Shell, EachLoaderShowingStartsItsOwnTimeout)
{
    ui.DisplayLoader(QString());
    clock.Advance(30);
    ui.DisplayLoader(QString());
    clock.Advance(30); // 60 s after the first showing
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet Connection is Low Or Server TimerOut"));
    dialog.OnOkButtonTap();
    EXPECT_EQ(rejoins, 1);
    clock.Advance(60); // the second timeout was cancelled with the loader
    EXPECT_EQ(rejoins, 1);
}

TEST_F(Shell, ALoaderTimeoutOfflineOffersTheSameRejoin)
{
    online = false;
    ui.DisplayLoader(QString());
    clock.Advance(60);
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet connection not available."));
    dialog.OnOkButtonTap();
    EXPECT_EQ(rejoins, 1);
}

} // namespace
