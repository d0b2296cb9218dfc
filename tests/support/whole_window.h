#pragma once
// The app's window makes its table screen in the background after it has loaded (Main.qml's
// `complete` turns true once it is there). Tests and tools that look at or time the table
// screen wait for it here first.
#include <QQuickWindow>
#include <QTest>

namespace qm::test {

inline bool WaitForWholeWindow(QQuickWindow* window, int timeoutMs = 15000)
{
    return window && QTest::qWaitFor([window] { return window->property("complete").toBool(); }, timeoutMs);
}

} // namespace qm::test
