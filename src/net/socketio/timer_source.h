#pragma once
// Where the client's timers come from: the connection timeout, the reconnection delays, the
// heartbeat deadline and the grace period of a closing WebSocket. The reference JavaScript
// client lets callers swap its timer functions; this is the same seam in C++. A Manager takes
// its source from Options::timers and hands it to each Engine, so one source drives every
// timer of a connection.
//
// A source makes Timer objects, each disarmed until start() and bound to an owner: the object
// whose work the timer does (a Manager, an Engine, a closing WebSocket). What the owner means
// is up to the source; a clock that groups its work by owner (the app's Scheduler) files the
// timer under it. A Timer is cancelled by stop(), by a new start() (which re-arms it from now)
// and by its destruction; the callback never runs after any of them. A Timer may outlive its
// source and the clock behind it: it then never fires, and stopping or destroying it is safe.
//
// QtTimerSource, the default, uses QTimer on the calling thread's event loop, so the library
// needs nothing else. All of this is single-threaded: make, start and stop timers on the thread
// that owns the Manager.
#include <QtGlobal>

#include <functional>
#include <memory>

namespace sio {

class Timer {
public:
    virtual ~Timer() = default;
    // Arms the timer (again): the callback runs `ms` milliseconds from now (0 or less: as soon
    // as the clock runs next, never inside start()), a repeating timer every `ms` milliseconds
    // from then on (a source may hold a repeating timer to a shortest period of its own).
    virtual void start(qint64 ms) = 0;
    virtual void stop() = 0;
    // True while armed: a single shot until it has fired, a repeating timer until stopped.
    virtual bool isActive() const = 0;
};

class TimerSource {
public:
    using Owner = const void*;
    using Callback = std::function<void()>;

    virtual ~TimerSource() = default;
    virtual std::unique_ptr<Timer> singleShot(Owner owner, Callback fn) = 0;
    virtual std::unique_ptr<Timer> repeating(Owner owner, Callback fn) = 0;
};

// QTimer on the event loop (precise timers: a heartbeat deadline is a deadline).
class QtTimerSource : public TimerSource {
public:
    std::unique_ptr<Timer> singleShot(Owner owner, Callback fn) override;
    std::unique_ptr<Timer> repeating(Owner owner, Callback fn) override;
};

} // namespace sio
