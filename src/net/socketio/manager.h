#pragma once
// The one connection to a Socket.IO 4 server (Engine.IO v4 over WebSocket only), shared by
// every namespace, with automatic reconnection.
//
// The engine URL is the address with the engine path ("/socket.io/" unless the address has a
// path of its own, or Options::path says otherwise), then EIO=4&transport=websocket, then the
// caller's query parameters in the order given. http/https addresses become ws/wss; wss
// verifies the server certificate and a bad certificate is a connection error.
//
// Reconnection follows the reference JavaScript client: after a lost connection (or a failed
// first attempt) the Manager waits Backoff::duration() ms, raises "reconnect_attempt" and
// "reconnecting" with the attempt number, and tries again; a success raises "reconnect" with
// the number of attempts it took, and every active namespace joins again; once
// reconnectionAttempts attempts have failed it raises "reconnect_failed" and stops. A failed
// attempt raises "reconnect_error". Each connection attempt that gets no handshake within
// `timeout` ms fails with "timeout".
//
// Timers: the connection timeout (armed when an attempt starts) and the reconnection delay
// (armed when an attempt has failed or the connection was lost) are single shots owned by the
// Manager, and each Engine arms its heartbeat deadline; all of them come from
// Options::timers, Qt timers on the event loop when it is empty. A caller that runs its own
// clock (the app's Scheduler, a test's manual clock) passes a source on that clock, and the
// whole connection keeps its time: nothing is due until that clock says so, while the network
// still arrives through the event loop. Options::random gives the jitter's draws, so that a
// test can know every delay in advance. Destroying the Manager cancels its timers.
//
// Not supported, as the game server needs none of them: the HTTP long-polling transport,
// binary attachments (refused as malformed), answering acknowledgements that the server asks
// for, an auth payload with CONNECT, and connection-state recovery.
//
// Manager events (listeners get a JSON array): "open" [], "close" [reason],
// "error" [message], "ping" [] (a server ping arrived and was answered), "reconnect_attempt" [n],
// "reconnecting" [n], "reconnect" [n], "reconnect_error" [message], "reconnect_failed" []. The
// reconnect* events are repeated on every socket.
#include "net/socketio/backoff.h"
#include "net/socketio/packet.h"
#include "net/socketio/socket.h"
#include "net/socketio/timer_source.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>

namespace sio {

class Engine;

struct Options {
    bool autoConnect = true;
    bool reconnection = true;
    qint64 reconnectionAttempts = -1;   // negative: unlimited
    double reconnectionDelay = 1000;    // ms; 0 means the default
    double reconnectionDelayMax = 5000; // ms; 0 means the default
    double randomizationFactor = 0.5;
    int timeout = 20000; // ms per connection attempt; 0 or less: none
    QList<QPair<QString, QString>> query;
    QString path; // engine path; empty: the address's path, else "/socket.io/"
    // Writes one debug line per received packet (payload shortened, secrets masked) while the
    // debug log is on (Log::Enabled); nothing of the line is built while it is off.
    bool logPackets = true;
    // Where every timer of the connection comes from; empty: Qt timers on the event loop.
    std::shared_ptr<TimerSource> timers;
    // The jitter's draws, uniform in [0, 1); empty: the system's random generator.
    Backoff::Random random;
};

class Manager : public QObject {
    Q_OBJECT
public:
    using Listener = Socket::Listener;
    using ListenerId = Socket::ListenerId;

    explicit Manager(const QUrl& address, Options options = {}, QObject* parent = nullptr);
    ~Manager() override;

    // The socket of a namespace ("/" when empty; a missing leading slash is added). The same
    // namespace always gives the same Socket, owned by this Manager.
    Socket* socket(const QString& nsp = QStringLiteral("/"));

    // Opens the connection (also after close()); does nothing while open or opening.
    void open();
    // Closes the connection and stops reconnecting; sockets raise "disconnect" with
    // "io client disconnect". open() or a socket's connect() starts afresh.
    void close();

    ListenerId on(const QString& event, Listener listener);
    bool off(ListenerId id);

    bool isOpen() const { return state_ == State::Open; }
    bool reconnecting() const { return reconnecting_; }
    const Options& options() const { return options_; }
    const QUrl& engineUrl() const { return engineUrl_; }
    Backoff& backoff() { return backoff_; }

    // Builds the engine URL from an address, an engine path and the query, in order.
    static QUrl EngineUrl(const QUrl& address, const QString& path, const QList<QPair<QString, QString>>& query);

private:
    friend class Socket;
    enum class State {
        Closed,
        Opening,
        Open
    };

    void openEngine();
    bool sendPacket(const Packet& packet);
    // A packet already written as UTF-8 (EncodeEvent, EncodeEventData).
    bool sendPacketUtf8(QByteArrayView packet);
    void onSocketInactive(Socket* socket);

    void onEngineOpen();
    void onEngineMessage(QByteArray&& text);
    void onEngineError(const QString& message);
    void onEngineClose(const QString& reason);
    void onConnectTimeout();
    void attemptFailed(const QString& message);
    void scheduleReconnect();
    void maybeReconnectOnOpen();
    void dropEngine();
    void emitEvent(const QString& event, const Json::Args& args);
    void emitAll(const QString& event, const Json::Args& args);
    void closeSockets(const QString& reason);
    // Calls fn for each socket; stops when this Manager is destroyed meanwhile.
    template <typename Fn> bool forEachSocket(Fn fn);

    Options options_;
    QUrl engineUrl_;
    Backoff backoff_;
    State state_ = State::Closed;
    bool reconnecting_ = false;
    bool skipReconnect_ = false;
    bool openIsReconnect_ = false;
    Engine* engine_ = nullptr;
    std::unique_ptr<Timer> connectTimer_;
    std::unique_ptr<Timer> reconnectTimer_;
    std::map<QString, Socket*> sockets_;
    Listeners listeners_;
};

} // namespace sio
