// Entering tables from the lobby against the practice server: a second tap on a row while its
// entry is in flight, and on the password dialog's Unlock while its answer is out, sends nothing.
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
#include "support/app_options.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"
#include "table/game_panel.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper bound for each wait, not a delay: qWaitFor returns as soon as its condition holds and
// runs the event loop until then.
constexpr int kGenerousMs = 20000;
const QString kTablePassword = QStringLiteral("felt-and-chips");

// Starts a server and the whole app, registers and logs in a player, and leaves each test in a
// lobby with loaded rows. `app` is declared last and so destroyed first, while the scheduler, the
// data directory and the server it uses still exist. Requests are counted from the captured log.
struct LobbyAgainstTheServer : ::testing::Test {
    qm::test::PracticeServer server;
    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    CapturedLog log;
    std::unique_ptr<AppContext> app;

    void SetUp() override
    {
        // The server is given the same password constant that the test later types. A failed
        // ASSERT in SetUp also keeps the test body from running, so the tests can rely on a loaded
        // lobby.
        ASSERT_TRUE(server.Start({QStringLiteral("--bots"), QStringLiteral("0")},
                                 {QStringLiteral("QM_PRIVATE_TABLE_PASSWORD=") + kTablePassword}))
            << server.errorText().toStdString();
        ASSERT_TRUE(data.isValid());
        app = std::make_unique<AppContext>(scheduler, qm::test::AppOptions(data, server.BaseUrl(), QStringLiteral("entry")));
        app->Start();
        // The forms below send their requests over this connection, so it has to stand first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->connection().RootSocket()->connected(); }, kGenerousMs));
        LoginRegisterPanel& screen = app->loginScreen();
        screen.loginScreen()->OnRegisterButtonTap();
        RegisterPanel& reg = *screen.registerScreen();
        reg.setInputFieldName(QStringLiteral("Henry Entry"));
        reg.setInputFieldUsername(QStringLiteral("henry"));
        reg.setInputFieldEmail(QStringLiteral("henry@example.com"));
        reg.setInputFieldPassword(QStringLiteral("pa55word"));
        reg.setInputFieldConfirmPassword(QStringLiteral("pa55word"));
        reg.OnRegisterButtonTap();
        // Registering leads back to the login form and not into the app, so the new account still
        // has to log in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loginScreen()->shown(); }, kGenerousMs));
        screen.loginScreen()->setLoginUsername(QStringLiteral("henry"));
        screen.loginScreen()->setLoginPassword(QStringLiteral("pa55word"));
        screen.loginScreen()->OnLoginButtonTap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->gameSelectionScreen().shown(); }, kGenerousMs));
        app->gameSelectionScreen().OnGameSelected(0);
        // The screen can be shown before the server has sent its rooms. Waiting for ten rows keeps
        // the tests from looking up a row in an empty list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lobby().shown() && lobby().cashRows()->rowCount() >= 10; }, kGenerousMs));
    }
    LobbyPanel& lobby() const { return app->lobbyScreen(); }
    // Returns the index of the first cash row with exactly this name, or -1. The index holds only
    // until the list changes, so look it up right before the tap.
    int RowNamed(const QString& name) const
    {
        for (int i = 0; i < lobby().cashRows()->rowCount(); ++i)
            if (lobby().cashRows()->at(i).data.roomName == name)
                return i;
        return -1;
    }
    int Sent(const char* event) const
    {
        // The " :" after the name ends it, so a longer event name with the same beginning is not
        // counted.
        return int(log.Matching(QStringLiteral("Emit ") + QLatin1String(event) + QStringLiteral(" :")).size());
    }
    // The table screen's own "SubscribeRoom" requests (the tiles' carry no product name).
    int TableSubscriptions() const
    {
        int n = 0;
        for (const QString& line : log.Matching(QStringLiteral("Emit SubscribeRoom :")))
            n += line.contains(QStringLiteral("\"productName\"")) ? 1 : 0;
        return n;
    }
};

TEST_F(LobbyAgainstTheServer, APasswordTableIsUnlockedOnceAndEnteredOnce)
{
    const int row = RowNamed(QStringLiteral("Private Room"));
    ASSERT_GE(row, 0);
    // Copied before the tap, because the rows may be rebuilt before the table is compared with it.
    const QString roomId = lobby().cashRows()->at(row).data.roomId;
    lobby().OnGameButtonTap(row);
    PrivateTablePasswordPopup& popup = *lobby().passwordPopup();
    ASSERT_TRUE(popup.visible());
    popup.setPassword(kTablePassword);
    popup.OnUnlockButtonTap();
    // No event loop runs between these taps, so the server's answer cannot be handled in between
    // and the second tap surely falls into the wait.
    popup.OnUnlockButtonTap();
    lobby().OnGameButtonTap(RowNamed(QStringLiteral("Starter"))); // another row while the answer is out
    EXPECT_EQ(Sent("PrivateRoomLogin"), 1);

    GamePanel& table = app->tableScreen();
    // The screen can appear before its subscription goes out, so both are awaited. On a timeout
    // the text of the message dialog is printed, which usually names the refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.shown() && TableSubscriptions() == 1; }, kGenerousMs))
        << app->ui().messagePanel()->txtTitle().toStdString();
    EXPECT_EQ(table.currentRoomData().roomId, roomId);
    EXPECT_FALSE(app->ui().messagePanel()->visible());
}

TEST_F(LobbyAgainstTheServer, ARowTappedTwiceEntersItsTableOnce)
{
    const int row = RowNamed(QStringLiteral("Starter"));
    ASSERT_GE(row, 0);
    const QString roomId = lobby().cashRows()->at(row).data.roomId;
    lobby().OnGameButtonTap(row);
    EXPECT_TRUE(lobby().tableEntry().inFlight());
    // The second tap goes to a different row, so a second hand-over would show as a changed table
    // id. The id is already set by the first tap, before any event is processed.
    lobby().OnGameButtonTap(RowNamed(QStringLiteral("Full Ring")));
    EXPECT_EQ(app->table().state().TableId(), roomId) << "the second tap handed another table over";

    GamePanel& table = app->tableScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.shown() && TableSubscriptions() == 1; }, kGenerousMs));
    EXPECT_EQ(table.currentRoomData().roomId, roomId);
    EXPECT_FALSE(app->ui().loader()->visible());
}

} // namespace
