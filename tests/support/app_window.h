#pragma once
// The app's whole window (Main.qml with the app's presenters) on a real clock and without a
// server, for tests that drive the screens through their presenters and look at what is drawn.
#include "app/app_context.h"
#include "shell/scheduler.h"
#include "support/app_options.h"
#include "support/whole_window.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class AppWindowTest : public ::testing::Test {
protected:
    enum class TableScreen {
        Awaited,
        NotAwaited
    };
    // Makes the app (its data under a fresh folder, `name` its settings' name), loads its window
    // and, unless told otherwise, waits for the table screen the window makes in the background;
    // call from SetUp and stop when it fails.
    void OpenAppWindow(const QString& name, TableScreen table = TableScreen::Awaited)
    {
        app = std::make_unique<AppContext>(scheduler, AppOptions(data, QStringLiteral("http://127.0.0.1:9"), name));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = LoadAppWindow(*app, *engine);
        ASSERT_TRUE(window) << "the window did not load";
        if (table == TableScreen::Awaited) {
            ASSERT_TRUE(WaitForWholeWindow(window)) << "the table screen was not made";
        }
    }
    void TearDown() override
    {
        engine.reset();
        app.reset();
    }

    QTemporaryDir data;
    Scheduler scheduler{Scheduler::Clock::Real};
    std::unique_ptr<AppContext> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

} // namespace qm::test
