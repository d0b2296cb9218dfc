#pragma once
// The app's clock in manual mode as the client's timer source: every timer of a connection
// (the connection timeout, the reconnection delays, the heartbeat deadline) is due only when
// the test steps the clock, to the millisecond, while the network still arrives through the
// event loop. Stepping runs the due timers inside the call, so a test asserts right after it.
#include "net/socketio/backoff.h"
#include "shell/scheduler.h"
#include "shell/scheduler_timer_source.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sio::test {

struct ManualClock {
    Scheduler scheduler{Scheduler::Clock::Manual};
    std::shared_ptr<TimerSource> timers = std::make_shared<SchedulerTimerSource>(scheduler);

    void advanceMs(qint64 ms) { scheduler.Advance(double(ms) / 1000.0); }
};

// Jitter draws handed out in order (the last one again once they run out), so that a test
// knows every reconnection delay in advance.
inline Backoff::Random Draws(std::vector<double> values)
{
    auto next = std::make_shared<size_t>(0);
    return [values = std::move(values), next] {
        const size_t i = std::min(*next, values.size() - 1);
        ++*next;
        return values[i];
    };
}

} // namespace sio::test
