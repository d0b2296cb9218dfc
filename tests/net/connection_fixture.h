/*
 * Runs a real connection against a peer process and lets a test steer both ends. SetUp starts the
 * peer and opens a control socket to it, but the connection under test is built only by Connect(),
 * so a test can first set the fields that Connect() hands over. Questions and orders for the peer
 * travel over the control socket through Ask(), while the connection's calls into shell and
 * screens end up in plain fields that the test reads or sets.
 */
#pragma once
// The connection (Lobby) and its request layer against the scripted game server of
// tests/net/connection_peer.js (socket.io 4), with the shell's dialogs and loader recorded.
#include "request_catalogue.h"

#include "core/constants.h"
#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/scheduler.h"
#include "shell/scheduler_timer_source.h"
#include "support/node_peer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace qm::test {

using sio::test::NodePeer;

// The shell's dialogs and loader as the connection drives them.
struct RecordingUi : ConnectionUi {
    bool online = true;
    bool loaderVisible = false;
    QStringList loaderTexts;
    QString message;
    std::function<void()> messageAction;
    bool popupVisible = false;
    int messagesShown = 0;

    void DisplayLoader(const QString& text) override
    {
        loaderVisible = true;
        loaderTexts << text;
    }
    void HideLoader() override { loaderVisible = false; }
    void DisplayMessagePanel(const QString& text, std::function<void()> action) override
    {
        // An empty text changes nothing: the earlier message, its action, the count and the
        // visibility all stay.
        if (text.isEmpty())
            return;
        message = text;
        ++messagesShown;
        // The action is kept, not run; a test plays the user's tap by calling messageAction
        // itself.
        messageAction = std::move(action);
        popupVisible = true;
    }
    void HidePopup() override { popupVisible = false; }
    bool HasInternetConnection() override
    {
        // Each offline check counts as another message and replaces messageAction with an empty
        // function, which must not be called.
        if (!online)
            DisplayMessagePanel(Constants::Messages::NoInternetConnection, {});
        return online;
    }
};

inline bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    // qWaitFor keeps the event loop running, so sockets and Qt timers go on working during the
    // wait; it returns false once ms have passed.
    return QTest::qWaitFor(done, ms);
}

inline const QString kConnectionPeer = QStringLiteral(QM_SOURCE_DIR "/tests/net/connection_peer.js");

class Connection : public ::testing::Test {
protected:
    // The clock of the connection's timers once a test calls UseManualClock(); until then
    // the connection keeps Qt timers. Declared first, so it outlives the connection.
    Scheduler clock{Scheduler::Clock::Manual};
    // Null until UseManualClock(), and read only in Connect(), so the clock has to be chosen
    // before connecting.
    std::shared_ptr<sio::TimerSource> timers;
    NodePeer peer;
    std::unique_ptr<sio::Manager> control;
    RecordingUi ui;
    bool onLogin = false, tableShown = false;
    int counter = 0, resets = 0, miniResubscribes = 0, miniRemovals = 0, toLogin = 0, invitationBinds = 0;
    QStringList ipReasons;
    // Looked up again at each call of the context's playerId, so a change after Connect() counts
    // from the next call on.
    QString playerId = QStringLiteral("p-7"); // empty: nobody logged in
    std::function<void(sio::Options&)> adjust;
    // The screens as the connection sees them, writing what it asked into the fields above.
    struct Host final : ConnectionHost {
        Connection& t;
        explicit Host(Connection& test) : t(test) {}
        bool LoginScreenShown() const override { return t.onLogin; }
        bool TableScreenShown() const override { return t.tableShown; }
        QString SelectedGameType() const override { return QStringLiteral("cash"); }
        int LoginLoaderCount() const override { return t.counter; }
        void SetLoginLoaderCount(int count) override { t.counter = count; }
        void ResetToLogin() override
        {
            ++t.toLogin;
            t.onLogin = true; // as the shell's reset shows it
        }
        void ReconnectResetData() override { ++t.resets; }
        void ReSubscribeMiniTables() override { ++t.miniResubscribes; }
        void RemoveAllMiniTables() override { ++t.miniRemovals; }
        void ReportIpAddress(const QString& reason) override { t.ipReasons << reason; }
        void BindTournamentInvitations(sio::Socket*) override { ++t.invitationBinds; }
    } host{*this};
    FieldContext context;
    // Declared after ui and host, and before requests, so that what the connection refers to
    // outlives it and the requests go before it.
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<SocketGamemanager> requests;

    void SetUp() override
    {
        ASSERT_TRUE(peer.start(kConnectionPeer)) << peer.errorText().toStdString();
        StartControl();
    }
    void TearDown() override
    {
        // The requests were built on *lobby, so they are released first.
        requests.reset();
        lobby.reset();
        control.reset();
    }

    // The connection's timers on the manual clock, as the app puts them on its Scheduler.
    void UseManualClock() { timers = std::make_shared<SchedulerTimerSource>(clock); }
    void AdvanceMs(qint64 ms) { clock.Advance(double(ms) / 1000.0); }

    void StartControl()
    {
        sio::Options o;
        o.query = {{QStringLiteral("control"), QStringLiteral("1")}};
        o.reconnectionDelay = 100;
        o.reconnectionDelayMax = 200;
        o.logPackets = false;
        control = std::make_unique<sio::Manager>(peer.url(), o);
        ASSERT_TRUE(WaitFor([&] { return control->socket(QStringLiteral("/control"))->connected(); }));
    }

    QJsonArray Ask(const QString& event, QJsonArray args = {})
    {
        // The acknowledgement fills these locals while WaitFor spins the loop, which makes the
        // call synchronous. Without an answer in time the test is marked failed but runs on with
        // an empty array.
        QJsonArray answer;
        bool done = false;
        control->socket(QStringLiteral("/control"))->emitEvent(event, args, [&](const QJsonArray& a) {
            answer = a;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; })) << event.toStdString();
        return answer;
    }
    QStringList Frames()
    {
        QStringList out;
        for (const QJsonValue& v : Ask(QStringLiteral("frames")).at(0).toArray())
            out << v.toString();
        return out;
    }
    // The recorded EVENT packets of one event name, without type, namespace and ack id.
    QStringList Events(const QString& event, QString* nspOut = nullptr)
    {
        // Matches packet type 2, an optional namespace and an optional ack id. For
        // 2/room_1,13["Join",{}] the head is 2/room_1,13, the first capture is /room_1, with its
        // comma, and the body starts at the bracket. Packets of other types are skipped.
        static const QRegularExpression head(QStringLiteral(R"(^2(/[^,\[]*,)?\d*)"));
        QStringList out;
        for (const QString& f : Frames()) {
            const auto m = head.match(f);
            if (!m.hasMatch())
                continue;
            const QString body = f.mid(m.capturedLength());
            // Both quotes are part of the comparison, so asking for Join does not also find
            // JoinRoom.
            if (body.startsWith(QStringLiteral("[\"") + event + QStringLiteral("\""))) {
                out << body;
                // Each match overwrites it, so the caller gets the namespace of the last one, or
                // "/" when the packet names none; without a match it stays untouched.
                if (nspOut)
                    *nspOut = m.captured(1).isEmpty() ? QStringLiteral("/") : m.captured(1).chopped(1);
            }
        }
        return out;
    }
    void Answer(const QString& event, const char* argsJson)
    {
        // argsJson must be a JSON array, such as [{"ok":true}]; it travels nested as one argument
        // after the event name. Text that does not parse turns into an empty array.
        Ask(QStringLiteral("answer"),
            QJsonArray{event, QJsonDocument::fromJson(QByteArray(argsJson)).array()});
    }
    // Every later request of `event` is answered with `argsJson` (null: the default again).
    void AnswerAlways(const QString& event, const char* argsJson)
    {
        Ask(QStringLiteral("answerAlways"),
            QJsonArray{event, argsJson ? QJsonValue(QJsonDocument::fromJson(QByteArray(argsJson)).array()) : QJsonValue()});
    }
    // The server leaves every game socket (socket.io's disconnectSockets(close)).
    void DisconnectSockets(bool close) { Ask(QStringLiteral("disconnectSockets"), QJsonArray{close}); }
    void Push(const QString& nsp, const QString& event, const char* objectJson)
    {
        QJsonArray args{nsp, event};
        if (objectJson)
            args.append(QJsonDocument::fromJson(QByteArray(objectJson)).object());
        // Returning means only that the peer acknowledged the order. The event itself comes over
        // the connection's own socket, so a test still has to wait for its effect.
        Ask(QStringLiteral("push"), args);
    }

    void Connect()
    {
        ServerSettings server;
        server.baseUrl = peer.url().toString();
        // On a second Connect() the old requests must go before the lobby they refer to, which the
        // next assignment destroys.
        requests.reset();
        lobby = std::make_unique<Lobby>(ui, host, server, ConnectionSettings{QStringLiteral("dev-1"), adjust, timers});
        // The context is rebuilt here each time, so changes made to it before Connect() are lost.
        context = CatalogueContext();
        context.playerId = [this] { return playerId; };
        requests = std::make_unique<SocketGamemanager>(*lobby, context);
        lobby->SetRequests(requests.get());
        lobby->ConnectToSocket();
        ASSERT_TRUE(WaitFor([&] { return lobby->RootSocket()->connected(); }));
    }
};

} // namespace qm::test
