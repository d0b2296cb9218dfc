// A screen reader's tour: every control on the login pages, the game selection, the lobby with
// its filters, menu and content panels, and the dialogs has a control's role and a name, and
// the journey itself finds them by those names.
#include "account/login_register_panel.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "shell/ui_manager.h"
#include "support/player_driver.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using qm::test::PlayerDriver;

// Checks what is on view once the screen has settled (the app takes taps again).
void ExpectEveryControlNamed(PlayerDriver& app, const char* where)
{
    ASSERT_TRUE(app.WaitFor([&] { return !app.ui().tapGuard(); }, QString::fromLatin1(where))) << app.why();
    const QStringList missing = app.ControlsWithoutNames();
    EXPECT_TRUE(missing.isEmpty()) << where << ":\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
}

TEST(AccessibilityJourneys, EveryControlOnTheWayToATableHasARoleAndAName)
{
    PlayerDriver app(QStringLiteral("accessible_names"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1")},
                          {QStringLiteral("QM_PRIVATE_TABLE_PASSWORD=felt-and-chips")}))
        << app.why();
    LoginRegisterPanel& login = app.app().loginScreen();
    ExpectEveryControlNamed(app, "login page");

    ASSERT_TRUE(app.Tap(QStringLiteral("Forgot password?"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return login.forgotpassword()->shown(); }, QStringLiteral("recovery page")))
        << app.why();
    ExpectEveryControlNamed(app, "recovery page");
    ASSERT_TRUE(app.Tap(QStringLiteral("Cancel"))) << app.why();

    ASSERT_TRUE(app.Tap(QStringLiteral("Create an account"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return login.registerScreen()->shown(); }, QStringLiteral("registration page")))
        << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Register"))) << app.why(); // empty: the line says what is missing
    EXPECT_TRUE(app.IsShown(QStringLiteral("Name is empty.")));
    ExpectEveryControlNamed(app, "registration page");
    ASSERT_TRUE(app.Tap(QStringLiteral("Cancel"))) << app.why();

    ASSERT_TRUE(app.Register(QStringLiteral("frank"), QStringLiteral("pa55word"))) << app.why();
    ASSERT_TRUE(app.TypeInto(QStringLiteral("Username"), QStringLiteral("frank"))) << app.why();
    ASSERT_TRUE(app.TypeInto(QStringLiteral("Password"), QStringLiteral("not-his"))) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Login"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("Invalid username or password."))) << app.why();
    ExpectEveryControlNamed(app, "message dialog");
    ASSERT_TRUE(app.Tap(QStringLiteral("OK"))) << app.why();

    ASSERT_TRUE(app.LogIn(QStringLiteral("frank"), QStringLiteral("pa55word"))) << app.why();
    ExpectEveryControlNamed(app, "game selection");
    ASSERT_TRUE(app.OpenCashLobby()) << app.why();
    ExpectEveryControlNamed(app, "lobby");

    // A filter: its options are named, and picking one by name filters the rows.
    LobbyPanel& lobby = app.app().lobbyScreen();
    ASSERT_TRUE(app.Tap(QStringLiteral("Seats"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("Seats options"))) << app.why();
    ExpectEveryControlNamed(app, "seats filter open");
    QQuickItem* options = app.Find(QStringLiteral("Seats options"));
    ASSERT_TRUE(app.Tap(QStringLiteral("6"), options)) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return lobby.SelectedPlayerPerTable() == QStringLiteral("6"); },
                            QStringLiteral("six-seat tables")))
        << app.why();

    // The password table asks in a dialog of its own.
    QQuickItem* locked = app.Find(QRegularExpression(QStringLiteral("^Private Room, .*, password$")));
    ASSERT_TRUE(locked) << app.why();
    ASSERT_TRUE(app.Tap(QStringLiteral("Join"), locked)) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return lobby.passwordPopup()->visible(); }, QStringLiteral("password dialog")))
        << app.why();
    ExpectEveryControlNamed(app, "password dialog");
    ASSERT_TRUE(app.Tap(QStringLiteral("Cancel"))) << app.why();

    // The menu and a content panel.
    ASSERT_TRUE(app.Tap(QStringLiteral("Menu"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("News"))) << app.why();
    ExpectEveryControlNamed(app, "menu");
    ASSERT_TRUE(app.Tap(QStringLiteral("News"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return lobby.openPanel() == LobbyPanel::kNewsPanel; }, QStringLiteral("news")))
        << app.why();
    ExpectEveryControlNamed(app, "news panel");
    ASSERT_TRUE(app.Tap(QStringLiteral("Home"))) << app.why();

    // The tabs, then the logout question.
    ASSERT_TRUE(app.Tap(QStringLiteral("Sit & Go"))) << app.why();
    ASSERT_TRUE(app.WaitFor([&] { return lobby.SelectedGames() == 2; }, QStringLiteral("Sit & Go tab"))) << app.why();
    ExpectEveryControlNamed(app, "Sit & Go tab");
    ASSERT_TRUE(app.Tap(QStringLiteral("Logout"))) << app.why();
    ASSERT_TRUE(app.Find(QStringLiteral("Are you sure you want to Logout? "))) << app.why();
    ExpectEveryControlNamed(app, "logout question");
    ASSERT_TRUE(app.Tap(QStringLiteral("No"))) << app.why();
    EXPECT_TRUE(app.WaitFor([&] { return app.DialogText().isEmpty() && lobby.shown(); }, QStringLiteral("still in")))
        << app.why();
}

} // namespace
