// The login screen's buttons against the practice server: while a request waits for its answer a
// second tap sends nothing, and the answer opens the button again.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "lobby/game_selection_panel.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/app_options.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds, so just a failing wait
// takes the full twenty seconds.
constexpr int kGenerousMs = 20000;

// Members are destroyed in reverse order, so the app goes first, before the scheduler, folder and
// server it was built on. Keep it declared last.
struct LoginAgainstTheServer : ::testing::Test {
    qm::test::PracticeServer server;
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    CapturedLog log;
    std::unique_ptr<AppContext> app;

    void SetUp() override
    {
        ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("0")})) << server.errorText().toStdString();
        ASSERT_TRUE(data.isValid());
        app = std::make_unique<AppContext>(scheduler, qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("in-flight")));
        app->Start();
        // The tests tap buttons at once, so the connection has to be up before they start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->connection().RootSocket()->connected(); }, kGenerousMs));
    }
    // Counts the log lines for an event since the test began, so the numbers add up over several
    // steps. The closing " :" keeps longer event names with the same beginning out of the count.
    int Sent(const char* event) const
    {
        return int(log.Matching(QStringLiteral("Emit ") + QLatin1String(event) + QStringLiteral(" :")).size());
    }
    UtilityMessagePanel& dialog() const { return *app->ui().messagePanel(); }
};

TEST_F(LoginAgainstTheServer, EachButtonSendsOnceUntilItsAnswerCame)
{
    LoginRegisterPanel& screen = app->loginScreen();
    LoginPanel& login = *screen.loginScreen();

    // Registration: the second tap sends nothing (its answer would say the name is taken).
    login.OnRegisterButtonTap();
    RegisterPanel& reg = *screen.registerScreen();
    reg.setInputFieldName(QStringLiteral("Grace Hopper"));
    reg.setInputFieldUsername(QStringLiteral("grace"));
    reg.setInputFieldEmail(QStringLiteral("grace@example.com"));
    reg.setInputFieldPassword(QStringLiteral("pa55word"));
    reg.setInputFieldConfirmPassword(QStringLiteral("pa55word"));
    reg.OnRegisterButtonTap();
    // The test does not run the event loop between the two taps, so the first answer cannot slip
    // in and open the button again.
    reg.OnRegisterButtonTap();
    EXPECT_EQ(Sent("RegisterPlayer"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.shown(); }, kGenerousMs)) << dialog().txtTitle().toStdString();

    // Recovery: no loader covers the page, only the in-flight rule stops a second request.
    login.OnForgotPasswordButtonTap();
    forgetPasswordPanel& recovery = *screen.forgotpassword();
    recovery.setValidEmail(QStringLiteral("grace@example.com"));
    recovery.OnSubmitButtonTap();
    recovery.OnSubmitButtonTap();
    EXPECT_EQ(Sent("playerForgotPassword"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog().visible(); }, kGenerousMs));
    // The dialog is closed so that the next wait for a visible dialog cannot be met by this old
    // message.
    dialog().OnOkButtonTap();
    ASSERT_TRUE(login.shown());

    // A refused login answers, and the next tap sends again.
    login.setLoginUsername(QStringLiteral("grace"));
    // A wrong password keeps the login page in place, so the same button can be tried again after
    // its answer.
    login.setLoginPassword(QStringLiteral("not-hers"));
    login.OnLoginButtonTap();
    login.OnLoginButtonTap();
    EXPECT_EQ(Sent("LoginPlayer"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog().visible(); }, kGenerousMs));
    EXPECT_EQ(dialog().txtTitle(), QStringLiteral("Invalid username or password."));
    dialog().OnOkButtonTap();

    login.setLoginPassword(QStringLiteral("pa55word"));
    login.OnLoginButtonTap();
    login.OnLoginButtonTap();
    // The total is 2: one from the refused attempt and one from this pair of taps. A 1 would mean
    // the refusal never opened the button, a 3 that the second tap got through.
    EXPECT_EQ(Sent("LoginPlayer"), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->gameSelectionScreen().shown(); }, kGenerousMs))
        << dialog().txtTitle().toStdString();
    // By the time the game selection appears, the login answer's player id must already be in the
    // saved data.
    EXPECT_FALSE(app->ui().assetOfGame.SavedLoginData.PlayerId.isEmpty());
}

} // namespace
