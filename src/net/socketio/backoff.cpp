/*
 * Turns the count of attempts into the next wait: the doubled minimum is jittered, then capped,
 * then clamped to a non-negative 32-bit range.
 */
#include "net/socketio/backoff.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace sio {

Backoff::Backoff(double minMs, double maxMs, double jitter, Random random)
    : min_(minMs != 0 && !std::isnan(minMs) ? minMs : 100), max_(maxMs != 0 && !std::isnan(maxMs) ? maxMs : 10000), jitter_(jitter > 0 && jitter <= 1 ? jitter : 0), random_(random ? std::move(random) : Random([] { return QRandomGenerator::global()->generateDouble(); }))
{
}

qint64 Backoff::duration()
{
    // Read before the increment, so the first delay uses 2^0, the plain minimum.
    const double exponent = static_cast<double>(attempts_);
    if (attempts_ < std::numeric_limits<quint64>::max())
        ++attempts_;
    double ms = min_ * std::pow(2.0, exponent);
    // Tested again because setJitter() stores its value unchecked.
    const bool jitter = jitter_ > 0 && jitter_ <= 1;
    if (std::isinf(ms)) {
        // Past the range of a double the nominal delay is beyond any maximum.
        ms = max_;
    } else if (jitter) {
        // One draw sets both size and sign: with ms 200 and jitter 0.5, 0.25 gives 200 - 25 = 175,
        // 0.75 gives 200 + 75 = 275.
        const double rand = random_();
        const double deviation = std::floor(rand * jitter_ * ms);
        ms = (static_cast<qint64>(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    // Capping after the jitter keeps an upward deviation within the maximum.
    double delay = std::fmin(ms, max_);
    if (std::isnan(delay) || delay < 0)
        delay = 0;
    constexpr double kLargest = std::numeric_limits<qint32>::max();
    if (delay > kLargest)
        delay = kLargest;
    return static_cast<qint64>(delay); // truncation, like the reference's "| 0" for positives
}

} // namespace sio
