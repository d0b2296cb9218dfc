#include "net/socketio/timer_source.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace sio {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer(bool singleShot, TimerSource::Callback fn)
        : shortest_(singleShot ? 0 : 1)
    {
        timer_.setSingleShot(singleShot);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(fn));
    }

    void start(qint64 ms) override
    {
        // QTimer counts in int milliseconds; longer delays wait as long as it can. A repeating
        // timer of 0 ms would fire on every pass of the event loop: 1 ms is its shortest period.
        timer_.start(int(std::clamp<qint64>(ms, shortest_, std::numeric_limits<int>::max())));
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    qint64 shortest_;
    QTimer timer_;
};

} // namespace

std::unique_ptr<Timer> QtTimerSource::singleShot(Owner, Callback fn)
{
    return std::make_unique<QtTimer>(true, std::move(fn));
}

std::unique_ptr<Timer> QtTimerSource::repeating(Owner, Callback fn)
{
    return std::make_unique<QtTimer>(false, std::move(fn));
}

} // namespace sio
