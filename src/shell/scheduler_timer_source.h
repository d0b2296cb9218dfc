#pragma once
// The connection's timers on the app's one clock: a sio::TimerSource whose timers are entries
// of a Scheduler, filed under the owner the client gives (the Manager, an Engine, a closing
// WebSocket). With the real clock the connection keeps wall time as before; with the manual
// clock its timeout, reconnection delays and heartbeat deadline are due only when a test
// advances the clock, to the millisecond, while the network still arrives through the event loop.
//
// Milliseconds become seconds of the Scheduler (ms / 1000, added to Now() when armed; a
// nanosecond early, so that rounding never moves a timer to the millisecond after its own).
// The source and its timers hold the Scheduler weakly: once the Scheduler is gone, starting a
// timer does nothing and stopping or destroying one is safe. Main thread only, as the Scheduler.
#include "net/socketio/timer_source.h"
#include "shell/scheduler.h"

#include <QPointer>

class SchedulerTimerSource : public sio::TimerSource {
public:
    explicit SchedulerTimerSource(Scheduler& scheduler) : scheduler_(&scheduler) {}

    std::unique_ptr<sio::Timer> singleShot(Owner owner, Callback fn) override;
    std::unique_ptr<sio::Timer> repeating(Owner owner, Callback fn) override;

private:
    QPointer<Scheduler> scheduler_;
};
