#pragma once
// One Socket.IO namespace multiplexed on the Manager's connection.
//
// Listeners receive the event's arguments (the JSON array after the event name, as Json::Args:
// the frame's text, and a QJsonArray built from it when first asked for) and are called in
// registration order; an acknowledgement callback gets the answer's arguments the same way. The connection's own events use the same registry:
//   "connect"        []                    the server accepted the namespace
//   "disconnect"     [reason]              "io server disconnect", "io client disconnect",
//                                          "ping timeout", "transport close", "transport error"
//   "connect_error"  [{"message": ..., "data"?: ...}]   the server refused the namespace, or an
//                                          attempt to reach the server failed (while not connected)
//   "reconnect_attempt" [n], "reconnecting" [n], "reconnect" [n], "reconnect_failed" [],
//   "reconnect_error" [message]            the Manager's reconnection events, repeated on every
//                                          socket so that they can be bound on the root socket
// A server cannot raise these reserved names through a pushed event; such a packet is ignored.
//
// Events emitted while the namespace is not connected are kept and sent, in order, once it
// connects. An acknowledgement callback runs at most once. Acknowledgements still awaited when
// the namespace disconnects (or the socket is destroyed) are dropped and never called; an
// acknowledgement for an unknown id is logged and ignored.
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <functional>

#include "net/socketio/listeners.h"
#include <map>
#include <vector>

namespace sio {

class Manager;
struct Packet;

class Socket : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const Json::Args& args)>;
    using AckCallback = std::function<void(const Json::Args& args)>;
    using ListenerId = Listeners::Id;

    ~Socket() override;

    const QString& nsp() const { return nsp_; }
    bool connected() const { return connected_; }
    // True while the socket wants to be connected (after connect(), until disconnect() or the
    // server's refusal or disconnection of this namespace).
    bool active() const { return active_; }
    // The session id the server gave this namespace, empty while not connected.
    const QString& id() const { return sid_; }
    Manager* manager() const { return manager_; }

    // Joins the namespace (opens the Manager's connection when needed). Sockets made by
    // Manager::socket() connect by themselves unless the Manager's autoConnect is off.
    void connect();
    // Leaves the namespace: tells the server, raises "disconnect" with "io client disconnect",
    // drops unsent events and pending acknowledgements. When no other namespace is active the
    // Manager's connection is closed too.
    void disconnect();

    // Sends an event with its arguments; with an acknowledgement callback the server's answer
    // is handed to it. Returns false (and sends nothing) for a reserved event name.
    bool emitEvent(const QString& event, const QJsonArray& args = {}, AckCallback ack = {});
    // The same with the arguments already written as a JSON array text ("[{...}]"), sent as
    // written: the request layer keeps its payload keys in the server's order this way.
    // Returns false (and sends nothing) for a reserved name or a text that is not an array.
    bool emitEventText(const QString& event, const QByteArray& argsJson, AckCallback ack = {});

    ListenerId on(const QString& event, Listener listener);
    bool off(ListenerId id);
    void offAll(const QString& event);
    void offAll();
    int listenerCount(const QString& event) const;

    // Acknowledgements waiting for the server's answer.
    int pendingAcks() const { return int(acks_.size()); }

    static bool IsReservedEvent(const QString& name);

private:
    friend class Manager;
    Socket(Manager* manager, const QString& nsp);

    // Called by the Manager.
    void onManagerOpen();
    void onManagerClose(const QString& reason);
    void onManagerError(const QString& message);
    void onPacket(const Packet& packet);
    void dispatch(const QString& event, const Json::Args& args);

    void sendConnect();
    void sendEvent(const QString& event, const QJsonArray& args, AckCallback ack);
    void sendEventText(const QByteArray& rawData, AckCallback ack);
    // Files the callback under the next acknowledgement id and returns the id (-1 without one).
    qint64 takeAckId(AckCallback ack);
    void flushBuffer();
    void closeWith(const QString& reason);

    struct Buffered {
        QString event;
        QJsonArray args;
        AckCallback ack;
        QByteArray rawData; // set for emitEventText: the whole ["event",...] text
    };

    Manager* manager_;
    QString nsp_;
    QString sid_;
    bool active_ = false;
    bool connected_ = false;
    bool connectPending_ = false; // CONNECT sent on the current connection, no answer yet
    Listeners listeners_;
    std::vector<Buffered> sendBuffer_;
    std::map<qint64, AckCallback> acks_;
    qint64 nextAckId_ = 0;
};

} // namespace sio
