#include "shell/heap_trim.h"

#include "shell/scheduler.h"
#include "shell/screen.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Trim : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    Screen login{clock};
    Screen account{clock};
    HeapTrim trim{clock};
    Trim()
    {
        trim.Watch(login);
        trim.Watch(account);
    }
};

TEST_F(Trim, AHideTrimsOnceAMomentLaterAndHidesTogetherTrimOnce)
{
    login.Show();
    account.Show();
    EXPECT_FALSE(trim.pending()) << "showing frees nothing";

    login.Hide();
    clock.Advance(HeapTrim::kDelaySeconds / 2);
    EXPECT_EQ(trim.trims(), 0) << "trimmed while the hide's frames run";
    account.Hide();
    clock.Advance(HeapTrim::kDelaySeconds);
    EXPECT_EQ(trim.trims(), 1);
    EXPECT_FALSE(trim.pending());

    login.Show();
    login.Hide();
    clock.Advance(HeapTrim::kDelaySeconds);
    EXPECT_EQ(trim.trims(), 2);
}

// Caches are let go at the start of every trim, before the garbage collection and malloc's trim
// that hand back what they held; once per trim, whether asked for or run at once.
TEST_F(Trim, LetsTheCachesGoFirstInEveryTrim)
{
    auto engine = std::make_unique<QJSEngine>();
    trim.SetEngine(engine.get());
    QPointer<QObject> dropped = new QObject;
    engine->newQObject(dropped.data());
    int releases = 0;
    bool collectedBefore = true;
    QObject::connect(&trim, &HeapTrim::releasingCaches, [&] {
        ++releases;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collectedBefore = dropped.isNull();
    });
    login.Show();
    login.Hide();
    EXPECT_EQ(releases, 0) << "let go while the hide's frames run";
    clock.Advance(HeapTrim::kDelaySeconds);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(collectedBefore) << "the garbage was collected before the caches were let go";
    trim.TrimNow();
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(releases, trim.trims());
}

TEST_F(Trim, CollectsTheEnginesGarbageAndOutlivesTheEngine)
{
    auto engine = std::make_unique<QJSEngine>();
    trim.SetEngine(engine.get());
    // An object only the script side owned, no longer referenced there.
    QPointer<QObject> dropped = new QObject;
    engine->newQObject(dropped.data());
    trim.TrimNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull()) << "the engine's garbage was not collected";

    login.Show();
    login.Hide();
    engine.reset(); // the window's engine goes first at exit
    clock.Advance(HeapTrim::kDelaySeconds);
    EXPECT_EQ(trim.trims(), 2);
}

} // namespace
