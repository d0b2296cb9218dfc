#include "shell/scheduler.h"

#include "core/log.h"

#include <algorithm>
#include <cmath>

// --- Sequence plumbing -------------------------------------------------------------------

std::suspend_never Scheduler::Sequence::promise_type::final_suspend() noexcept
{
    if (scheduler)
        scheduler->SequenceFinished(id);
    return {};
}

void Scheduler::Sequence::promise_type::unhandled_exception() noexcept
{
    // Nothing may be thrown across layers; a failing step ends its sequence and is logged.
    Log::Error(u"timed sequence");
}

void Scheduler::Sequence::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept
{
    promise->scheduler->Suspend(promise->id, h, seconds, frame);
}

// --- Scheduler -----------------------------------------------------------------------------

Scheduler::Scheduler(Clock clock, QObject* parent)
    : QObject(parent), clock_(clock)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Scheduler::Tick);
    elapsed_.start();
}

Scheduler::~Scheduler()
{
    // Destroy the frames of sequences that never finished; their locals must not leak.
    std::vector<Sequence::Handle> frames;
    for (auto& [id, e] : entries_)
        if (e.sequence && !e.running)
            frames.push_back(e.sequence);
    entries_.clear();
    for (auto h : frames) {
        h.promise().scheduler = nullptr;
        h.destroy();
    }
}

Scheduler::Id Scheduler::NewEntry(Owner owner, Kind kind)
{
    if (clock_ == Clock::Real && !inTick_)
        now_ = std::max(now_, elapsed_.nsecsElapsed() / 1e9);
    const Id id = nextId_++;
    Entry& e = entries_[id];
    e.id = id;
    e.owner = owner;
    e.kind = kind;
    e.order = nextOrder_++;
    return id;
}

Scheduler::Id Scheduler::After(Owner owner, double seconds, std::function<void()> fn)
{
    const Id id = NewEntry(owner, Kind::Call);
    Entry& e = entries_[id];
    e.due = now_ + std::max(0.0, seconds);
    e.call = std::move(fn);
    Rearm();
    return id;
}

Scheduler::Id Scheduler::Every(Owner owner, double period, std::function<void()> fn)
{
    const Id id = NewEntry(owner, Kind::Periodic);
    Entry& e = entries_[id];
    // A period of zero would fire forever within one tick; the shortest period is one frame.
    e.period = std::max(period, 1.0 / 240.0);
    e.due = now_ + e.period;
    e.call = std::move(fn);
    Rearm();
    return id;
}

Scheduler::Id Scheduler::EveryFrame(Owner owner, std::function<void(double)> fn)
{
    const Id id = NewEntry(owner, Kind::Frame);
    entries_[id].frame = std::move(fn);
    Rearm();
    return id;
}

Scheduler::Id Scheduler::Run(Owner owner, Sequence sequence)
{
    Sequence::Handle h = std::exchange(sequence.handle_, {});
    if (!h)
        return 0;
    const Id id = NewEntry(owner, Kind::SequenceWait);
    Entry& e = entries_[id];
    e.sequence = h;
    h.promise().scheduler = this;
    h.promise().id = id;
    Resume(e);
    Rearm();
    return IsActive(id) ? id : 0;
}

void Scheduler::Resume(Entry& entry)
{
    entry.running = true;
    Sequence::Handle h = entry.sequence;
    h.resume(); // may finish (entry erased), suspend again (entry updated) or cancel things
}

void Scheduler::Suspend(Id id, Sequence::Handle h, double seconds, bool frame)
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return; // cannot happen: a running sequence keeps its entry
    Entry& e = it->second;
    e.running = false;
    e.sequence = h;
    e.order = nextOrder_++;
    if (e.cancelled) {
        // Cancelled while it ran: its frame is destroyed at the next tick, never resumed.
        e.kind = Kind::SequenceDestroy;
        e.due = now_;
    } else if (frame) {
        e.kind = Kind::SequenceFrame;
    } else {
        e.kind = Kind::SequenceWait;
        e.due = now_ + std::max(0.0, seconds);
    }
    Rearm();
}

void Scheduler::SequenceFinished(Id id)
{
    entries_.erase(id);
}

bool Scheduler::IsActive(Id id) const
{
    auto it = entries_.find(id);
    return it != entries_.end() && !it->second.cancelled;
}

void Scheduler::Remove(Id id)
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    Entry& e = it->second;
    if (e.running) {
        // A sequence cancelling itself (or being cancelled from something it called): it
        // must not be destroyed while it executes. Its next suspension destroys it.
        e.cancelled = true;
        return;
    }
    Sequence::Handle h = e.sequence;
    entries_.erase(it);
    if (h) {
        h.promise().scheduler = nullptr;
        h.destroy(); // runs the destructors of the sequence's locals
    }
}

void Scheduler::Cancel(Id id)
{
    Remove(id);
    Rearm();
}

void Scheduler::CancelOwner(Owner owner)
{
    std::vector<Id> ids;
    for (const auto& [id, e] : entries_)
        if (e.owner == owner)
            ids.push_back(id);
    for (Id id : ids)
        Remove(id);
    Rearm();
}

int Scheduler::PendingCount(Owner owner) const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& kv) {
        return kv.second.owner == owner && !kv.second.cancelled;
    }));
}

bool Scheduler::NextDue(double limit, Id* id, double* due) const
{
    const Entry* best = nullptr;
    for (const auto& [eid, e] : entries_) {
        const bool timed = e.kind == Kind::Call || e.kind == Kind::Periodic
            || e.kind == Kind::SequenceWait || e.kind == Kind::SequenceDestroy;
        if (!timed || e.running || e.due > limit)
            continue;
        if (e.cancelled && e.kind != Kind::SequenceDestroy)
            continue;
        if (!best || e.due < best->due || (e.due == best->due && e.order < best->order))
            best = &e;
    }
    if (!best)
        return false;
    *id = best->id;
    *due = best->due;
    return true;
}

void Scheduler::Fire(Id id)
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    Entry& e = it->second;
    switch (e.kind) {
    case Kind::Call: {
        std::function<void()> fn = std::move(e.call);
        entries_.erase(it);
        if (fn)
            fn();
        break;
    }
    case Kind::Periodic: {
        e.due += e.period;
        if (e.due <= now_)
            e.due = now_ + e.period; // a late real clock skips missed periods, never bursts
        e.order = nextOrder_++;
        std::function<void()> fn = e.call; // the entry may be cancelled by fn
        fn();
        break;
    }
    case Kind::SequenceWait:
        Resume(e);
        break;
    case Kind::SequenceDestroy: {
        Sequence::Handle h = e.sequence;
        entries_.erase(it);
        h.promise().scheduler = nullptr;
        h.destroy();
        break;
    }
    case Kind::Frame:
    case Kind::SequenceFrame:
        break;
    }
}

void Scheduler::RunFrames(double dt)
{
    std::vector<Id> ids;
    for (const auto& [id, e] : entries_)
        if ((e.kind == Kind::Frame || e.kind == Kind::SequenceFrame) && !e.cancelled && !e.running)
            ids.push_back(id);
    for (Id id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.cancelled)
            continue;
        Entry& e = it->second;
        if (e.kind == Kind::Frame) {
            std::function<void(double)> fn = e.frame;
            fn(dt);
        } else if (e.kind == Kind::SequenceFrame) {
            Resume(e);
        }
    }
}

void Scheduler::Advance(double seconds)
{
    if (clock_ != Clock::Manual || inTick_)
        return;
    inTick_ = true;
    const double target = now_ + std::max(0.0, seconds);
    for (;;) {
        const double nextFrame = frameInterval_ > 0 ? lastFrame_ + frameInterval_ : target + 1;
        Id id = 0;
        double due = 0;
        const bool timed = NextDue(std::min(target, nextFrame), &id, &due);
        if (timed) {
            now_ = std::max(now_, due);
            Fire(id);
            continue;
        }
        // Frames land on exact multiples; a tiny tolerance keeps 0.1 s = 6 frames at 60 Hz.
        if (nextFrame <= target + 1e-9) {
            now_ = std::max(now_, nextFrame);
            lastFrame_ = nextFrame;
            RunFrames(frameInterval_);
            continue;
        }
        break;
    }
    now_ = target;
    if (frameInterval_ <= 0) {
        const double dt = target - lastFrame_;
        lastFrame_ = target;
        RunFrames(dt);
        // Entries that became due during these frames (zero waits) run in this step too.
        Id id = 0;
        double due = 0;
        while (NextDue(target, &id, &due))
            Fire(id);
    }
    inTick_ = false;
}

void Scheduler::Tick()
{
    if (clock_ != Clock::Real || inTick_)
        return;
    ++timerTicks_;
    inTick_ = true;
    const double target = std::max(now_, elapsed_.nsecsElapsed() / 1e9);
    Id id = 0;
    double due = 0;
    // Due entries run at their due time, so chained waits do not drift with timer latency.
    while (NextDue(target, &id, &due)) {
        now_ = std::max(now_, due);
        Fire(id);
    }
    now_ = target;
    const double dt = target - lastFrame_;
    lastFrame_ = target;
    RunFrames(dt);
    inTick_ = false;
    Rearm();
}

void Scheduler::Rearm()
{
    if (clock_ != Clock::Real || inTick_)
        return;
    bool frames = false;
    double earliest = -1;
    for (const auto& [id, e] : entries_) {
        if (e.cancelled && e.kind != Kind::SequenceDestroy)
            continue;
        if (e.kind == Kind::Frame || e.kind == Kind::SequenceFrame) {
            frames = true;
        } else if (!e.running && (earliest < 0 || e.due < earliest)) {
            earliest = e.due;
        }
    }
    if (frames) {
        if (!framesActive_) {
            // Frames resume after a pause: the first dt counts from now, not from the last
            // frame before the pause.
            framesActive_ = true;
            lastFrame_ = std::max(now_, elapsed_.nsecsElapsed() / 1e9);
        }
        if (!timer_.isActive() || timer_.interval() > 16)
            timer_.start(16);
        return;
    }
    framesActive_ = false;
    if (earliest < 0) {
        timer_.stop();
        return;
    }
    const double wait = earliest - elapsed_.nsecsElapsed() / 1e9;
    timer_.start(std::max(0, int(std::ceil(wait * 1000))));
}
