// The real app window (Main.qml from the app's resources) against the practice server, the
// way a player goes: register, log in with remember-me, the game selection, the lobby with the
// server's tables, a filter, the periodic refresh, the password table (wrong, then right
// password), a restart with the remembered login, and the logout. A screenshot of every screen
// it passes through is saved under build/screenshots/.
#include "table/table_screen.h"
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "lobby/table_entry.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"
#include "app_driver.h"
#include "support/app_options.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace e2e;

const QString kTablePassword = QStringLiteral("felt-and-chips");
const QString kShots = QStringLiteral(QM_BINARY_DIR "/screenshots");

// Resident memory of this process in MB (Linux), as a figure for the notes, never asserted.
double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

int Count(const CapturedLog& log, const QString& prefix)
{
    return int(std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const QString& l) { return l.startsWith(prefix); }));
}

TEST(PlayerJourney, FromRegistrationToTheTableAndBack)
{
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("2"), QStringLiteral("--seed"), QStringLiteral("3")},
                             {QStringLiteral("QM_PRIVATE_TABLE_PASSWORD=") + kTablePassword}))
        << server.errorText().toStdString();
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    const AppContext::Options options = qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("journey"));
    CapturedLog log;

    auto app = std::make_unique<RunningApp>(scheduler, options, kShots);
    ASSERT_TRUE(app->window);
    ASSERT_TRUE(WaitFor([&] { return app->context->connection().RootSocket()->connected(); }));
    LoginRegisterPanel* login = &app->context->loginScreen();
    ASSERT_TRUE(login->shown());
    app->Shot("login.png");

    // Registration.
    login->loginScreen()->OnRegisterButtonTap();
    RegisterPanel& reg = *login->registerScreen();
    reg.setInputFieldName(QStringLiteral("Journey Tester"));
    reg.setInputFieldUsername(QStringLiteral("Journey"));
    reg.setInputFieldEmail(QStringLiteral("journey.tester@example.com"));
    reg.setInputFieldPassword(QStringLiteral("pa55word"));
    reg.setInputFieldConfirmPassword(QStringLiteral("pa55wore"));
    reg.OnRegisterButtonTap(); // a mismatch first: the page says so
    EXPECT_EQ(reg.TxtError(), QStringLiteral("Password not matched."));
    app->Shot("register.png");
    reg.setInputFieldConfirmPassword(QStringLiteral("pa55word"));
    reg.OnRegisterButtonTap();
    ASSERT_TRUE(WaitFor([&] { return login->loginScreen()->shown(); }))
        << app->ui().messagePanel()->txtTitle().toStdString();

    // Login with remember-me.
    LoginPanel& page = *login->loginScreen();
    page.setLoginUsername(QStringLiteral("journey"));
    page.setLoginPassword(QStringLiteral("pa55word"));
    page.setRememberMe(true);
    page.OnLoginButtonTap();
    GameSelectionPanel* selection = &app->context->gameSelectionScreen();
    ASSERT_TRUE(WaitFor([&] { return selection->shown(); })) << app->ui().messagePanel()->txtTitle().toStdString();
    app->Shot("game_selection.png");

    // The lobby with the server's tables.
    selection->OnGameSelected(0);
    LobbyPanel* lobby = &app->context->lobbyScreen();
    TableDataModel* rows = lobby->cashRows();
    ASSERT_TRUE(WaitFor([&] { return lobby->shown() && rows->rowCount() >= 10; }));
    app->Shot("lobby.png");
    const double rss = ResidentMb();
    ::testing::Test::RecordProperty("resident_mb_in_lobby", int(rss));
    std::printf("resident memory with the lobby shown: %.1f MB\n", rss);

    // A filter resends the list request: 6-seat tables only.
    const int searches = Count(log, QStringLiteral("Emit SearchLobby"));
    lobby->playerPerTableValueChanged(QStringLiteral("6"));
    ASSERT_TRUE(WaitFor([&] { return Count(log, QStringLiteral("Emit SearchLobby")) > searches; }));
    ASSERT_TRUE(WaitFor([&] {
        if (rows->rowCount() == 0)
            return false;
        for (int i = 0; i < rows->rowCount(); ++i)
            if (rows->at(i).data.maxPlayers != 6)
                return false;
        return true;
    }));
    app->Shot("lobby_filtered.png");

    // The 15-second refresh re-fills the same rows in place.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy refilled(rows, &QAbstractItemModel::dataChanged);
    const int filtered = rows->rowCount();
    const int beforeRefresh = Count(log, QStringLiteral("Emit SearchLobby"));
    ASSERT_TRUE(WaitFor([&] { return Count(log, QStringLiteral("Emit SearchLobby")) > beforeRefresh; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return refilled.count() > 0; })); // the answer of that request applied
    EXPECT_EQ(resets.count() + inserts.count() + removes.count(), 0);
    EXPECT_EQ(rows->rowCount(), filtered);

    // The password table: a wrong password, then the right one.
    int locked = -1;
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->at(i).data.isPasswordProtected)
            locked = i;
    ASSERT_GE(locked, 0) << "the practice server lists a password table with 6 seats";
    const QString lockedRoom = rows->at(locked).data.roomId;
    lobby->OnGameButtonTap(locked);
    PrivateTablePasswordPopup* popup = lobby->passwordPopup();
    ASSERT_TRUE(WaitFor([&] { return popup->visible(); }));
    popup->setPassword(QStringLiteral("guess-1"));
    app->Shot("password.png");
    popup->OnUnlockButtonTap();
    ASSERT_TRUE(WaitFor([&] { return app->ui().messagePanel()->visible(); }));
    EXPECT_FALSE(app->ui().messagePanel()->txtTitle().isEmpty());
    app->Shot("message.png");
    app->ui().messagePanel()->OnOkButtonTap();
    if (!popup->visible())
        lobby->OnGameButtonTap(locked);
    ASSERT_TRUE(WaitFor([&] { return popup->visible(); }));
    popup->setPassword(kTablePassword);
    popup->OnUnlockButtonTap();
    // The room goes to the table screen: the lobby hands it over and steps aside.
    ASSERT_TRUE(WaitFor([&] { return app->context->table().state().TableId() == lockedRoom && !lobby->shown(); }))
        << app->ui().messagePanel()->txtTitle().toStdString();

    // A restart: the login page is filled from the save file and the credential store.
    app.reset();
    app = std::make_unique<RunningApp>(scheduler, options, kShots);
    ASSERT_TRUE(WaitFor([&] { return app->context->connection().RootSocket()->connected(); }));
    login = &app->context->loginScreen();
    ASSERT_TRUE(login->loginScreen()->shown());
    EXPECT_TRUE(login->loginScreen()->RememberMe());
    EXPECT_EQ(login->loginScreen()->LoginUsername(), QStringLiteral("journey"));
    // The password comes back from the credential store; the test command always runs with
    // one (a private Secret Service), a bare run may not have one and then keeps no password.
    const bool store = !qEnvironmentVariableIsEmpty("QM_TEST_TMP")
                       || !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    if (store)
        EXPECT_EQ(login->loginScreen()->LoginPassword(), QStringLiteral("pa55word"));
    else
        login->loginScreen()->setLoginPassword(QStringLiteral("pa55word"));
    app->Shot("login_remembered.png");

    // Log in again, then log out from the lobby.
    login->loginScreen()->OnLoginButtonTap();
    selection = &app->context->gameSelectionScreen();
    ASSERT_TRUE(WaitFor([&] { return selection->shown(); })) << app->ui().messagePanel()->txtTitle().toStdString();
    selection->OnGameSelected(0);
    lobby = &app->context->lobbyScreen();
    ASSERT_TRUE(WaitFor([&] { return lobby->shown(); }));
    lobby->LogOutButtonTap();
    ASSERT_TRUE(app->ui().messagePanel()->visible());
    app->Shot("logout.png");
    app->ui().messagePanel()->OnAffirmativeButtonTap();
    ASSERT_TRUE(WaitFor([&] { return login->shown() && app->context->connection().RootSocket()->connected(); }));
    EXPECT_TRUE(app->ui().assetOfGame.SavedLoginData.PlayerId.isEmpty());
    app->Shot("login_after_logout.png");

    // No password in any log line, anywhere on the way.
    for (const QString& line : log.lines)
        ASSERT_FALSE(line.contains(QStringLiteral("pa55word")) || line.contains(kTablePassword)) << line.toStdString();
}

} // namespace
