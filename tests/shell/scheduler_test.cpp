/*
 * Pins down when scheduled work runs and when it is dropped. Most tests use a manual clock, where
 * time moves only in Advance() and each step writes its time and name to a log that is compared
 * exactly. Delayed, periodic and per-frame callbacks and coroutine sequences are registered under
 * an owner's address, and can be dropped by id or all together by owner. The real-clock tests run
 * on the Qt event loop instead, with looser time bounds, and watch that the timer does not tick
 * without need.
 */
#include "shell/scheduler.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Seq = Scheduler::Sequence;

struct ManualClock : ::testing::Test {
    Scheduler s{Scheduler::Clock::Manual};
    int owner = 0; // any address names an owner
    int other = 0;
    std::vector<std::string> log;
    // to_string writes six decimals and the first five characters keep three of them, so 0.25 is
    // logged as "0.250". The rest is cut, not rounded: 1/60, or 0.016667, becomes "0.016".
    void Note(std::string what) { log.push_back(std::to_string(s.Now()).substr(0, 5) + " " + what); }
};

// Sets a flag when destroyed: shows that a cancelled sequence's locals are cleaned up.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// The name and the waits are taken by value because a coroutine keeps its parameters in its own
// frame, where they outlast the caller's temporaries. The fixture is only referenced and must
// outlive the sequence. With no waits the body runs from start to end without suspending.
Seq Steps(ManualClock& t, std::string name, std::vector<double> waits, bool* destroyed = nullptr)
{
    std::unique_ptr<Guard> guard;
    if (destroyed)
        guard = std::make_unique<Guard>(Guard{destroyed});
    t.Note(name + " start");
    for (double w : waits) {
        co_await Scheduler::Wait{w};
        t.Note(name + " step");
    }
    t.Note(name + " end");
}

TEST_F(ManualClock, DelayedCallsFireAtTheirDueTimeInOrder)
{
    s.After(&owner, 0.5, [&] { Note("b"); });
    s.After(&owner, 0.25, [&] { Note("a"); });
    s.After(&owner, 0.5, [&] { Note("c"); }); // same due time as b: registration order
    s.Advance(0.2);
    EXPECT_TRUE(log.empty());
    s.Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.250 a", "0.500 b", "0.500 c"}));
    // Now() is the sum of the steps, 0.2 + 1.0, and not the due time of the last call.
    EXPECT_DOUBLE_EQ(s.Now(), 1.2);
}

TEST_F(ManualClock, ChainedDelaysCountFromTheDueTimeNotTheEndOfTheStep)
{
    s.After(&owner, 0.1, [&] {
        Note("first");
        // While this runs Now() is 0.1, not 5.0, so the inner call is due at 0.2 and still falls
        // within the same Advance().
        s.After(&owner, 0.1, [&] { Note("second"); });
    });
    s.Advance(5.0); // one big step still fires both at their exact times
    EXPECT_EQ(log, (std::vector<std::string>{"0.100 first", "0.200 second"}));
}

TEST_F(ManualClock, ZeroDelayNeverRunsInsideTheCallerButAtTheNextStep)
{
    bool ran = false;
    s.After(&owner, 0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // A step of zero length moves no time but runs what is already due; later tests use it in the
    // same way after Wake().
    s.Advance(0);
    EXPECT_TRUE(ran);
}

TEST_F(ManualClock, FramesComeAtTheFrameIntervalWithTheirDuration)
{
    int frames = 0;
    double total = 0;
    s.EveryFrame(&owner, [&](double dt) { ++frames; total += dt; });
    s.Advance(0.1);
    EXPECT_EQ(frames, 6); // 60 per second
    EXPECT_NEAR(total, 0.1, 1e-9);

    // The whole step is now one frame with a duration of 0.25, so the count goes from 6 to 7 and
    // the total from 0.1 to 0.35.
    s.SetFrameInterval(0); // one frame per step
    s.Advance(0.25);
    EXPECT_EQ(frames, 7);
    EXPECT_NEAR(total, 0.35, 1e-9);
}

TEST_F(ManualClock, PeriodicCallsRepeatUntilCancelled)
{
    int n = 0;
    const auto id = s.Every(&owner, 15, [&] { ++n; });
    s.Advance(14.9);
    EXPECT_EQ(n, 0);
    // This brings the clock to 14.9 + 45.2 = 60.1, just past the fourth period; a single step must
    // make up every call that fell due within it.
    s.Advance(45.2);
    EXPECT_EQ(n, 4); // at 15, 30, 45 and 60
    s.Cancel(id);
    s.Advance(100);
    EXPECT_EQ(n, 4);
}

TEST_F(ManualClock, SequencesWaitBetweenStepsAndFinish)
{
    // Run() carries the sequence to its first wait before it returns, which is why "start" is
    // logged at 0.000 without any Advance().
    const auto id = s.Run(&owner, Steps(*this, "deal", {0.25, 0.1}));
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 deal start"}));
    EXPECT_TRUE(s.IsActive(id));
    s.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 deal start", "0.250 deal step", "0.350 deal step",
                                             "0.350 deal end"}));
    EXPECT_FALSE(s.IsActive(id));
    EXPECT_EQ(s.PendingCount(&owner), 0);
}

TEST_F(ManualClock, NextFrameResumesOncePerFrame)
{
    int frames = 0;
    // What the sequence needs is passed as an argument and not captured. Parameters live in the
    // coroutine's frame, while captures live in the lambda object, which has to outlast any later
    // use of them.
    auto seq = [](int& n) -> Seq {
        for (int i = 0; i < 3; ++i) {
            co_await Scheduler::NextFrame{};
            ++n;
        }
    };
    s.Run(&owner, seq(frames));
    EXPECT_EQ(frames, 0);
    s.Advance(1.0 / 60);
    EXPECT_EQ(frames, 1);
    // A second holds far more than two further frames, but the loop ends after its third.
    s.Advance(1);
    EXPECT_EQ(frames, 3);
}

TEST_F(ManualClock, CancellingAnOwnerDropsAllItsWorkAndDestroysItsSequences)
{
    bool destroyed = false;
    int frames = 0, calls = 0, others = 0;
    s.Run(&owner, Steps(*this, "flip", {0.1, 0.1}, &destroyed));
    s.EveryFrame(&owner, [&](double) { ++frames; });
    s.After(&owner, 0.05, [&] { ++calls; });
    s.After(&other, 0.05, [&] { ++others; });
    // The sequence, the frame callback and the delayed call count one each; the call registered
    // under the other owner is left out.
    EXPECT_EQ(s.PendingCount(&owner), 3);

    s.CancelOwner(&owner);
    EXPECT_TRUE(destroyed);
    s.Advance(1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 flip start"}));
}

TEST_F(ManualClock, ASequenceThatHidesItsOwnScreenStopsAtItsNextWait)
{
    bool destroyed = false;
    auto seq = [](ManualClock& t, bool* d) -> Seq {
        Guard g{d};
        co_await Scheduler::Wait{0.1};
        t.Note("hide");
        // A sequence cannot be destroyed while its own code is running, so cancelling from inside
        // only marks the end: the step runs on to the next co_await, and there the frame and its
        // locals go.
        t.s.CancelOwner(&t.owner); // e.g. a step that closes the table screen
        t.Note("after hide");      // the current step still completes
        co_await Scheduler::Wait{0.1};
        t.Note("never");
    };
    s.Run(&owner, seq(*this, &destroyed));
    s.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.100 hide", "0.100 after hide"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(s.PendingCount(&owner), 0);
}

TEST_F(ManualClock, TheLastRequestWinsWhenASequenceIsReplaced)
{
    // Its first part has already run by the time it is cancelled, so "a start" stays in the log
    // and only the step after the wait is lost.
    auto first = s.Run(&owner, Steps(*this, "a", {0.1}));
    s.Cancel(first);
    s.Run(&owner, Steps(*this, "b", {0.1}));
    s.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 a start", "0.000 b start", "0.100 b step",
                                             "0.100 b end"}));
}

TEST_F(ManualClock, ACallbackMayCancelAnotherDueAtTheSameTime)
{
    // Declared ahead of the callback that captures it by reference. The value is read only when
    // that callback fires at 0.1, and by then the second id has been assigned.
    Scheduler::Id second = 0;
    s.After(&owner, 0.1, [&] { Note("first"); s.Cancel(second); });
    second = s.After(&owner, 0.1, [&] { Note("second"); });
    s.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.100 first"}));
}

// A sequence awaiting others: each starts at once with the awaiting one's owner, the awaiting one
// goes on at the moment the awaited one ends, and one that never waits does not hold it up.
TEST_F(ManualClock, ASequenceAwaitsOthersAndGoesOnWhenTheyEnd)
{
    auto outer = [](ManualClock& t) -> Seq {
        t.Note("outer start");
        Seq a = Steps(t, "a", {0.5, 0.25});
        co_await std::move(a);
        t.Note("outer after a");
        Seq b = Steps(t, "b", {}); // ends before it waits
        co_await std::move(b);
        t.Note("outer after b");
        co_await Scheduler::Wait{0.25};
        Seq c = Steps(t, "c", {1.0});
        co_await std::move(c);
        t.Note("outer end");
    };
    s.Run(&owner, outer(*this));
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 outer start", "0.000 a start"}));
    EXPECT_EQ(s.PendingCount(&owner), 2); // the outer one and the one it awaits
    s.Advance(0.75);
    // The first sequence ends at 0.5 + 0.25 = 0.75. The second never waits, so its start, its end
    // and the outer line after it all carry that same time, and the outer wait of 0.25 runs from
    // there to 1.0.
    EXPECT_EQ(log.back(), "0.750 outer after b");
    s.Advance(0.25);
    EXPECT_EQ(log.back(), "1.000 c start");
    s.Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000 outer start", "0.000 a start", "0.500 a step", "0.750 a step",
                                             "0.750 a end", "0.750 outer after a", "0.750 b start", "0.750 b end",
                                             "0.750 outer after b", "1.000 c start", "2.000 c step", "2.000 c end",
                                             "2.000 outer end"}));
    EXPECT_EQ(s.PendingCount(&owner), 0);
}

// Sequences awaiting one another are cancelled together, whichever of them is cancelled, the
// awaited one's locals first; also when the awaited one cancels its owner while it runs.
TEST_F(ManualClock, SequencesAwaitingOneAnotherAreCancelledTogether)
{
    struct Order {
        std::vector<std::string>* log;
        std::string name;
        // Runs when the sequence's frame is destroyed, so the list shows in which order the locals
        // went.
        ~Order() { log->push_back(name + " gone"); }
    };
    std::vector<std::string> gone;
    Scheduler::Id innerId = 0;
    auto inner = [&](bool cancelsOwner) -> Seq {
        Order o{&gone, "inner"};
        co_await Scheduler::Wait{1};
        // Used by the last of the ways: after one second the inner sequence cancels the owner it
        // shares with the outer one, then runs on to its next wait. That one line is the only log
        // entry expected, and only for this way.
        if (cancelsOwner) {
            s.CancelOwner(&owner);
            log.push_back("inner went on after cancelling");
        }
        co_await Scheduler::Wait{1};
        log.push_back("inner resumed");
    };
    auto outer = [&](bool cancelsOwner) -> Seq {
        Order o{&gone, "outer"};
        co_await inner(cancelsOwner);
        log.push_back("outer resumed");
    };
    const struct {
        const char* how;
        std::function<void(Scheduler::Id outerId)> cancel;
        bool cancelsOwner;
    } ways[] = {
        {"the owner", [&](Scheduler::Id) { s.CancelOwner(&owner); }, false},
        {"the outer one", [&](Scheduler::Id id) { s.Cancel(id); }, false},
        {"the inner one", [&](Scheduler::Id) { s.Cancel(innerId); }, false},
        {"the inner one cancelling its owner", [&](Scheduler::Id) { s.Advance(1.0); }, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        gone.clear();
        log.clear();
        const Scheduler::Id outerId = s.Run(&owner, outer(w.cancelsOwner));
        // Relies on ids being handed out one after another. The outer sequence reaches its
        // co_await inside Run(), so the inner one is registered right after it and is already
        // active here.
        innerId = outerId + 1; // the awaited sequence's entry comes next
        ASSERT_TRUE(s.IsActive(innerId));
        w.cancel(outerId);
        // Longer than the inner sequence's two waits together, so anything that survived the
        // cancelling would resume and show up in the log.
        s.Advance(5);
        EXPECT_EQ(gone, (std::vector<std::string>{"inner gone", "outer gone"}));
        EXPECT_EQ(s.PendingCount(&owner), 0);
        EXPECT_FALSE(s.IsActive(outerId));
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("outer resumed")), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("inner resumed")), 0);
        EXPECT_EQ(log.size(), w.cancelsOwner ? 1u : 0u);
    }
}

// A wait that something else may end early: Wake() resumes it at the time of the wake, in the
// clock's next step rather than inside the caller; an unwoken one still resumes at its own time.
TEST_F(ManualClock, AWokenWaitGoesOnAtTheWakeAndOthersAtTheirTime)
{
    Scheduler::Id seen = 0;
    auto sleeper = [](ManualClock& t, std::string name, Scheduler::Id* self) -> Seq {
        const Scheduler::Id id = co_await Scheduler::Self{};
        if (self)
            *self = id;
        co_await Scheduler::Wait{1.0};
        t.Note(name + " on");
    };
    const auto woken = s.Run(&owner, sleeper(*this, "woken", &seen));
    EXPECT_EQ(seen, woken); // Self{} is the sequence's own id and does not suspend
    s.Run(&owner, sleeper(*this, "unwoken", nullptr));
    s.After(&other, 0.3, [&] {
        // The sequence does not resume inside this call: "wake sent" is logged first. It still
        // goes on at 0.300, although the surrounding step runs to 2.0.
        s.Wake(woken);
        Note("wake sent");
    });
    s.Advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.300 wake sent", "0.300 woken on", "1.000 unwoken on"}));

    // Woken from outside a step: it goes on at the next one, at the time of the wake.
    log.clear();
    // The clock stands at 2.0, so the wait would end at 3.0; the wake at 2.5 is what puts "2.500"
    // in the log.
    const auto later = s.Run(&owner, sleeper(*this, "later", nullptr));
    s.Advance(0.5);
    s.Wake(later);
    EXPECT_TRUE(log.empty());
    s.Advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"2.500 later on"}));
}

TEST_F(ManualClock, WakeLeavesAloneWhatIsNotATimedWaitOfASequence)
{
    int frames = 0;
    auto onFrames = [](int* n) -> Seq {
        for (int i = 0; i < 3; ++i) {
            co_await Scheduler::NextFrame{};
            ++*n;
        }
    };
    bool called = false;
    const auto call = s.After(&owner, 0.5, [&] { called = true; });
    const auto framed = s.Run(&owner, onFrames(&frames));
    // A parent awaiting its child: waking the parent does nothing, waking the child wakes it.
    Scheduler::Id child = 0;
    // Stores its own id before the long wait, so the child's id is known as soon as Run() has
    // returned for the parent.
    auto inner = [](ManualClock& t, Scheduler::Id* self) -> Seq {
        *self = co_await Scheduler::Self{};
        co_await Scheduler::Wait{5};
        t.Note("inner on");
    };
    auto outer = [inner](ManualClock& t, Scheduler::Id* childId) -> Seq {
        Seq in = inner(t, childId);
        co_await std::move(in);
        t.Note("outer on");
    };
    const auto parent = s.Run(&owner, outer(*this, &child));
    ASSERT_NE(child, 0u);
    EXPECT_NE(child, parent);
    s.Wake(call);
    s.Wake(framed);
    // The parent has no timed wait of its own; it is held by the child, and waking it must not let
    // it overtake the child.
    s.Wake(parent);
    s.Wake(987654); // unknown
    // One frame's time lets the framed sequence take its first step but is well short of the 0.5
    // of the delayed call. Had any of these wakes worked, the call or the log would show it.
    s.Advance(1.0 / 60);
    EXPECT_FALSE(called);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(log.empty());
    // The child goes on at 1/60 instead of 5, and its end resumes the parent in the same step.
    s.Wake(child);
    s.Advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.016 inner on", "0.016 outer on"}));
    s.Advance(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(frames, 3);
    s.Wake(child); // ended: ignored
}

TEST(SchedulerLifetime, DestroyingTheSchedulerDestroysPendingSequences)
{
    bool destroyed = false;
    {
        Scheduler s{Scheduler::Clock::Manual};
        auto seq = [](bool* d) -> Seq {
            Guard g{d};
            co_await Scheduler::Wait{10};
        };
        // Runs under a null owner. The clock is never advanced, so nothing but the scheduler's
        // destructor can end the ten-second wait.
        s.Run(nullptr, seq(&destroyed));
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(SchedulerLifetime, ASequenceNeverRunIsDestroyedWithoutStarting)
{
    bool started = false;
    auto seq = [](bool* st) -> Seq {
        *st = true;
        // This is what makes the lambda a coroutine. Calling it then only creates the sequence;
        // the body waits for a Run() or an await that never comes here.
        co_return;
    };
    {
        Seq unused = seq(&started);
    }
    EXPECT_FALSE(started);
}

// Real time cannot be compared exactly, so the test asks only for lower bounds: no call before its
// 0.05 seconds are up and no negative frame duration. The generous limit on the wait allows for a
// slow machine.
TEST(RealClock, DelaysFramesAndSequencesRunOnTheEventLoop)
{
    Scheduler s{Scheduler::Clock::Real};
    int owner = 0;
    bool called = false;
    int frames = 0;
    bool sequenceDone = false;
    double calledAt = -1;
    s.After(&owner, 0.05, [&] { called = true; calledAt = s.Now(); });
    const auto frame = s.EveryFrame(&owner, [&](double dt) {
        EXPECT_GE(dt, 0.0);
        ++frames;
    });
    auto seq = [](Scheduler&, bool* done) -> Seq {
        co_await Scheduler::Wait{0.02};
        co_await Scheduler::NextFrame{};
        co_await Scheduler::Wait{0.02};
        *done = true;
    };
    s.Run(&owner, seq(s, &sequenceDone));
    EXPECT_TRUE(QTest::qWaitFor([&] { return called && sequenceDone && frames >= 3; }, 10000));
    EXPECT_GE(calledAt, 0.05);
    s.Cancel(frame);
    // Taken after the cancel; the 50 ms that follow would hold about three frames at 60 per second
    // if the callback were still registered.
    const int seen = frames;
    QTest::qWait(50);
    EXPECT_EQ(frames, seen);
}

// A sequence asleep in a wait wakes the event loop at its end, or at once when woken early, not
// every frame in between.
TEST(RealClock, ASleepingWaitWakesTheLoopOnlyWhenItEndsOrIsWoken)
{
    Scheduler s{Scheduler::Clock::Real};
    int owner = 0;
    auto sleeper = [](double seconds, bool* done) -> Seq {
        co_await Scheduler::Wait{seconds};
        *done = true;
    };
    bool slept = false;
    std::uint64_t ticks = s.TimerTicks();
    s.Run(&owner, sleeper(0.3, &slept));
    EXPECT_TRUE(QTest::qWaitFor([&] { return slept; }, 10000));
    EXPECT_LE(s.TimerTicks() - ticks, 2u); // a frame-by-frame wait would have ticked about 18 times

    bool woken = false;
    // Far longer than the ten seconds allowed below, so finishing in time can only come from the
    // wake.
    const auto id = s.Run(&owner, sleeper(600, &woken));
    // Lets the event loop settle after the start, so that the ticks counted next belong to the
    // wake.
    QTest::qWait(20);
    ticks = s.TimerTicks();
    s.Wake(id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return woken; }, 10000));
    EXPECT_LE(s.TimerTicks() - ticks, 1u);
    EXPECT_FALSE(s.TimerArmed());
}

// Idle means no wake-ups: once the last pending entry is gone, however it went, the real
// clock's timer is disarmed and the event loop is left alone.
TEST(RealClock, NothingPendingLeavesTheTimerDisarmed)
{
    struct Case {
        const char* name;
        // Schedules work on `s` for `owner`; sets *done when that work is over (fired, finished
        // or destroyed). `cancel`, when set, is what the caller does once `done` is true.
        std::function<void(Scheduler& s, int* owner, bool* done, std::function<void()>* cancel)> start;
    };
    // Between them the cases end work in each way the loop below must cope with: by itself, from
    // outside through the cancel function, or from inside its own callback or step.
    const Case cases[] = {
        {"a delayed call that fired",
         [](Scheduler& s, int* owner, bool* done, auto*) { s.After(owner, 0.02, [done] { *done = true; }); }},
        {"a delayed call cancelled before it was due",
         [](Scheduler& s, int* owner, bool* done, std::function<void()>* cancel) {
             // Due only after 30 seconds, beyond the ten the loop waits. Setting done at once
             // sends the caller straight on to the cancel.
             const auto id = s.After(owner, 30, [] {});
             *done = true;
             *cancel = [&s, id] { s.Cancel(id); };
         }},
        {"a frame callback cancelled from outside",
         [](Scheduler& s, int* owner, bool* done, std::function<void()>* cancel) {
             const auto id = s.EveryFrame(owner, [done](double) { *done = true; });
             *cancel = [&s, id] { s.Cancel(id); };
         }},
        {"a frame callback that cancels itself",
         [](Scheduler& s, int* owner, bool* done, auto*) {
             // The callback needs its own id, which is known only once EveryFrame() has returned,
             // and it fires after this function's locals are gone. Shared pointers held by the
             // callback solve both.
             auto frames = std::make_shared<int>(0);
             auto id = std::make_shared<Scheduler::Id>(0);
             *id = s.EveryFrame(owner, [&s, frames, id, done](double) {
                 if (++*frames == 3) {
                     // The callback still writes its captures after cancelling itself, so the
                     // scheduler has to keep a running callback alive until it returns.
                     s.Cancel(*id);
                     *done = true;
                 }
             });
         }},
        {"a periodic call whose owner is cancelled inside it",
         [](Scheduler& s, int* owner, bool* done, auto*) {
             s.Every(owner, 0.01, [&s, owner, done] {
                 s.CancelOwner(owner);
                 *done = true;
             });
         }},
        {"a sequence that waited on a delay and a frame and finished",
         [](Scheduler& s, int* owner, bool* done, auto*) {
             auto seq = [](bool* d) -> Seq {
                 co_await Scheduler::Wait{0.02};
                 co_await Scheduler::NextFrame{};
                 *d = true;
             };
             s.Run(owner, seq(done));
         }},
        {"a sequence that awaited another that waited on a frame",
         [](Scheduler& s, int* owner, bool* done, auto*) {
             auto inner = []() -> Seq { co_await Scheduler::NextFrame{}; };
             // The captured lambda is used only before the first suspension, inside Run(), while
             // this lambda object still exists. After that the body touches nothing but its
             // parameter.
             auto seq = [inner](bool* d) -> Seq {
                 co_await inner();
                 co_await Scheduler::Wait{0.02};
                 *d = true;
             };
             s.Run(owner, seq(done));
         }},
        {"a sequence awaiting a long wait, cancelled with its owner",
         [](Scheduler& s, int* owner, bool* done, std::function<void()>* cancel) {
             // The parent has no timer entry that could end it early, so cancelling the owner has
             // to remove both sequences and the child's 30-second wait.
             auto inner = []() -> Seq { co_await Scheduler::Wait{30}; };
             auto seq = [inner]() -> Seq { co_await inner(); };
             s.Run(owner, seq());
             *cancel = [&s, owner] { s.CancelOwner(owner); };
             *done = true;
         }},
        {"a waiting sequence cancelled with its owner",
         [](Scheduler& s, int* owner, bool* done, std::function<void()>* cancel) {
             auto seq = [](bool* d) -> Seq {
                 Guard guard{d};
                 co_await Scheduler::Wait{30};
             };
             s.Run(owner, seq(done));
             *cancel = [&s, owner] { s.CancelOwner(owner); };
             *done = true;
         }},
        {"a sequence that cancels its own owner while it runs",
         [](Scheduler& s, int* owner, bool* done, auto*) {
             auto seq = [](Scheduler& sc, int* o, bool* d) -> Seq {
                 Guard guard{d}; // set when the frame is destroyed at its next wait
                 co_await Scheduler::Wait{0.01};
                 // The step goes on to its next wait, where the frame is destroyed. The guard then
                 // sets done, so the loop below waits for the destruction itself and not just for
                 // the cancel.
                 sc.CancelOwner(o);
                 co_await Scheduler::NextFrame{};
             };
             s.Run(owner, seq(s, owner, done));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scheduler for each case keeps tick counts and leftovers from carrying over.
        Scheduler s{Scheduler::Clock::Real};
        EXPECT_FALSE(s.TimerArmed());
        int owner = 0;
        bool done = false;
        std::function<void()> cancel;
        c.start(s, &owner, &done, &cancel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        if (cancel)
            cancel();
        EXPECT_EQ(s.PendingCount(&owner), 0);
        EXPECT_FALSE(s.TimerArmed());
        // A timer still running frame by frame would add four or so ticks in the 80 ms that
        // follow, so an equal count means that it is really at rest.
        const auto ticks = s.TimerTicks();
        QTest::qWait(80);
        EXPECT_EQ(s.TimerTicks(), ticks);
    }
}

} // namespace
