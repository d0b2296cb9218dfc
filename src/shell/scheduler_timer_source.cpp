#include "shell/scheduler_timer_source.h"

#include <algorithm>

namespace {

// The client counts whole milliseconds, the Scheduler seconds in binary fractions: a manual
// clock stepped to the due millisecond may stop a rounding error short of it. Entries are
// filed this much (far below a millisecond) early, so a timer fires at its own millisecond.
constexpr double kRoundingSlack = 1e-9;

class SchedulerTimer final : public sio::Timer {
public:
    SchedulerTimer(Scheduler* scheduler, sio::TimerSource::Owner owner, bool repeating, sio::TimerSource::Callback fn)
        : scheduler_(scheduler), owner_(owner), repeating_(repeating), fn_(std::move(fn))
    {
    }
    ~SchedulerTimer() override { stop(); }

    void start(qint64 ms) override
    {
        stop();
        if (!scheduler_)
            return;
        const double seconds = std::max(0.0, double(ms) / 1000.0 - kRoundingSlack);
        // The entry calls through a copy of the callback: a callback that destroys this timer
        // (a listener tearing the connection down) keeps running on its own copy.
        id_ = repeating_ ? scheduler_->Every(owner_, seconds, fn_) : scheduler_->After(owner_, seconds, fn_);
    }
    void stop() override
    {
        if (id_ && scheduler_)
            scheduler_->Cancel(id_);
        id_ = 0;
    }
    bool isActive() const override { return id_ && scheduler_ && scheduler_->IsActive(id_); }

private:
    QPointer<Scheduler> scheduler_;
    sio::TimerSource::Owner owner_;
    bool repeating_;
    sio::TimerSource::Callback fn_;
    Scheduler::Id id_ = 0;
};

} // namespace

std::unique_ptr<sio::Timer> SchedulerTimerSource::singleShot(Owner owner, Callback fn)
{
    return std::make_unique<SchedulerTimer>(scheduler_.data(), owner, false, std::move(fn));
}

std::unique_ptr<sio::Timer> SchedulerTimerSource::repeating(Owner owner, Callback fn)
{
    return std::make_unique<SchedulerTimer>(scheduler_.data(), owner, true, std::move(fn));
}
