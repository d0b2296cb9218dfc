// The table screen in a real offscreen window asks for frames only while something moves: a
// table where nobody acts draws nothing, and a running turn ring is one animation that runs
// only while it is in sight and resumes where the turn is now when it comes back.
#include "table/game_panel.h"
#include "table/table_chat.h"
#include "table/table_extras.h"

#include "support/quick_view.h"
#include "support/table_world.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QJsonArray Packet(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

class TurnRingView : public ::testing::Test, protected qm::test::OfflineTable {
protected:
    qm::test::TableOutside outside;
    std::unique_ptr<GamePanel> panel;
    std::unique_ptr<TableChat> chat;
    std::unique_ptr<TableExtras> extras;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;

    void SetUp() override
    {
        ui.SocketGameManager = &requests;
        panel = std::make_unique<GamePanel>(ui, connection, requests, state, outside.wallet, outside.row, outside.turn,
                                            outside.pictures, outside.video);
        chat = std::make_unique<TableChat>(ui, *panel, state, requests);
        extras = std::make_unique<TableExtras>(ui, clock, *panel, state, outside.wallet, requests);
        ui.SetScreens(nullptr, nullptr, &lobbyScreen, panel.get());

        // Six players seated, a board, no turn running: the table at rest.
        RoomsListing::Room room;
        room.roomId = QStringLiteral("R1");
        room.roomName = QStringLiteral("Rest");
        room.namespaceString = QStringLiteral("table_1");
        room.pokerGameFormat = QStringLiteral("cash");
        room.pokerGameType = QStringLiteral("texas");
        room.maxPlayers = 6;
        panel->SetRoomDataAndPlay(room);
        panel->Show();
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
        panel->Dispatch(QStringLiteral("OnSubscribeRoom"), Packet(QStringLiteral(R"([{"roomId":"R1",
            "gameHistory":{"cards":["AS","KD","2C"],"totalTablePotAmount":60,"PlayerSidePot":{"mainPot":60,"sidePot":[]}}}])")));
        QStringList entries;
        for (int seat = 0; seat < 6; ++seat)
            entries << QStringLiteral(R"({"id":"p%1","seatIndex":%1,"username":"player_%1","chips":%2,"betAmount":0,)"
                                      R"("status":"Playing","avatar":1})")
                           .arg(seat)
                           .arg(1000 + seat);
        panel->Dispatch(QStringLiteral("playerInfoList"),
                        Packet(QStringLiteral(R"([{"roomId":"R1","dealerPlayerId":"p4","playerInfo":[%1]}])")
                                   .arg(entries.join(u','))));
        acting = panel->seats()->GetPlayerById(QStringLiteral("p2"));
        ASSERT_TRUE(acting);

        qm::test::ViewSetup setup;
        setup.initialProperties = {{QStringLiteral("gamePanel"), QVariant::fromValue(panel.get())},
                                   {QStringLiteral("tableChat"), QVariant::fromValue(chat.get())},
                                   {QStringLiteral("tableExtras"), QVariant::fromValue(extras.get())}};
        setup.prepare = [this](QQmlEngine& engine) {
            QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
                for (const QQmlError& e : list)
                    warnings << e.toString();
            });
        };
        std::string why;
        view = qm::test::OpenView(QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/tests/table_view/TableHost.qml")),
                                  setup, &why);
        ASSERT_TRUE(view) << why;
        QTest::qWait(600); // the screen's own opening fades come to rest
    }
    void TearDown() override
    {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        view.reset();
        extras.reset();
        chat.reset();
        panel.reset();
    }

    int FramesWithin(int ms)
    {
        QSignalSpy swapped(view.get(), &QQuickWindow::frameSwapped);
        QTest::qWait(ms);
        return int(swapped.count());
    }
    // The ring of the acting seat as drawn: its fill, 0 to 1.
    double DrawnFill()
    {
        int slot = 0;
        while (slot < panel->seats()->SeatCount() && panel->seats()->seatView(slot) != acting)
            ++slot;
        QQuickItem* seat = qm::test::FindItem(view->rootObject(), QStringLiteral("seat%1").arg(slot));
        QQuickItem* ring = seat ? qm::test::FindItem(seat, QStringLiteral("turnRing")) : nullptr;
        EXPECT_TRUE(ring);
        return ring ? ring->property("fill").toDouble() : -1;
    }
    void StartTurn(double left, double length)
    {
        acting->OpenTimer();
        acting->StartTimer(left, length);
    }

    PokerPlayer* acting = nullptr;
};

TEST_F(TurnRingView, ATableAtRestDrawsNoFrames)
{
    EXPECT_EQ(FramesWithin(500), 0);
}

TEST_F(TurnRingView, TheRingAnimatesWhileItsTurnRunsAndStopsWithIt)
{
    StartTurn(30, 40); // a quarter of the turn already gone
    QTest::qWait(100);
    const double early = DrawnFill();
    EXPECT_GE(early, 0.25);
    EXPECT_LT(early, 0.3);
    EXPECT_GT(FramesWithin(300), 3);
    EXPECT_GT(DrawnFill(), early); // it moves on its own, with no clock step of the app

    acting->StopTurnTimerAnimation(); // the player acted
    QTest::qWait(300);                // the ring's pop-out
    EXPECT_EQ(FramesWithin(500), 0);
    EXPECT_EQ(DrawnFill(), 0);
}

TEST_F(TurnRingView, AHiddenRingStopsAndResumesWhereTheTurnIsNow)
{
    StartTurn(20, 20);
    QTest::qWait(100);
    view->rootObject()->setVisible(false); // e.g. the lobby in front
    QTest::qWait(300);                     // the frames of the change itself
    EXPECT_EQ(FramesWithin(400), 0);

    clock.Advance(10.0); // half the turn passes out of sight
    view->rootObject()->setVisible(true);
    QTest::qWait(50);
    EXPECT_NEAR(DrawnFill(), 0.5, 0.05);
    EXPECT_GT(FramesWithin(200), 3);
}

TEST_F(TurnRingView, ATurnWithItsTimeUpRestsFull)
{
    StartTurn(5, 10);
    clock.Advance(6.0); // the time is up before the view looks again
    acting->StartTimer(0, 10);
    QTest::qWait(300);
    EXPECT_EQ(FramesWithin(400), 0);
    EXPECT_EQ(DrawnFill(), 1.0);
}

} // namespace
