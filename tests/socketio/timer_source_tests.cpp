// The two timer sources the client runs on: the app's Scheduler (here on its manual clock)
// and the default, Qt timers on the event loop.
#include "manual_clock.h"
#include "net/socketio/timer_source.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace sio;
using sio::test::ManualClock;

namespace {

TEST(SchedulerTimerSource, SingleShotFiresOnceAtItsMillisecondAndEachWayOfCancellingHolds)
{
    ManualClock clock;
    int owner = 0;
    int fired = 0;
    std::unique_ptr<Timer> timer = clock.timers->singleShot(&owner, [&] { ++fired; });
    EXPECT_FALSE(timer->isActive()); // disarmed until started

    timer->start(250);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(clock.scheduler.PendingCount(&owner), 1); // filed under its owner
    clock.advanceMs(249);
    EXPECT_EQ(fired, 0);
    clock.advanceMs(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isActive());
    clock.advanceMs(1000);
    EXPECT_EQ(fired, 1); // once

    // A new start re-arms from now, dropping the earlier due time.
    timer->start(100);
    clock.advanceMs(60);
    timer->start(100);
    clock.advanceMs(99);
    EXPECT_EQ(fired, 1);
    clock.advanceMs(1);
    EXPECT_EQ(fired, 2);

    // start(0) is due at the clock's next step, never inside start().
    timer->start(0);
    EXPECT_EQ(fired, 2);
    clock.advanceMs(0);
    EXPECT_EQ(fired, 3);

    timer->start(100);
    timer->stop();
    EXPECT_FALSE(timer->isActive());
    clock.advanceMs(200);
    EXPECT_EQ(fired, 3);

    timer->start(100);
    timer.reset(); // destroyed while armed
    clock.advanceMs(200);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(clock.scheduler.PendingCount(&owner), 0);
}

TEST(SchedulerTimerSource, RepeatingTimerFiresEveryPeriodUntilStopped)
{
    ManualClock clock;
    int owner = 0;
    int fired = 0;
    std::unique_ptr<Timer> timer = clock.timers->repeating(&owner, [&] { ++fired; });
    timer->start(100);
    clock.advanceMs(99);
    EXPECT_EQ(fired, 0);
    clock.advanceMs(1);
    EXPECT_EQ(fired, 1);
    clock.advanceMs(250);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    clock.advanceMs(1000);
    EXPECT_EQ(fired, 3);
}

TEST(SchedulerTimerSource, CallbackMayDestroyOrRestartItsOwnTimer)
{
    // What a listener does that tears the connection down from inside a timer's work.
    ManualClock clock;
    int owner = 0;
    std::unique_ptr<Timer> doomed;
    bool ran = false;
    doomed = clock.timers->singleShot(&owner, [&] { doomed.reset(); ran = true; });
    doomed->start(10);
    clock.advanceMs(10);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(doomed);

    std::unique_ptr<Timer> again;
    int fired = 0;
    again = clock.timers->singleShot(&owner, [&] { if (++fired < 3) again->start(10); });
    again->start(10);
    clock.advanceMs(100);
    EXPECT_EQ(fired, 3); // at 10, 20 and 30 ms
}

TEST(SchedulerTimerSource, TimersOutlivingTheSchedulerNeverFireAndStaySafe)
{
    int owner = 0;
    int fired = 0;
    std::unique_ptr<Timer> armed;
    std::unique_ptr<Timer> later;
    std::shared_ptr<TimerSource> source;
    {
        ManualClock clock;
        source = clock.timers;
        armed = source->singleShot(&owner, [&] { ++fired; });
        armed->start(10);
        later = source->repeating(&owner, [&] { ++fired; });
    }
    EXPECT_FALSE(armed->isActive());
    later->start(10);
    EXPECT_FALSE(later->isActive());
    armed->stop();
    armed.reset();
    later.reset();
    std::unique_ptr<Timer> made = source->singleShot(&owner, [&] { ++fired; });
    made->start(0);
    EXPECT_FALSE(made->isActive());
    EXPECT_EQ(fired, 0);
}

TEST(QtTimerSource, SingleShotRunsOnTheEventLoopAndMayDestroyItself)
{
    QtTimerSource source;
    int owner = 0;
    std::unique_ptr<Timer> timer;
    int fired = 0;
    timer = source.singleShot(&owner, [&] { ++fired; timer.reset(); });
    timer->start(0);
    EXPECT_EQ(fired, 0); // never inside start()
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 5000));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer);

    // Stopped before the event loop ran: the callback never comes, even once the next timer
    // (armed after it with the same delay) has fired.
    int stopped = 0;
    bool next = false;
    std::unique_ptr<Timer> cancelled = source.singleShot(&owner, [&] { ++stopped; });
    std::unique_ptr<Timer> after = source.singleShot(&owner, [&] { next = true; });
    cancelled->start(20);
    after->start(20);
    cancelled->stop();
    EXPECT_FALSE(cancelled->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return next; }, 5000));
    EXPECT_EQ(stopped, 0);
}

} // namespace
