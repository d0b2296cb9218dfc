#pragma once
// Memory the process holds without using it, given back to the system.
//
// HeapTrim: the screens made only while they are shown (qml/Main.qml) free their items when they
// hide, but what they freed stays in the process: their JavaScript wrappers until the engine's
// next garbage collection, and the freed blocks in malloc's free lists, whose pages stay resident
// until malloc is asked to trim. A moment after a watched screen hides (kDelaySeconds, once for
// hides that come together), the engine collects its garbage and malloc hands back every whole
// free page. The trim runs on the scheduler, after the hide's own frames.
//
// LimitAllocatorArenas(): glibc gives every thread that allocates an arena of its own, each
// keeping its own free memory; the app's threads (the QML loader, audio, name lookups) allocate
// little and seldom, so one arena serves them all. Call it first thing in main(), before any
// thread starts.
#include <QObject>
#include <QJSEngine>
#include <QPointer>

class Scheduler;
class Screen;

void LimitAllocatorArenas();

class HeapTrim : public QObject {
    Q_OBJECT
public:
    static constexpr double kDelaySeconds = 1.0;

    explicit HeapTrim(Scheduler& scheduler, QObject* parent = nullptr);
    ~HeapTrim() override;

    // The engine whose garbage is collected before each trim; none: malloc alone is trimmed.
    void SetEngine(QJSEngine* engine) { engine_ = engine; }
    // Each hide of `screen` asks for a trim kDelaySeconds later.
    void Watch(Screen& screen);
    // Collects the engine's garbage and trims malloc at once.
    void TrimNow();

    int trims() const { return trims_; }
    bool pending() const { return pending_; }

signals:
    // Emitted at the start of each trim, so that caches let go are trimmed with the rest.
    void releasingCaches();

private:
    void Request();

    Scheduler& scheduler_;
    QPointer<QJSEngine> engine_;
    bool pending_ = false;
    int trims_ = 0;
};
