/*
 * Turns the hiding of watched screens into one delayed trim on the scheduler. A trim goes from
 * caches to the engine's garbage to malloc, because each step frees blocks that the last one can
 * return.
 */
#include "shell/heap_trim.h"

#include "shell/scheduler.h"
#include "shell/screen.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void LimitAllocatorArenas()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

HeapTrim::HeapTrim(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

HeapTrim::~HeapTrim() { scheduler_.CancelOwner(this); }

void HeapTrim::Watch(Screen& screen)
{
    connect(&screen, &Screen::shownChanged, this, [this, s = &screen] {
        if (!s->shown())
            Request();
    });
}

void HeapTrim::Request()
{
    // The first request sets the time: hides at 0 s and 0.6 s give one trim at 1 s.
    if (pending_)
        return;
    pending_ = true;
    scheduler_.After(this, kDelaySeconds, [this] {
        pending_ = false;
        TrimNow();
    });
}

void HeapTrim::TrimNow()
{
    ++trims_;
    emit releasingCaches();
    if (engine_)
        engine_->collectGarbage();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
