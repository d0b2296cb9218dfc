/*
 * Drives UIManager directly and reads back its dialogs, loader, pictures, screens and tap guard.
 * Each test gets its own Shell fixture, whose scheduler runs on a manual clock, so a one-minute
 * timeout is reached by advancing the clock instead of waiting. The switchable network decides
 * whether the manager finds a connection. Tests that depend on the front screen hand their Screens
 * to SetScreens first, then show and hide them to bring the shell into the wanted state.
 */
#include "shell/ui_manager.h"
#include "support/switchable_network.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Declaration order matters: clock and network come before ui, which is constructed from both, and
// dialog is bound to a panel that ui already owns or points to. Destruction runs in reverse, so ui
// goes before the clock and network it was given.
struct Shell : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    qm::test::SwitchableNetwork network;
    // A reference into network, so a plain assignment to online in a test changes what ui finds on
    // its next check.
    bool& online = network.online;
    UIManager ui{clock, &network};
    // Messages and confirmations share this one panel; the information dialog is a separate one.
    UtilityMessagePanel& dialog = *ui.messagePanel();
    Screen loginScreen{clock}, lobbyScreen{clock};

    // The player in the lobby; a rejoin (with no connection to reopen here) starts the shell
    // again from the login screen.
    void InTheLobby()
    {
        // May be called again after a rejoin, to put the login screen away and return to the
        // lobby.
        ui.SetScreens(&loginScreen, nullptr, &lobbyScreen, nullptr);
        loginScreen.Hide();
        lobbyScreen.Show();
    }
    // InTheLobby leaves both halves of this condition false, so it turns true only if the login
    // screen came up and the lobby went away.
    bool Rejoined() const { return loginScreen.shown() && !lobbyScreen.shown(); }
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
    // The second half repeats the empty message over an open dialog: it must neither close the
    // dialog nor wipe its text.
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

    // The No tap closed the dialog, so the question is asked again before Yes can be tapped.
    ui.DisplayConfirmationPanel(QStringLiteral("Leave the table? "), [&] { ++yes; });
    dialog.OnAffirmativeButtonTap();
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(dialog.visible());
}

TEST_F(Shell, AMessageShownByTheYesActionStaysOnScreen)
{
    online = false;
    // HasInternetConnection is called for its side effect: offline, it puts its own message into
    // the same dialog. The closing that goes with Yes must not take that message down.
    ui.DisplayConfirmationPanel(QStringLiteral("Rejoin?"), [&] { ui.HasInternetConnection(); });
    dialog.OnAffirmativeButtonTap();
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet connection not available."));
}

TEST_F(Shell, ConfirmationWithOwnLabelsRunsEachActionWithoutClosing)
{
    int yes = 0, no = 0;
    ui.DisplayConfirmationPanel(
        QStringLiteral("Rebuy?"), QStringLiteral("Rebuy"), QStringLiteral("Later"),
        [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(dialog.txtAffirmativeButton(), QStringLiteral("Rebuy"));
    dialog.OnAffirmativeButtonTap();
    // No reopening is needed between the taps, because a confirmation with its own two actions
    // stays open after either of them.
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
    ui.SetScreens(&loginScreen, nullptr, &lobbyScreen, nullptr);
    loginScreen.Show();
    // The size follows the screen in front when the dialog is displayed, so a second message is
    // needed to see the scale go from 2.0 to 1.0.
    ui.DisplayMessagePanel(QStringLiteral("a"));
    EXPECT_EQ(dialog.scale(), 2.0);
    loginScreen.Hide();
    ui.DisplayMessagePanel(QStringLiteral("b"));
    EXPECT_EQ(dialog.scale(), 1.0);
}

TEST_F(Shell, ALoaderHiddenInTimeNeverTimesOut)
{
    ui.DisplayLoader(QStringLiteral("Reconnecting..."));
    EXPECT_TRUE(ui.loader()->visible());
    EXPECT_EQ(ui.loader()->txtMessage(), QStringLiteral("Reconnecting..."));
    // One second short of the 60 s timeout. The further 120 s take the clock to 179 s, where a
    // timer that survived HideLoader would have opened the dialog.
    clock.Advance(59);
    ui.HideLoader();
    clock.Advance(120);
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(ui.loader()->visible());
}

TEST_F(Shell, EachLoaderShowingStartsItsOwnTimeout)
{
    InTheLobby();
    // An empty text still starts a loader with its timeout, unlike an empty message, which shows
    // nothing.
    ui.DisplayLoader(QString());
    clock.Advance(30);
    ui.DisplayLoader(QString());
    // The second showing came at 30 s, so its own timeout would fall at 90 s. The dialog at 60 s
    // proves that showing the loader again does not postpone the first timeout.
    clock.Advance(30); // 60 s after the first showing
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet Connection is Low Or Server TimerOut"));
    dialog.OnOkButtonTap();
    EXPECT_TRUE(Rejoined());
    InTheLobby();
    clock.Advance(60); // the second timeout was cancelled with the loader
    EXPECT_FALSE(dialog.visible());
    EXPECT_TRUE(lobbyScreen.shown());
}

TEST_F(Shell, ALoaderTimeoutOfflineOffersTheSameRejoin)
{
    InTheLobby();
    // Going offline before the timeout changes only the text of the dialog; OK still leads to the
    // rejoin.
    online = false;
    ui.DisplayLoader(QString());
    clock.Advance(60);
    EXPECT_EQ(dialog.txtTitle(), QStringLiteral("Internet connection not available."));
    dialog.OnOkButtonTap();
    EXPECT_TRUE(Rejoined());
}

} // namespace

namespace {

TEST_F(Shell, TheProfilePictureFollowsTheChoiceInEveryPlace)
{
    int changes = 0;
    QObject::connect(&ui, &UIManager::profilePicChanged, [&] { ++changes; });
    ui.SetProfilePic(3);
    EXPECT_EQ(ui.profilePicSource(), QStringLiteral("qrc:/assets/avatars/3.svg"));
    EXPECT_EQ(ui.assetOfGame.SavedLoginData.SelectedAvatar, 3);
    // Only asks for at least one signal, so the number of notifications per change stays open.
    EXPECT_GT(changes, 0);

    ui.SetProfilePic(-1); // no own picture yet: an empty picture
    EXPECT_EQ(ui.profilePicSource(), QString());
    ui.SetProfilePic(99); // not a built-in picture: the default one
    EXPECT_EQ(ui.profilePicSource(), UIManager::DefaultPictureSource());

    ui.SetLoaidngOnProfilePic();
    EXPECT_FALSE(ui.CheckProfilePicLoaded());
    QImage own(8, 8, QImage::Format_RGB32);
    own.fill(Qt::green);
    // Handing over a picture ends the loading state set above and also makes -1 the current
    // choice, with no further SetProfilePic call.
    ui.SetCustomProfilePicAsProfilePic(own);
    EXPECT_TRUE(ui.CheckProfilePicLoaded());
    EXPECT_EQ(ui.ProfilePic(), -1);
    const QString first = ui.profilePicSource();
    EXPECT_TRUE(first.startsWith(QStringLiteral("image://profile/")));
    // The same image is passed again, so the new address comes from the act of setting it and not
    // from different pixels.
    ui.SetCustomProfilePicAsProfilePic(own);
    EXPECT_NE(ui.profilePicSource(), first); // a new picture gets a new address, so views reload
}

TEST_F(Shell, CurrencyPicturesFollowTheCurrency)
{
    ui.currencyType = UIManager::CurrencyType::coin;
    // currencyType is a plain field, so each assignment is followed by this call to bring the
    // picture in line.
    ui.SetCurrencyImages();
    EXPECT_EQ(ui.currencySource(), QStringLiteral("qrc:/assets/currency/coin.svg"));
    ui.currencyType = UIManager::CurrencyType::cash;
    ui.SetCurrencyImages();
    EXPECT_EQ(ui.currencySource(), QStringLiteral("qrc:/assets/currency/cash.svg"));
    // count has no picture of its own; the source must become empty instead of keeping the cash
    // picture.
    ui.currencyType = UIManager::CurrencyType::count;
    ui.SetCurrencyImages();
    EXPECT_EQ(ui.currencySource(), QString());
}

TEST_F(Shell, ResetHidesEveryScreenAndDialogAndShowsTheLogin)
{
    Screen login{clock}, lobby{clock}, table{clock}, extra{clock};
    ui.SetScreens(&login, nullptr, &lobby, &table);
    // extra has no slot in SetScreens; registering it is what brings it under Reset.
    ui.RegisterScreen(&extra);
    lobby.Show();
    table.Show();
    extra.Show();
    ui.DisplayMessagePanel(QStringLiteral("x"));
    ui.DisplayLoader(QString());
    ui.isLogOut = true;
    ui.Reset();
    EXPECT_TRUE(login.shown());
    EXPECT_FALSE(lobby.shown() || table.shown() || extra.shown());
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(ui.loader()->visible());
    EXPECT_FALSE(ui.isLogOut);
    clock.Advance(120); // the loader's timeout went with it
    EXPECT_FALSE(dialog.visible());
}

// --- Tap guard ------------------------------------------------------------------------------------

TEST_F(Shell, TapsAreSwallowedForAMomentAfterTheFrontScreenOrADialogChanges)
{
    Screen login{clock}, lobby{clock}, page{clock}, unwatched{clock};
    ui.SetScreens(&login, nullptr, &lobby, nullptr);
    ui.WatchForTapGuard(&page);
    login.Show();
    // Showing the login raises the guard too, so it has to run out before the first case.
    clock.Advance(1);
    ASSERT_FALSE(ui.tapGuard());
    const double kGuard = UIManager::kTapGuardSeconds;

    // The rows run in order on the same shell, each starting from the state the previous one left.
    // Closing a closed dialog, for example, relies on the earlier HidePopup row, so moving a row
    // can change what it tests.
    const struct {
        const char* what;
        std::function<void()> change;
        bool guards;
    } cases[] = {
        {"a screen shown", [&] { lobby.Show(); }, true},
        {"a screen hidden", [&] { lobby.Hide(); }, true},
        {"a watched page shown", [&] { page.Show(); }, true},
        {"a message opened", [&] { ui.DisplayMessagePanel(QStringLiteral("m")); }, true},
        {"the message replaced by another", [&] { ui.DisplayConfirmationPanel(QStringLiteral("q"), {}); }, true},
        {"the message closed", [&] { ui.HidePopup(); }, true},
        {"the information dialog opened", [&] { ui.DisplayMessagePanelOnly(QStringLiteral("i")); }, true},
        {"the information dialog closed", [&] { ui.HidemessagePanelInfoPopup(); }, true},
        {"a closed dialog closed again", [&] { ui.HidePopup(); }, false},
        {"an empty message (nothing shown)", [&] { ui.DisplayMessagePanel(QString()); }, false},
        {"the loader shown", [&] { ui.DisplayLoader(QString()); }, false},
        {"the loader hidden", [&] { ui.HideLoader(); }, false},
        {"a screen the shell does not watch", [&] { unwatched.Show(); }, false},
        {"a shown screen shown again", [&] { login.Show(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ui.tapGuard(), c.guards);
        // Looks 0.02 s before the guard's end and, after the next step, 0.02 s past it. The guard
        // is then down again for the following row.
        clock.Advance(kGuard - 0.02);
        EXPECT_EQ(ui.tapGuard(), c.guards);
        clock.Advance(0.04);
        EXPECT_FALSE(ui.tapGuard());
    }
}

TEST_F(Shell, EachChangeRestartsTheTapGuard)
{
    Screen login{clock}, lobby{clock};
    ui.SetScreens(&login, nullptr, &lobby, nullptr);
    int changes = 0;
    QObject::connect(&ui, &UIManager::tapGuardChanged, [&] { ++changes; });
    // A dialog's Yes closes it, the loader comes, the answer swaps the screens a moment later:
    // the guard runs from the last change.
    ui.DisplayConfirmationPanel(QStringLiteral("Leave?"), {});
    // Both 0.2 s gaps must be shorter than the guard. Otherwise it would drop and rise again in
    // between, and the final count would exceed 2.
    clock.Advance(0.2);
    ui.HidePopup();
    clock.Advance(0.2);
    login.Hide();
    lobby.Show();
    // This moment is kTapGuardSeconds + 0.38 s after the dialog opened, so a guard timed from the
    // first change would already be down.
    clock.Advance(UIManager::kTapGuardSeconds - 0.02);
    EXPECT_TRUE(ui.tapGuard());
    clock.Advance(0.04);
    EXPECT_FALSE(ui.tapGuard());
    // Restarting a raised guard must not emit the signal, since its value stays the same.
    EXPECT_EQ(changes, 2) << "up once, down once";
}

} // namespace
