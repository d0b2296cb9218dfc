#pragma once
// The Engine.IO v4 session over one WebSocket: the handshake (the server's open frame), the
// heartbeat (each server ping is answered with a pong, and a server that sends no ping within
// pingInterval + pingTimeout is taken as gone), and the end of the session with its reason.
//
// Timers come from the TimerSource given (Qt timers when none is): the heartbeat deadline, a
// single shot armed at the handshake and again at each ping for pingInterval + pingTimeout ms,
// whose firing ends the session with "ping timeout"; and, once closed, the one second that a
// WebSocket still connected gets for its close handshake before it is aborted (that timer
// belongs to the socket and goes with it, so it outlives the Engine).
//
// Callbacks run on the thread that owns the Engine (the main thread), from the event loop.
// An Engine is used for one session: open() once, then throw it away (deleteLater) once it has
// reported an error or a close. Closing it locally (close()) reports nothing.
#include "net/socketio/packet.h"
#include "net/socketio/timer_source.h"

#include <QAbstractSocket>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>


namespace sio {

class WebSocket;

class Engine : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,
        Opening,
        Open,
        Closed
    };

    struct Callbacks {
        std::function<void(const OpenInfo&)> onOpen;
        // One Socket.IO packet per message frame: its UTF-8 text, the caller's to keep or change.
        std::function<void(QByteArray&&)> onMessage;
        // A server ping arrived (its pong is already sent and the heartbeat deadline re-armed).
        std::function<void()> onPing;
        // The session could not be established (refused, TLS failure, bad handshake).
        std::function<void(const QString& message)> onError;
        // An established session ended: "transport close", "transport error", "ping timeout".
        std::function<void(const QString& reason, const QString& detail)> onClose;
    };

    explicit Engine(Callbacks callbacks, std::shared_ptr<TimerSource> timers = {}, QObject* parent = nullptr);
    ~Engine() override;

    // Opens the WebSocket at the full engine URL (path and query included).
    void open(const QUrl& url);
    // Closes locally without reporting anything.
    void close();
    // Sends one Socket.IO packet text as a message frame; false when not open.
    bool send(const QString& packetText);
    // The same with the packet already written as UTF-8.
    bool sendUtf8(QByteArrayView packet);

    State state() const { return state_; }
    const OpenInfo& openInfo() const { return info_; }

private:
    void onTextFrame(QByteArray&& frame);
    void onBinaryFrame(const QByteArray& frame);
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketDisconnected();
    void resetPingTimer();
    void fail(const QString& message);
    void finish(const QString& reason, const QString& detail);

    Callbacks callbacks_;
    std::shared_ptr<TimerSource> timers_;
    std::unique_ptr<WebSocket> ws_;
    State state_ = State::Idle;
    OpenInfo info_;
    std::unique_ptr<Timer> pingTimer_;
};

} // namespace sio
