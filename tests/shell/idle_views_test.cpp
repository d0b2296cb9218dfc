// Views that are on screen but have nothing left to show moving ask for no frames: the busy
// spinner draws only while it is shown and running, and the running-game notice pulses a few
// times when it appears, then rests. An animation that never ends redraws the whole window
// every frame (several cores with GL on a software rasteriser).
#include "lobby/lobby_fixture.h"
#include "lobby/running_games.h"
#include "support/quick_view.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Frames the window swaps within `ms`, without anyone asking it to draw.
int FramesWithin(QQuickView& view, int ms)
{
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    QTest::qWait(ms);
    return int(swapped.count());
}

TEST(IdleViews, TheSpinnerDrawsOnlyWhileShownAndRunning)
{
    qm::test::ViewSetup setup;
    setup.size = QSize(80, 80);
    setup.rootFollowsView = false;
    std::string why;
    auto view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("Spinner")), setup, &why);
    ASSERT_TRUE(view) << why;
    QQuickItem* spinner = view->rootObject();

    struct Case {
        const char* name;
        bool visible;
        bool running;
        bool draws;
    };
    const Case cases[] = {
        {"shown and running", true, true, true},
        {"hidden", false, true, false},
        {"not running", true, false, false},
        {"shown and running again", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinner->setVisible(c.visible);
        spinner->setProperty("running", c.running);
        QTest::qWait(50); // the frame of the change itself
        const int frames = FramesWithin(*view, 400);
        if (c.draws)
            EXPECT_GT(frames, 0);
        else
            EXPECT_EQ(frames, 0);
    }
}

class RunningGameNoticeView : public LobbyTest {
protected:
    void AnswerRunningGames(bool playing)
    {
        lobby->runningGames()->RefreshRunningTable(false);
        Answer(QStringLiteral("CheckRunningGame"),
               playing ? QStringLiteral(R"([{"status":"success","result":[%1]}])").arg(RoomJson({"r1"}, 0))
                       : QStringLiteral(R"([{"status":"failed","message":"No Running Game Found!"}])"));
    }
};

TEST_F(RunningGameNoticeView, PulsesWhenItAppearsThenAsksForNoFrames)
{
    ui.IsMultipleTableAllowed = true;
    ShowLobby();
    qm::test::ViewSetup setup;
    setup.size = QSize(400, 80);
    setup.rootFollowsView = false;
    setup.initialProperties = {{QStringLiteral("games"), QVariant::fromValue<QObject*>(lobby->runningGames())}};
    std::string why;
    auto view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("RunningGameNotice")), setup, &why);
    ASSERT_TRUE(view) << why;
    QQuickItem* notice = view->rootObject();
    QObject* pulse = notice->findChild<QObject*>(QStringLiteral("noticePulse"));
    ASSERT_TRUE(pulse);
    auto* light = qobject_cast<QQuickItem*>(pulse->parent());
    ASSERT_TRUE(light);
    EXPECT_FALSE(notice->isVisible());

    AnswerRunningGames(true);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(pulse->property("running").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pulse->property("running").toBool(); }, 10000));
    EXPECT_EQ(light->opacity(), 1.0); // it rests fully lit
    QTest::qWait(50);                 // the frame of the last step
    EXPECT_EQ(FramesWithin(*view, 500), 0);

    // Gone and back: it pulses again.
    AnswerRunningGames(false);
    EXPECT_FALSE(notice->isVisible());
    AnswerRunningGames(true);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(pulse->property("running").toBool());
}

} // namespace
