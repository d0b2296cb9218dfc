#pragma once
// The Engine.IO v4 session over one WebSocket: the handshake (the server's open frame), the
// heartbeat (each server ping is answered with a pong, and a server that sends no ping within
// pingInterval + pingTimeout is taken as gone), and the end of the session with its reason.
//
// Callbacks run on the thread that owns the Engine (the main thread), from the event loop.
// An Engine is used for one session: open() once, then throw it away (deleteLater) once it has
// reported an error or a close. Closing it locally (close()) reports nothing.
#include "net/socketio/packet.h"

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QWebSocket;

namespace sio {

class Engine : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Opening, Open, Closed };

    struct Callbacks {
        std::function<void(const OpenInfo&)> onOpen;
        // One Socket.IO packet text per message frame (valid during the call only).
        std::function<void(QStringView)> onMessage;
        // The session could not be established (refused, TLS failure, bad handshake).
        std::function<void(const QString& message)> onError;
        // An established session ended: "transport close", "transport error", "ping timeout".
        std::function<void(const QString& reason, const QString& detail)> onClose;
    };

    explicit Engine(Callbacks callbacks, QObject* parent = nullptr);
    ~Engine() override;

    // Opens the WebSocket at the full engine URL (path and query included).
    void open(const QUrl& url);
    // Closes locally without reporting anything.
    void close();
    // Sends one Socket.IO packet text as a message frame; false when not open.
    bool send(const QString& packetText);

    State state() const { return state_; }
    const OpenInfo& openInfo() const { return info_; }

private:
    void onTextFrame(const QString& frame);
    void onBinaryFrame(const QByteArray& frame);
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketDisconnected();
    void resetPingTimer();
    void fail(const QString& message);
    void finish(const QString& reason, const QString& detail);

    Callbacks callbacks_;
    std::unique_ptr<QWebSocket> ws_;
    State state_ = State::Idle;
    OpenInfo info_;
    QTimer pingTimer_;
};

} // namespace sio
