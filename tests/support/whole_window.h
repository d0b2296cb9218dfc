#pragma once
// The app's window (Main.qml with the app's presenters) for tests and tools. The window makes its
// table screen in the background after it has loaded (its `complete` turns true once it is
// there); whatever looks at or times the table screen waits for it first.
#include "app/app_context.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

namespace qm::test {

// Gives the window its presenters and loads it into `engine`: the window, or null when it did
// not load.
inline QQuickWindow* LoadAppWindow(AppContext& app, QQmlApplicationEngine& engine)
{
    app.ExposeTo(engine);
    engine.load(AppContext::MainWindowUrl());
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

inline bool WaitForWholeWindow(QQuickWindow* window, int timeoutMs = 15000)
{
    return window && QTest::qWaitFor([window] { return window->property("complete").toBool(); }, timeoutMs);
}

} // namespace qm::test
