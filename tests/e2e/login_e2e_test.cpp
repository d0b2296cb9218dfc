// The app's object graph (AppContext) against the real practice server: start-up order,
// registration and login through the login screen's presenters.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"
#include "support/app_options.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so only a failing
// wait takes the full 20 seconds.
constexpr int kGenerousMs = 20000;

// The members are destroyed in reverse order, so the app goes first, while the scheduler it was
// built on, its data directory and the server still exist. googletest builds a new fixture for
// each test, so no account or save file carries over from one test to the next.
struct AppAgainstServer : ::testing::Test {
    qm::test::PracticeServer server;
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    std::unique_ptr<AppContext> app;

    // Only the server and the directory are prepared here. A fatal failure in SetUp makes
    // googletest skip the test body, so no app is started without a server.
    void SetUp() override
    {
        ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("2"), QStringLiteral("--seed"),
                                  QStringLiteral("1"), QStringLiteral("--fast")}))
            << server.errorText().toStdString();
        ASSERT_TRUE(data.isValid());
    }
    // Called by the tests themselves rather than from SetUp, so that a test can install its log
    // capture before the app exists. It returns once the root socket is connected, which the
    // presenters' requests depend on.
    void StartApp()
    {
        // The running test's name is part of the last argument, which therefore differs between
        // the tests of this fixture.
        const AppContext::Options o = qm::test::AppOptions(
            data, server.BaseUrl(),
            QStringLiteral("login-") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app = std::make_unique<AppContext>(scheduler, o);
        app->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->connection().RootSocket()->connected(); }, kGenerousMs));
    }
};

TEST_F(AppAgainstServer, StartsOnTheLoginScreenWithASaveFileAndOneConnection)
{
    // The capture has to exist before StartApp, because the lines checked below are written during
    // start-up.
    CapturedLog log;
    StartApp();
    LoginRegisterPanel& login = app->loginScreen();
    EXPECT_TRUE(login.shown());
    EXPECT_TRUE(login.loginScreen()->shown());
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("app/QuillmarkSavedData.dat"))));
    // The temporary directory begins empty, so start-up logs the missing file. That the file
    // exists afterwards shows that start-up also wrote it.
    EXPECT_TRUE(log.lines.contains(QStringLiteral("File Does Not Exist")));
    // The save file was loaded before the connection was opened.
    const auto fileLine = log.lines.indexOf(QStringLiteral("File Does Not Exist"));
    // With a regular expression indexOf needs the whole line to match, hence the trailing
    // wildcard. A missing line gives -1, which fails the comparison below as well.
    const auto baseLine = log.lines.indexOf(QRegularExpression(QStringLiteral("Base url = .*")));
    EXPECT_LT(fileLine, baseLine);
    EXPECT_FALSE(app->ui().loader()->visible());
}

TEST_F(AppAgainstServer, ANewPlayerRegistersThenLogsIn)
{
    StartApp();
    LoginRegisterPanel& login = app->loginScreen();
    login.loginScreen()->OnRegisterButtonTap();
    RegisterPanel& reg = *login.registerScreen();
    ASSERT_TRUE(reg.shown());
    reg.setInputFieldName(QStringLiteral("River Queen"));
    reg.setInputFieldUsername(QStringLiteral("RiverQueen"));
    reg.setInputFieldEmail(QStringLiteral("river.queen@example.com"));
    reg.setInputFieldPassword(QStringLiteral("s3cret-pw"));
    reg.setInputFieldConfirmPassword(QStringLiteral("s3cret-pw"));
    reg.OnRegisterButtonTap();
    // The return of the login page is the sign that registration went through. On a timeout the
    // message panel's title is printed, as it may hold the reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.loginScreen()->shown(); }, kGenerousMs))
        << app->ui().messagePanel()->txtTitle().toStdString();
    EXPECT_FALSE(reg.shown());

    LoginPanel& page = *login.loginScreen();
    // The account was registered as RiverQueen; logging in with the lower-case form checks that
    // the case of the name does not matter.
    page.setLoginUsername(QStringLiteral("riverqueen"));
    page.setLoginPassword(QStringLiteral("s3cret-pw"));
    page.setRememberMe(true);
    page.OnLoginButtonTap();
    // PlayerId is empty until the login is stored, so waiting for it makes the reads of the saved
    // record below valid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->ui().assetOfGame.SavedLoginData.PlayerId.isEmpty(); }, kGenerousMs))
        << app->ui().messagePanel()->txtTitle().toStdString();
    const LoginSaved& saved = app->ui().assetOfGame.SavedLoginData;
    EXPECT_EQ(saved.Username, QStringLiteral("riverqueen"));
    EXPECT_GT(saved.chips, 0);
    EXPECT_TRUE(saved.isRememberMe);
    // The login screen goes on the next frame, for the game-selection screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.shown(); }, kGenerousMs));
    GameSelectionPanel& selection = app->gameSelectionScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection.shown(); }, kGenerousMs));

    // Cash tables: the lobby lists the server's tables.
    selection.OnGameSelected(0);
    LobbyPanel& lobby = app->lobbyScreen();
    // Both conditions are needed: a lobby that is shown but still has no rows would fail the row
    // count below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby.shown() && lobby.cashRows()->rowCount() > 0; }, kGenerousMs))
        << app->ui().messagePanel()->txtTitle().toStdString();
    EXPECT_FALSE(selection.shown());
    EXPECT_EQ(lobby.txtUsername(), QStringLiteral("riverqueen"));
    EXPECT_GE(lobby.cashRows()->rowCount(), 10); // the practice server's table set
    // The save file keeps the user name but never the password.
    QFile file(data.filePath(QStringLiteral("app/QuillmarkSavedData.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Finding the user name in the raw bytes shows that the login was written and that text can be
    // searched for in this file, which gives the search for the password its meaning.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("riverqueen"));
    EXPECT_FALSE(bytes.contains("s3cret-pw"));
}

TEST_F(AppAgainstServer, AWrongPasswordShowsTheServersMessageAndKeepsTheFields)
{
    StartApp();
    LoginPanel& page = *app->loginScreen().loginScreen();
    page.setLoginUsername(QStringLiteral("nobody"));
    page.setLoginPassword(QStringLiteral("wrong-pass"));
    page.OnLoginButtonTap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->ui().messagePanel()->visible(); }, kGenerousMs));
    EXPECT_EQ(app->ui().messagePanel()->txtTitle(), QStringLiteral("Invalid username or password."));
    EXPECT_EQ(page.LoginUsername(), QStringLiteral("nobody"));
    EXPECT_TRUE(app->loginScreen().shown());
    // An empty PlayerId shows that the refused login stored no player.
    EXPECT_TRUE(app->ui().assetOfGame.SavedLoginData.PlayerId.isEmpty());
}

} // namespace
