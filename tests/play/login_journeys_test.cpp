// Journeys through the login screen with a real mouse and keyboard: what a refused login says,
// and a double tap on Login.
#include "account/login_register_panel.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "shell/ui_manager.h"
#include "support/player_driver.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

namespace {

using qm::test::PlayerDriver;

const QString kRefused = QStringLiteral("Invalid username or password.");
const QString kLocked = QStringLiteral("Too many failed attempts. Try again in a minute.");

// The practice server locks a user name for a minute after five refused passwords.
TEST(LoginJourneys, AWrongPasswordSaysWhyUntilTheNameIsLocked)
{
    PlayerDriver app(QStringLiteral("wrong_password"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1")})) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("alice"), QStringLiteral("right-pass"))) << app.why();

    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        const QString expected = attempt <= 5 ? kRefused : kLocked;
        ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginUsername"), QStringLiteral("alice"))) << app.why();
        ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginPassword"), QStringLiteral("wrong-pass"))) << app.why();
        ASSERT_TRUE(app.Tap(QStringLiteral("Login"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return !app.DialogText().isEmpty(); }, QStringLiteral("the answer")))
            << app.why();
        EXPECT_EQ(app.DialogText(), expected);
        // The dialog reads the message out as well.
        EXPECT_TRUE(app.IsShown(expected)) << "no item on view is named after the message";
        ASSERT_TRUE(app.Tap(QStringLiteral("OK"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return app.DialogText().isEmpty(); }, QStringLiteral("dialog closed")))
            << app.why();
        // The page and what was typed stay.
        EXPECT_TRUE(app.app().loginScreen().loginScreen()->shown());
        EXPECT_EQ(app.app().loginScreen().loginScreen()->LoginUsername(), QStringLiteral("alice"));
    }
    EXPECT_EQ(app.Sent(QStringLiteral("LoginPlayer")), 6);
    EXPECT_TRUE(app.ui().assetOfGame.SavedLoginData.PlayerId.isEmpty());
}

// Game servers answer a refusal with an empty text where a success has the player's record; the
// dialog must still say why, not "Something went wrong.".
TEST(LoginJourneys, ARefusalWithAnEmptyResultSaysWhy)
{
    qm::test::ScriptedServer server;
    std::string why;
    ASSERT_TRUE(server.Start(&why)) << why;
    for (const QString& message : {kRefused, kLocked})
        server.Answer(QStringLiteral("LoginPlayer"),
                      QStringLiteral(R"([{"status":"failed","result":"","message":"%1","statusCode":"400"}])").arg(message));
    PlayerDriver app(QStringLiteral("refusal_with_empty_result"));
    ASSERT_TRUE(app.StartAgainst(server.url().toString())) << app.why();

    for (const QString& expected : {kRefused, kLocked}) {
        SCOPED_TRACE(expected.toStdString());
        ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginUsername"), QStringLiteral("erin"))) << app.why();
        ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginPassword"), QStringLiteral("wrong-pass"))) << app.why();
        ASSERT_TRUE(app.Tap(QStringLiteral("Login"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return !app.DialogText().isEmpty(); }, QStringLiteral("the answer")))
            << app.why();
        EXPECT_EQ(app.DialogText(), expected);
        ASSERT_TRUE(app.Tap(QStringLiteral("OK"))) << app.why();
        ASSERT_TRUE(app.WaitFor([&] { return app.DialogText().isEmpty(); }, QStringLiteral("dialog closed")))
            << app.why();
    }
    EXPECT_EQ(app.Sent(QStringLiteral("LoginPlayer")), 2);
}

// The second tap of a double tap on Login used to land on the game-selection screen that had
// just appeared under the finger (its Sit & Go card lies where Login was).
TEST(LoginJourneys, ADoubleTapOnLoginLogsInOnceAndStaysOnTheGameSelection)
{
    PlayerDriver app(QStringLiteral("double_tap_login"));
    ASSERT_TRUE(app.Start({QStringLiteral("--bots"), QStringLiteral("1")})) << app.why();
    ASSERT_TRUE(app.Register(QStringLiteral("bob"), QStringLiteral("bob-pass1"))) << app.why();
    ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginUsername"), QStringLiteral("bob"))) << app.why();
    ASSERT_TRUE(app.TypeInto(QStringLiteral("LoginPassword"), QStringLiteral("bob-pass1"))) << app.why();
    ASSERT_TRUE(app.DoubleTap(QStringLiteral("Login"))) << app.why();

    GameSelectionPanel& selection = app.app().gameSelectionScreen();
    ASSERT_TRUE(app.WaitFor([&] { return selection.shown(); }, QStringLiteral("game selection"))) << app.why();
    // Long enough for a tap that fell through to open the lobby (it switches on the next frame).
    app.Idle(800);
    app.Shot(QStringLiteral("still the game selection"));
    EXPECT_TRUE(selection.shown());
    EXPECT_FALSE(app.app().lobbyScreen().shown()) << "the second tap opened a lobby tab";
    EXPECT_EQ(app.Sent(QStringLiteral("LoginPlayer")), 1);
    EXPECT_EQ(app.DialogText(), QString());
    EXPECT_TRUE(app.IsShown(QStringLiteral("Sit & Go")));
}

} // namespace
