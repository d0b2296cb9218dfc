#pragma once
// The one clock of the app.
//
// Everything that happens "later" goes through a Scheduler: per-frame callbacks, delayed
// calls, periodic calls and timed sequences (C++20 coroutines). Each entry has an owner (the
// screen or widget that asked for it); CancelOwner(owner) drops all of that owner's pending
// work in one call, which is what hiding a screen does.
//
// Two clocks drive it:
//  - Real: a QTimer on the Qt event loop, armed only while something is pending (frames at
//    about 60 per second while a frame callback or sequence waits on frames, otherwise a single
//    shot at the next due time).
//  - Manual: nothing moves until a test calls Advance(seconds); time then passes in frames of
//    FrameInterval() seconds and every entry due on the way fires at its exact due time.
//
// Timed sequences read top to bottom:
//
//     Scheduler::Sequence Deal(Table& t) {
//         for (auto& seat : t.seats) { seat.FlyCard(); co_await Scheduler::Wait{0.1}; }
//     }
//     scheduler.Run(this, Deal(table));
//
// A sequence waits with `co_await Scheduler::Wait{seconds}`, `co_await Scheduler::NextFrame{}`,
// or for another sequence: the other one starts at once (with the same owner) and the awaiting
// one goes on when it has ended. Name the awaited sequence first,
//
//     Scheduler::Sequence flight = Flight(card, 0.25, place);
//     co_await std::move(flight);
//
// because GCC 12 mishandles temporaries (lambdas, std::function, initializer lists) that live
// across a suspension inside one co_await expression.
//
// A wait that something else may end early (an object's flight, over at its landing time or
// when the object goes) is a plain Wait woken by Wake(id); the sequence learns its own id with
// `const Scheduler::Id self = co_await Scheduler::Self{};` (which does not suspend). The clock
// then sleeps until the landing instead of waking every frame to look. Cancelling a sequence destroys its
// coroutine frame (locals are destroyed; nothing after the suspension point runs); sequences
// awaiting one another are cancelled together. All of this is single-threaded: call only from
// the main thread.
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class Scheduler : public QObject {
    Q_OBJECT
public:
    enum class Clock {
        Real,
        Manual
    };
    using Owner = const void*;
    using Id = std::uint64_t; // 0 is never a valid id

    explicit Scheduler(Clock clock = Clock::Real, QObject* parent = nullptr);
    ~Scheduler() override;

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Seconds since the scheduler was created (manual clock: the sum of Advance() steps). On the
    // real clock, read between its steps, it is the time now (the clock may be asleep until its
    // next entry); within a step, the due time of the entry being run.
    double Now() const
    {
        return clock_ == Clock::Real && !inTick_ ? std::max(now_, elapsed_.nsecsElapsed() / 1e9) : now_;
    }
    Clock ClockKind() const { return clock_; }

    // Calls fn once, `seconds` from now (0 or less: at the next tick, never re-entrantly).
    Id After(Owner owner, double seconds, std::function<void()> fn);
    // Calls fn every `period` seconds, the first time one period from now.
    Id Every(Owner owner, double period, std::function<void()> fn);
    // Calls fn(dt) once per frame, dt being the seconds since the previous frame.
    Id EveryFrame(Owner owner, std::function<void(double dt)> fn);

    // --- Timed sequences -----------------------------------------------------------------
    struct Wait {
        double seconds;
    };
    struct NextFrame {};
    // Awaited for the running sequence's own id; goes on at once.
    struct Self {};

    class Sequence {
    public:
        struct promise_type;
        using Handle = std::coroutine_handle<promise_type>;

        struct promise_type {
            Scheduler* scheduler = nullptr;
            Id id = 0;
            Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_never final_suspend() noexcept;
            void return_void() noexcept {}
            void unhandled_exception() noexcept;

            struct WaitAwaiter {
                promise_type* promise;
                double seconds;
                bool frame;
                bool await_ready() const noexcept { return false; }
                void await_suspend(Handle h) noexcept;
                void await_resume() const noexcept {}
            };
            WaitAwaiter await_transform(Wait w) noexcept { return {this, w.seconds, false}; }
            WaitAwaiter await_transform(NextFrame) noexcept { return {this, 0.0, true}; }

            struct SelfAwaiter {
                const promise_type* promise;
                bool await_ready() const noexcept { return true; }
                void await_suspend(Handle) const noexcept {}
                Id await_resume() const noexcept { return promise->id; }
            };
            SelfAwaiter await_transform(Self) const noexcept { return {this}; }

            struct ChildAwaiter {
                promise_type* promise;
                Handle child; // owned: started by await_suspend, destroyed here if never started
                ChildAwaiter(promise_type* p, Handle c) noexcept : promise(p), child(c) {}
                ChildAwaiter(ChildAwaiter&& o) noexcept : promise(o.promise), child(std::exchange(o.child, {})) {}
                ~ChildAwaiter()
                {
                    if (child)
                        child.destroy();
                }
                bool await_ready() const noexcept { return !child; }
                // False when the child ended before its first wait: the awaiting one goes on.
                bool await_suspend(Handle h) noexcept;
                void await_resume() const noexcept {}
            };
            ChildAwaiter await_transform(Sequence&& child) noexcept
            {
                return {this, std::exchange(child.handle_, {})};
            }
        };

        Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
        Sequence& operator=(Sequence&&) = delete;
        ~Sequence()
        {
            if (handle_) // never handed to Run(): the frame was never started
                handle_.destroy();
        }

    private:
        friend class Scheduler;
        explicit Sequence(Handle h) : handle_(h) {}
        Handle handle_;
    };

    // Starts a sequence now (it runs up to its first wait before Run returns).
    Id Run(Owner owner, Sequence sequence);

    // True while the entry (call, frame callback or sequence) is still pending or running.
    bool IsActive(Id id) const;
    // Ends the timed wait (Wait) the sequence `id` is in now: it goes on at this time, at the
    // clock's next step (never inside the caller), as if its time had come. A sequence that is
    // running, waits on frames or on another sequence, is cancelled or gone is left alone.
    void Wake(Id id);
    // Cancels one entry; unknown or finished ids are ignored.
    void Cancel(Id id);
    // Cancels every entry of the owner.
    void CancelOwner(Owner owner);
    // Number of pending entries of an owner (for tests and diagnostics).
    int PendingCount(Owner owner) const;

    // --- Diagnostics of the real clock -------------------------------------------------------
    // How often its timer has woken the event loop so far, and whether it is armed now. An
    // idle app (nothing pending) keeps the count still and the timer disarmed.
    std::uint64_t TimerTicks() const { return timerTicks_; }
    bool TimerArmed() const { return timer_.isActive(); }

    // --- Manual clock ----------------------------------------------------------------------
    // Lets `seconds` pass: frames every FrameInterval(), each due entry at its due time.
    void Advance(double seconds);
    // Seconds between frames of the manual clock (default 1/60). 0: one frame per Advance().
    void SetFrameInterval(double seconds) { frameInterval_ = seconds; }
    double FrameInterval() const { return frameInterval_; }

private:
    enum class Kind {
        Call,
        Periodic,
        Frame,
        SequenceWait,
        SequenceFrame,
        SequenceAwait,
        SequenceDestroy
    };
    struct Entry {
        Id id = 0;
        Owner owner = nullptr;
        Kind kind = Kind::Call;
        double due = 0;          // timed kinds
        double period = 0;       // Periodic
        std::uint64_t order = 0; // FIFO among equal due times
        std::function<void()> call;
        std::function<void(double)> frame;
        Sequence::Handle sequence; // Sequence* kinds
        bool running = false;      // a sequence currently executing
        bool cancelled = false;
        Id parent = 0; // the sequence awaiting this one
        Id child = 0;  // the sequence this one awaits (SequenceAwait)
    };

    Id NewEntry(Owner owner, Kind kind);
    void Suspend(Id id, Sequence::Handle h, double seconds, bool frame);
    bool AwaitChild(Id parent, Sequence::Handle h, Sequence::Handle child);
    void SequenceFinished(Id id);
    void Resume(Entry& entry);
    void Fire(Id id);
    void RunFrames(double dt);
    bool NextDue(double limit, Id* id, double* due) const;
    // Returns true when part of what it removes waits for the next tick to go (a sequence that is
    // running, and the ones awaiting it or awaited by it).
    bool Remove(Id id);
    void Tick();
    // Arms the real clock's timer for what is pending: frames, or the earliest due time, or
    // nothing. Looks at every entry; the two below skip that when the timer already wakes early
    // enough for what was added.
    void Rearm();
    void RearmFor(double due);
    void RearmFrames();

    Clock clock_;
    double now_ = 0;
    double frameInterval_ = 1.0 / 60.0;
    double lastFrame_ = 0;
    Id nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::map<Id, Entry> entries_;
    bool inTick_ = false;
    bool framesActive_ = false; // real clock: the frame timer is running
    double armedDue_ = 0;       // real clock, not in frames: the due time the timer is armed for
    std::uint64_t timerTicks_ = 0;
    QTimer timer_;
    QElapsedTimer elapsed_;
};
