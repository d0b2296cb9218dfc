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

bool Scheduler::Sequence::promise_type::ChildAwaiter::await_suspend(Handle h) noexcept
{
    return promise->scheduler->AwaitChild(promise->id, h, std::exchange(child, {}));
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
    // Newest first: an awaited sequence goes before the one awaiting it.
    for (auto h = frames.rbegin(); h != frames.rend(); ++h) {
        h->promise().scheduler = nullptr;
        h->destroy();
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
    RearmFor(e.due);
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
    RearmFor(e.due);
    return id;
}

Scheduler::Id Scheduler::EveryFrame(Owner owner, std::function<void(double)> fn)
{
    const Id id = NewEntry(owner, Kind::Frame);
    entries_[id].frame = std::move(fn);
    RearmFrames();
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
    // Its first wait (or its end, or a child's start) armed the clock for whatever it asked.
    if (!timer_.isActive())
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
    if (clock_ == Clock::Real && !inTick_)
        now_ = Now(); // a wait begun between steps counts from the time it was asked for
    e.running = false;
    e.sequence = h;
    e.order = nextOrder_++;
    if (e.cancelled) {
        // Cancelled while it ran: its frame is destroyed at the next tick, never resumed.
        e.kind = Kind::SequenceDestroy;
        e.due = now_;
    } else if (frame) {
        e.kind = Kind::SequenceFrame;
        RearmFrames();
        return;
    } else {
        e.kind = Kind::SequenceWait;
        e.due = now_ + std::max(0.0, seconds);
    }
    RearmFor(e.due);
}

bool Scheduler::AwaitChild(Id parent, Sequence::Handle h, Sequence::Handle ch)
{
    auto it = entries_.find(parent);
    if (it == entries_.end() || !ch) {
        if (ch)
            ch.destroy();
        return false;
    }
    const Id id = NewEntry(it->second.owner, Kind::SequenceWait);
    Entry& c = entries_[id];
    c.sequence = ch;
    c.parent = parent;
    ch.promise().scheduler = this;
    ch.promise().id = id;
    it->second.child = id;
    it->second.sequence = h;
    // The awaiting sequence still counts as running while the child starts: a cancellation
    // from inside the child marks it, and never destroys it under its own feet.
    Resume(c);
    Entry& p = entries_.find(parent)->second; // a running entry is never erased
    if (!entries_.count(id)) {
        // Ended before its first wait.
        p.child = 0;
        if (!p.cancelled)
            return false;
    }
    p.running = false;
    p.order = nextOrder_++;
    if (p.cancelled) {
        p.kind = Kind::SequenceDestroy;
        p.due = now_;
        RearmFor(p.due);
    } else {
        p.kind = Kind::SequenceAwait; // nothing to time: it goes on when the child ends
    }
    return true;
}

void Scheduler::SequenceFinished(Id id)
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    const Id parent = it->second.parent;
    entries_.erase(it);
    if (!parent)
        return;
    auto p = entries_.find(parent);
    if (p == entries_.end())
        return;
    Entry& e = p->second;
    e.child = 0;
    // An awaiting sequence goes on at once (at this time, from the clock's loop); one still in
    // the middle of starting its child goes on by itself.
    if (e.running || e.cancelled || e.kind != Kind::SequenceAwait)
        return;
    e.kind = Kind::SequenceWait;
    e.due = now_;
    e.order = nextOrder_++;
    RearmFor(e.due);
}

bool Scheduler::IsActive(Id id) const
{
    auto it = entries_.find(id);
    return it != entries_.end() && !it->second.cancelled;
}

bool Scheduler::Remove(Id id)
{
    if (!entries_.count(id))
        return false;
    // Sequences awaiting one another go as one: the whole chain, outermost first.
    Id top = id;
    for (auto it = entries_.find(top); it != entries_.end() && it->second.parent; it = entries_.find(top)) {
        if (!entries_.count(it->second.parent))
            break;
        top = it->second.parent;
    }
    std::vector<Id> chain;
    bool running = false;
    for (Id x = top; x;) {
        auto it = entries_.find(x);
        if (it == entries_.end())
            break;
        chain.push_back(x);
        running = running || it->second.running;
        x = it->second.child;
    }
    if (running) {
        // One of them is executing (cancelling itself or cancelled from something it called):
        // none may be destroyed under it. Each goes at its next suspension or the next tick.
        for (Id x : chain) {
            Entry& e = entries_[x];
            e.cancelled = true;
            if (!e.running) {
                e.kind = Kind::SequenceDestroy;
                e.due = now_;
            }
        }
        return true;
    }
    // Innermost first: an awaited sequence never outlives the one that awaits it.
    for (auto x = chain.rbegin(); x != chain.rend(); ++x) {
        auto it = entries_.find(*x);
        if (it == entries_.end())
            continue;
        Sequence::Handle h = it->second.sequence;
        entries_.erase(it);
        if (h) {
            h.promise().scheduler = nullptr;
            h.destroy(); // runs the destructors of the sequence's locals
        }
    }
    return false;
}

void Scheduler::Wake(Id id)
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    Entry& e = it->second;
    if (e.kind != Kind::SequenceWait || e.running || e.cancelled)
        return;
    if (clock_ == Clock::Real && !inTick_)
        now_ = std::max(now_, elapsed_.nsecsElapsed() / 1e9);
    if (e.due <= now_)
        return; // already due: it goes on in its turn
    e.due = now_;
    e.order = nextOrder_++;
    RearmFor(e.due);
}

void Scheduler::Cancel(Id id)
{
    if (Remove(id)) {
        Rearm(); // what goes at the next tick needs one
    } else if (entries_.empty()) {
        Rearm(); // nothing left: the timer stops
    }
    // Otherwise what is left wakes no earlier than before: a timer armed for what went wakes
    // once for nothing and is armed from what is left then.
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
        // What it awaits goes first (innermost first), then itself.
        std::vector<Id> chain{id};
        for (auto c = entries_.find(e.child); c != entries_.end() && !c->second.running; c = entries_.find(c->second.child))
            chain.push_back(c->first);
        for (auto x = chain.rbegin(); x != chain.rend(); ++x) {
            auto found = entries_.find(*x);
            if (found == entries_.end())
                continue;
            Sequence::Handle h = found->second.sequence;
            entries_.erase(found);
            if (h) {
                h.promise().scheduler = nullptr;
                h.destroy();
            }
        }
        break;
    }
    case Kind::Frame:
    case Kind::SequenceFrame:
    case Kind::SequenceAwait:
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
        } else if (e.kind != Kind::SequenceAwait && !e.running && (earliest < 0 || e.due < earliest)) {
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
    armedDue_ = earliest;
    timer_.start(std::max(0, int(std::ceil(wait * 1000))));
}

void Scheduler::RearmFor(double due)
{
    if (clock_ != Clock::Real || inTick_)
        return;
    // Armed already for frames or for a time no later than this one: that wake-up finds the new
    // entry and arms for it then. Only an earlier time looks at every entry again.
    if (timer_.isActive() && (framesActive_ || due >= armedDue_))
        return;
    Rearm();
}

void Scheduler::RearmFrames()
{
    if (clock_ != Clock::Real || inTick_)
        return;
    if (timer_.isActive() && framesActive_)
        return;
    Rearm();
}
