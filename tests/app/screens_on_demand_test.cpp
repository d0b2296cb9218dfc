// The screens the window makes only while they are shown (Main.qml with the app's presenters):
// each is there and bound to its presenter when shown, gone once it hides, and made again,
// complete and answering taps, when it is shown again.
#include "account/login_register_panel.h"
#include "account/my_account_panel.h"
#include "account/news_panel.h"
#include "account/settings_panel.h"
#include "app/app_context.h"
#include "history/full_game_history_panel.h"
#include "history/game_hand_history_panel.h"
#include "lobby/lobby_panel.h"
#include "shell/heap_trim.h"
#include "shell/ui_manager.h"
#include "support/app_window.h"
#include "support/lobby_rooms.h"
#include "table/game_panel.h"

#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class ScreensOnDemand : public qm::test::AppWindowTest {
protected:
    // No server: the screens are shown and hidden through their presenters.
    void SetUp() override { OpenAppWindow(QStringLiteral("on-demand")); }

    // The item named `name` in the window, after the deletions a hidden screen left behind.
    QQuickItem* Find(const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<QQuickItem*>(name);
    }
    // Whether `item` is drawn: it and every item above it visible.
    static bool Drawn(const QQuickItem* item)
    {
        for (; item; item = item->parentItem())
            if (!item->isVisible())
                return false;
        return true;
    }
    // A real tap at the item's centre, once the shell's guard against double taps is down.
    void Tap(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->ui().tapGuard(); }));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Runs the event loop until the window has drawn a frame.
    void Frame()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->update();
        QTest::qWait(50);
    }
};

TEST_F(ScreensOnDemand, LoginScreenIsMadeWhileShownAndMadeAgainWithWhatItShowed)
{
    EXPECT_EQ(Find(QStringLiteral("loginPage")), nullptr) << "made before the login was shown";
    LoginRegisterPanel& login = app->loginScreen();
    login.Show();
    login.loginScreen()->Show();
    QQuickItem* page = Find(QStringLiteral("loginPage"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(Drawn(page));

    login.Hide();
    EXPECT_EQ(Find(QStringLiteral("loginPage")), nullptr) << "kept after the login screen hid";

    // The screen made again is bound to its presenter (its fields follow it) and answers taps.
    const bool rememberBefore = login.loginScreen()->RememberMe();
    login.Show();
    login.loginScreen()->Show();
    Frame();
    page = Find(QStringLiteral("loginPage"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(Drawn(page));
    login.loginScreen()->setLoginUsername(QStringLiteral("alice"));
    QQuickItem* username = Find(QStringLiteral("LoginUsername"));
    ASSERT_TRUE(username);
    EXPECT_EQ(username->property("text").toString(), QStringLiteral("alice"));
    Tap(Find(QStringLiteral("RememberMe")));
    EXPECT_NE(login.loginScreen()->RememberMe(), rememberBefore) << "the screen made again does not answer a tap";
}

TEST_F(ScreensOnDemand, AccountPanelInTheLobbyIsMadeAgainAndAnswersItsTabs)
{
    LobbyPanel& lobby = app->lobbyScreen();
    lobby.Show();
    MyAccountPanel& account = app->accountPanel();
    EXPECT_EQ(Find(QStringLiteral("profileTab")), nullptr);
    lobby.MyaccountPanelButtonTap();
    ASSERT_TRUE(account.shown());
    ASSERT_TRUE(Find(QStringLiteral("profileTab")));
    account.Hide();
    EXPECT_EQ(Find(QStringLiteral("profileTab")), nullptr);

    lobby.MyaccountPanelButtonTap();
    Frame();
    QQuickItem* statistics = Find(QStringLiteral("statisticsTab"));
    ASSERT_TRUE(statistics);
    EXPECT_TRUE(Drawn(statistics));
    Tap(statistics);
    EXPECT_EQ(account.selectedTab(), 1);
}

// The lobby is made only while it is shown: behind a table it is gone; made again it shows the
// presenter's tab and rows and answers taps, and its pictures are drawn again after the trim that
// followed its hiding let the window's unused pictures go.
TEST_F(ScreensOnDemand, LobbyIsGoneBehindTheTableAndMadeAgainFromItsPresenter)
{
    LobbyPanel& lobby = app->lobbyScreen();
    const QList<RoomsListing::Room> rooms = qm::test::CashRooms(40);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lobby.Show();
        lobby.cashRows()->Apply(rooms.mid(0, 20 + 10 * round));
        Frame();
        QQuickItem* list = Find(QStringLiteral("cashTableList"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(Drawn(list));
        EXPECT_EQ(list->property("count").toInt(), 20 + 10 * round);
        for (QQuickItem* item : window->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickImage") && Drawn(item) && !item->property("source").toUrl().isEmpty()) {
                EXPECT_EQ(item->property("status").toInt(), 1) << qPrintable(item->property("source").toString());
            }
        }
        // The tabs answer real taps: the tournaments tab hides the cash list.
        QQuickItem* tournaments = nullptr;
        for (QQuickItem* item : window->findChildren<QQuickItem*>())
            if (item->property("text").toString() == QLatin1String("Tournaments") && Drawn(item))
                tournaments = item;
        Tap(tournaments);
        EXPECT_EQ(lobby.SelectedGames(), 1);
        Frame();
        EXPECT_FALSE(Drawn(list));

        lobby.Hide();
        app->tableScreen().Show();
        app->heapTrim().TrimNow();
        EXPECT_EQ(Find(QStringLiteral("cashTableList")), nullptr) << "the lobby was kept behind the table";
        app->tableScreen().Hide();
    }
}

// The other screens of the kind: shown, hidden, shown again; an item of each is there exactly
// while its presenter is shown.
TEST_F(ScreensOnDemand, EveryOtherSuchScreenIsThereExactlyWhileShown)
{
    app->lobbyScreen().Show();
    struct Case {
        const char* item;
        std::function<Screen&()> presenter;
    };
    const Case cases[] = {
        {"historyBackButton", [&]() -> Screen& { return app->handHistoryPanel(); }},
        {"replaySheet", [&]() -> Screen& { return app->fullGameHistoryPanel(); }},
        {"replayStage", [&]() -> Screen& { return *app->fullGameHistoryPanel().tableReplay(); }},
        {"closeNewsDetails", [&]() -> Screen& { return app->newsPanel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString name = QString::fromLatin1(c.item);
        Screen& screen = c.presenter();
        EXPECT_EQ(Find(name), nullptr);
        for (int round = 0; round < 2; ++round) {
            screen.Show();
            EXPECT_TRUE(Find(name)) << "round " << round;
            screen.Hide();
            EXPECT_EQ(Find(name), nullptr) << "round " << round;
        }
    }
}

// The table screen is made in the background after the window has loaded. A table opened before
// it is there is drawn on it once it is, with the row of tiles over it.
class TableScreenInBackground : public ScreensOnDemand {
protected:
    void SetUp() override { OpenAppWindow(QStringLiteral("table-later"), TableScreen::NotAwaited); }
};

TEST_F(TableScreenInBackground, ATableOpenedBeforeTheScreenIsMadeIsDrawnOnItOnceMade)
{
    EXPECT_FALSE(window->property("complete").toBool());
    EXPECT_EQ(window->findChild<QQuickItem*>(QStringLiteral("tableScreen")), nullptr) << "made with the window";

    app->ui().assetOfGame.SavedLoginData.PlayerId = QStringLiteral("me");
    app->ui().assetOfGame.SavedLoginData.chips = 5000;
    GamePanel& table = app->tableScreen();
    RoomsListing::Room room = qm::test::CashRooms(1).constFirst();
    room.namespaceString = QStringLiteral("table_1");
    room.pokerGameFormat = QStringLiteral("cash");
    room.pokerGameType = QStringLiteral("texas");
    room.maxPlayers = 6;
    table.SetRoomDataAndPlay(room);
    table.Show();
    table.Dispatch(QStringLiteral("playerInfoList"), QJsonDocument::fromJson(R"([{"roomId":"R0","dealerPlayerId":"p3",
        "playerInfo":[{"id":"me","seatIndex":0,"username":"anneli","chips":900,"status":"Playing"},
                      {"id":"p3","seatIndex":3,"username":"borje","chips":1200,"status":"Playing"}]}])")
                                                         .array());
    window->show();
    ASSERT_TRUE(qm::test::WaitForWholeWindow(window)) << "the table screen was not made";

    QQuickItem* screen = window->findChild<QQuickItem*>(QStringLiteral("tableScreen"));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(Drawn(screen));
    // The texts drawn on the screen (the seats are a repeater's: items under it, not children).
    QStringList names;
    const std::function<void(const QQuickItem*)> collect = [&](const QQuickItem* item) {
        if (item->inherits("QQuickText") && Drawn(item))
            names << item->property("text").toString();
        for (const QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(screen);
    EXPECT_TRUE(names.contains(QStringLiteral("anneli"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("borje"))) << names.join(u',').toStdString();
    // The tiles' row moved onto the table screen when it appeared.
    QQuickItem* row = window->findChild<QQuickItem*>(QStringLiteral("miniTableRow"));
    ASSERT_TRUE(row);
    bool onTheTable = false;
    for (const QQuickItem* up = row; up && !onTheTable; up = up->parentItem())
        onTheTable = up == screen;
    EXPECT_TRUE(onTheTable);
}

} // namespace
