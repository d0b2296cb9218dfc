#pragma once
// Driving the real app in the end-to-end tests: the app with its window as main() builds it,
// waits on the real clock, screenshots, frame figures, and the way into the lobby.
#include "account/login_register_panel.h"
#include "app/app_context.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "shell/ui_manager.h"
#include "support/whole_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace e2e {

constexpr int kGenerousMs = 20000;

inline bool WaitFor(const std::function<bool()>& done, int ms = kGenerousMs)
{
    return QTest::qWaitFor(done, ms);
}

struct RunningApp {
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QString shotDir;

    RunningApp(Scheduler& scheduler, const AppContext::Options& options, QString screenshots)
        : shotDir(std::move(screenshots))
    {
        context = std::make_unique<AppContext>(scheduler, options);
        engine = std::make_unique<QQmlApplicationEngine>();
        window = qm::test::LoadAppWindow(*context, *engine);
        context->Start();
        // A window without its table screen fails the test at its first look at the table.
        qm::test::WaitForWholeWindow(window, kGenerousMs);
    }
    ~RunningApp()
    {
        engine.reset(); // the window goes before the presenters it binds to
        context.reset();
    }
    UIManager& ui() const { return context->ui(); }

    // Saves the window as it looks once the screen's own fades have run.
    QImage Shot(const char* name, int settleMs = 450) const
    {
        QTest::qWait(settleMs);
        const QImage image = window->grabWindow();
        QDir().mkpath(shotDir);
        image.save(shotDir + QStringLiteral("/") + QLatin1String(name));
        return image;
    }

    // Registers `username` (password "pa55word"), logs in and opens the cash lobby; false with
    // the dialog's text in `why` when a step does not come.
    bool EnterLobby(const QString& username, std::string* why)
    {
        const auto fail = [&](const char* step) {
            *why = std::string(step) + ": " + ui().messagePanel()->txtTitle().toStdString();
            return false;
        };
        LoginRegisterPanel& login = context->loginScreen();
        if (!WaitFor([&] { return login.shown() && login.loginScreen()->shown(); }))
            return fail("login screen");
        login.loginScreen()->OnRegisterButtonTap();
        RegisterPanel& reg = *login.registerScreen();
        reg.setInputFieldName(username + QStringLiteral(" Tester"));
        reg.setInputFieldUsername(username);
        reg.setInputFieldEmail(username.toLower() + QStringLiteral("@example.com"));
        reg.setInputFieldPassword(QStringLiteral("pa55word"));
        reg.setInputFieldConfirmPassword(QStringLiteral("pa55word"));
        reg.OnRegisterButtonTap();
        if (!WaitFor([&] { return login.loginScreen()->shown(); }))
            return fail("registration");
        login.loginScreen()->setLoginUsername(username.toLower());
        login.loginScreen()->setLoginPassword(QStringLiteral("pa55word"));
        login.loginScreen()->OnLoginButtonTap();
        GameSelectionPanel& selection = context->gameSelectionScreen();
        if (!WaitFor([&] { return selection.shown(); }))
            return fail("login");
        selection.OnGameSelected(0);
        LobbyPanel& lobby = context->lobbyScreen();
        if (!WaitFor([&] { return lobby.shown() && lobby.cashRows()->rowCount() >= 10; }))
            return fail("lobby");
        return true;
    }
};

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1)))];
}

// Frame figures of the window while `ms` pass: the gap between two swaps, and the work of one
// frame (synchronising the scene and rendering it). With `keepDrawing` the window is asked for
// a new frame after every swap; the software renderer still repaints only what changed.
struct Frames {
    std::vector<double> gaps, work; // milliseconds
};
inline Frames FrameTimes(QQuickWindow* window, int ms, bool keepDrawing = true)
{
    Frames f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1, start = -1;
    auto a = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] { start = clock.nsecsElapsed(); }, Qt::DirectConnection);
    auto b = QObject::connect(
        window, &QQuickWindow::afterRendering, window, [&] {
            if (start >= 0)
                f.work.push_back(double(clock.nsecsElapsed() - start) / 1e6);
        },
        Qt::DirectConnection);
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            f.gaps.push_back(double(now - last) / 1e6);
        last = now;
        if (keepDrawing)
            window->update();
    });
    window->update();
    QTest::qWait(ms);
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    return f;
}

} // namespace e2e
