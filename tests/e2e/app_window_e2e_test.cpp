// The real app window (Main.qml from the app's resources) against the practice server:
// log in, choose cash tables, see the server's tables in the lobby. Screenshots of each
// screen are saved under build/screenshots/ for review.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/practice_server.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kGenerousMs = 20000;

QString Shot(const char* name)
{
    const QString dir = QStringLiteral(QM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/") + QLatin1String(name);
}

// A frame drawn after the screen's own fades have run.
QImage Settled(QQuickWindow* window)
{
    QTest::qWait(500);
    return window->grabWindow();
}

TEST(AppWindow, LogsInAndShowsTheServersTablesInTheLobby)
{
    qm::test::PracticeServer server;
    ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("2"), QStringLiteral("--seed"), QStringLiteral("3")}))
        << server.errorText().toStdString();
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    AppContext::Options o;
    o.dataFolder = data.filePath(QStringLiteral("app"));
    o.preferencesFile = data.filePath(QStringLiteral("preferences.ini"));
    o.serverUrl = server.BaseUrl();
    o.sound = false;
    AppContext app(scheduler, o);
    QQmlApplicationEngine engine;
    app.ExposeTo(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    ASSERT_TRUE(window);
    app.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.connection().RootSocket()->connected(); }, kGenerousMs));

    // An account to log in with, registered straight through the request layer.
    bool registered = false;
    app.requests().RegisterPlayer(QStringLiteral("Table Tester"), QStringLiteral("tabletester"),
                                  QStringLiteral("pa55word"), QStringLiteral("tester@example.com"),
                                  [&](const QJsonArray&) { registered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return registered; }, kGenerousMs));

    LoginPanel& login = *app.loginScreen().loginScreen();
    login.setLoginUsername(QStringLiteral("tabletester"));
    login.setLoginPassword(QStringLiteral("pa55word"));
    EXPECT_TRUE(Settled(window).save(Shot("app_login.png")));
    login.OnLoginButtonTap();

    GameSelectionPanel& selection = app.gameSelectionScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection.shown(); }, kGenerousMs))
        << app.ui().messagePanel()->txtTitle().toStdString();
    const QImage selectionShot = Settled(window);
    EXPECT_TRUE(selectionShot.save(Shot("app_game_selection.png")));

    selection.OnGameSelected(0);
    LobbyPanel& lobby = app.lobbyScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby.shown() && lobby.cashRows()->rowCount() > 0; }, kGenerousMs));
    const QImage lobbyShot = Settled(window);
    EXPECT_TRUE(lobbyShot.save(Shot("app_lobby.png")));
    EXPECT_EQ(lobbyShot.size(), QSize(1280, 720));
    EXPECT_NE(lobbyShot, selectionShot); // the window really shows the next screen
    EXPECT_FALSE(app.ui().loader()->visible());
}

} // namespace
