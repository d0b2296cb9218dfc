#pragma once
// Journeys: the real app in its real window, played with a real mouse and keyboard.
//
// The suite's entry point (tests/play) starts a private X server before the QGuiApplication;
// the window runs on the xcb platform, and taps, double taps, typing and keys go through the X
// server (XTest), so they reach QML exactly as a player's would. A journey reads:
//
//     TEST(Journeys, AWrongPasswordSaysWhy)
//     {
//         qm::test::PlayerDriver app("wrong_password");         // shots: build/screenshots/wrong_password/
//         ASSERT_TRUE(app.Start({"--bots", "1"})) << app.why(); // practice server, app, login page
//         ASSERT_TRUE(app.TypeInto("LoginUsername", "nobody")) << app.why();
//         ASSERT_TRUE(app.TypeInto("LoginPassword", "wrong-pass")) << app.why();
//         ASSERT_TRUE(app.Tap("Login")) << app.why();           // an objectName or an accessible name
//         ASSERT_TRUE(app.WaitFor([&] { return app.DialogText() == "Invalid username or password."; },
//                                 "the refusal")) << app.why();
//         EXPECT_EQ(app.Sent("LoginPlayer"), 1);                // requests, counted in the debug log
//     }
//
// Finding: Find(name) waits until an item whose objectName or accessible name (Accessible.name,
// read through QAccessible) is `name` is really on view: effectively visible, drawn with an
// opacity above 0.3, its centre inside the window and inside every clipping ancestor. Of several,
// the one drawn last (in front) that takes input is taken; `within` narrows the search to one
// item's subtree.
//
// Tapping presses and releases at the centre of the item's place in the window and returns once
// Qt has delivered both. Like a player who looks before tapping, the first tap of an action
// waits until the app takes taps again (the shell swallows them for a moment after a screen or
// dialog changed); the second tap of a double tap does not wait.
//
// Every action and every wait that succeeds saves a numbered screenshot of the window under
// build/screenshots/<journey>/. Each step returns false with the reason in why() (the dialog's
// text and the screens on view included) instead of throwing.
//
// A journey file in tests/play/ joins play_tests by itself; another suite of journeys links
// qm_play_support and adds tests/support/play_main.cpp as its entry point.
#include "app/app_context.h"
#include "shell/scheduler.h"
#include "support/practice_server.h"
#include "support/recording_channel.h"
#include "support/x_display.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class QQmlApplicationEngine;
class UIManager;

#ifndef QM_TEST_PRINTS_QSTRING
#define QM_TEST_PRINTS_QSTRING
// Texts in assertion messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace qm::test {

class PlayerDriver {
public:
    static constexpr int kWaitMs = 15000;
    // The gap between the two taps of a double tap.
    static constexpr int kDoubleTapGapMs = 100;

    // `journey` names the screenshot folder and the app's credential-store entry.
    explicit PlayerDriver(QString journey);
    ~PlayerDriver();
    PlayerDriver(const PlayerDriver&) = delete;
    PlayerDriver& operator=(const PlayerDriver&) = delete;

    // Starts the practice server (always --fast, then `serverArgs`; `serverEnv` holds NAME=VALUE
    // entries), the app with its window, and waits for the login page with the connection open.
    bool Start(const QStringList& serverArgs = {}, const QStringList& serverEnv = {});
    // The same against a server the journey runs itself (a ScriptedServer's url()).
    bool StartAgainst(const QString& serverUrl);
    // Changes the app's options before Start() makes the app (a picture file for the picture
    // chooser, the sound player on ...); the journey's own folder and server stay.
    void AdjustOptions(std::function<void(AppContext::Options&)> adjust) { adjustOptions_ = std::move(adjust); }

    // --- Finding ----------------------------------------------------------------------------
    // Waits up to `ms` for the item; null (and why()) when it does not come.
    QQuickItem* Find(const QString& name, QQuickItem* within = nullptr, int ms = kWaitMs);
    // The same for a name that matches `name` (a row whose name starts with its table's name).
    QQuickItem* Find(const QRegularExpression& name, QQuickItem* within = nullptr, int ms = kWaitMs);
    // Every item on view of that name now, in drawing order.
    QList<QQuickItem*> FindAll(const QString& name, QQuickItem* within = nullptr) const;
    QList<QQuickItem*> FindAll(const QRegularExpression& name, QQuickItem* within = nullptr) const;
    // True when an item of that name is on view now.
    bool IsShown(const QString& name, QQuickItem* within = nullptr) const { return !FindAll(name, within).isEmpty(); }
    static QString AccessibleName(QQuickItem* item);
    // The controls on view that a screen reader could not name: every text field and every tap
    // area (but the scrims that only block taps behind a dialog) must belong to an item with a
    // control's accessible role (a button, a field, a row, a tab, a toggle ...) and a name.
    // Each entry says what and where.
    QStringList ControlsWithoutNames() const;

    // --- Input -------------------------------------------------------------------------------
    bool Tap(const QString& name, QQuickItem* within = nullptr);
    bool Tap(QQuickItem* item);
    // Two taps kDoubleTapGapMs apart at the same place.
    bool DoubleTap(const QString& name, QQuickItem* within = nullptr);
    bool DoubleTap(QQuickItem* item);
    // A tap at a point of the window (logical coordinates); `label` names its screenshot (none
    // when empty).
    bool TapAt(QPointF windowPoint, const QString& label = QStringLiteral("point"));
    // Taps the text field (an item of that name, or its first text input), selects what it
    // holds and types `text` over it.
    bool TypeInto(const QString& name, const QString& text);
    // Types into whatever has the keyboard focus.
    bool Type(const QString& text);
    // One key by its X name: "Return", "Tab", "BackSpace", "Escape" ...
    bool Key(const char* keyName);

    // --- Waiting and looking -------------------------------------------------------------------
    // Runs the event loop until `done` holds; false (and why()) after `ms`.
    bool WaitFor(const std::function<bool()>& done, const QString& what, int ms = kWaitMs);
    // Lets `ms` pass with the event loop running (for "nothing more happens" checks).
    void Idle(int ms);
    // Saves the window as build/screenshots/<journey>/NN-<step>.png.
    void Shot(const QString& step);
    // The message dialog's text while it is shown, else empty.
    QString DialogText() const;
    // Requests of one event sent so far ("Emit <event> :" lines of the debug log).
    int Sent(const QString& event) const;
    // Why the last step failed, for the assertion message.
    std::string why() const { return why_.toStdString(); }

    // --- Ways through the first screens --------------------------------------------------------
    // Registers `username` through the registration page; back on the login page after it.
    bool Register(const QString& username, const QString& password);
    // Types the login and taps Login; on the game-selection screen after it.
    bool LogIn(const QString& username, const QString& password);
    // From the game selection: the cash tab of the lobby with the server's tables listed.
    bool OpenCashLobby();

    // --- The parts, for checks ----------------------------------------------------------------
    AppContext& app() const { return *context_; }
    UIManager& ui() const;
    PracticeServer& server() { return server_; }
    QQuickWindow* window() const { return window_; }
    const CapturedLog& log() const { return log_; }

private:
    class Deliveries;
    bool Fail(const QString& what);
    QPoint ScreenPoint(QPointF windowPoint) const;
    QList<QQuickItem*> FindMatching(const std::function<bool(QQuickItem*)>& match, QQuickItem* within) const;
    QQuickItem* WaitForMatch(const std::function<bool(QQuickItem*)>& match, const QString& what, QQuickItem* within,
                             int ms);
    bool ReadyForTaps();
    bool Press(QPoint screen);
    bool Release(QPoint screen);
    bool KeyStroke(unsigned long keysym, bool shift, bool control = false);
    QString Describe() const;

    QString journey_;
    QString shotDir_;
    int shotNumber_ = 0;
    QString why_;
    CapturedLog log_;
    PracticeServer server_;
    QTemporaryDir data_;
    XInput input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QPointer<QQuickWindow> window_;
    std::unique_ptr<Deliveries> deliveries_;
    std::function<void(AppContext::Options&)> adjustOptions_;
};

} // namespace qm::test
