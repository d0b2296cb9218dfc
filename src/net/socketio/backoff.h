#pragma once
// Reconnection delays: exponential growth from a minimum, randomised around the nominal value,
// capped at a maximum. The arithmetic follows the reference JavaScript client step for step so
// that both clients spread their reconnections over the same windows:
//
//   ms = min * 2^attempts               (attempts counts the delays handed out since reset())
//   with jitter j in (0, 1]: r = random in [0, 1), deviation = floor(r * j * ms),
//        ms -= deviation when floor(r * 10) is even, else ms += deviation
//   delay = min(ms, max), truncated to whole milliseconds
//
// A minimum above the maximum therefore yields the maximum on every attempt, including the
// first (min 60 s, max 5 s waits 5 s each time). A zero min or max falls back to 100 ms and
// 10 s, and a jitter outside (0, 1] means none, as in the reference.
//
// A Backoff only computes delays: the Manager waits each one out on a timer of its
// TimerSource (timer_source.h), so on a manual clock an attempt is due at exactly the delay
// given here. The draws r come from the Random passed in (the system's generator when none
// is); the Manager passes Options::random, so a caller that supplies fixed draws knows every
// delay in advance.
//
// Where the reference misbehaves this one does not: once min * 2^attempts overflows a double
// the reference subtracts infinity from infinity and waits 0 ms on about half of the attempts
// (a reconnection storm after ~1000 attempts); here the delay stays at the maximum. Delays
// above 2^31 - 1 ms are capped there instead of wrapping negative, and the attempt counter
// saturates instead of wrapping.
#include <QtGlobal>
#include <functional>

namespace sio {

class Backoff {
public:
    using Random = std::function<double()>; // uniform in [0, 1)

    Backoff(double minMs, double maxMs, double jitter, Random random = {});

    // The next delay in milliseconds; counts one attempt.
    qint64 duration();
    void reset() { attempts_ = 0; }
    quint64 attempts() const { return attempts_; }

    void setMin(double ms) { min_ = ms; }
    void setMax(double ms) { max_ = ms; }
    void setJitter(double jitter) { jitter_ = jitter; }

private:
    double min_;
    double max_;
    double jitter_;
    quint64 attempts_ = 0;
    Random random_;
};

} // namespace sio
