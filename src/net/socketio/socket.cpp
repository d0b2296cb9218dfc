/*
 * Keeps the state of one namespace and turns calls into packets and packets into listener calls.
 * Three flags steer it: active_ says the namespace is wanted, connectPending_ that a CONNECT
 * awaits its answer, connected_ that the answer came. Outgoing events go straight to manager_ when
 * connected_ is set and otherwise wait in sendBuffer_ until onPacket takes the CONNECT answer.
 * Every way of losing the namespace ends in closeWith, which resets the session before listeners
 * hear of it. Listeners may destroy the socket, so code that continues after a dispatch checks a
 * QPointer first.
 */
#include "net/socketio/socket.h"

#include "core/log.h"
#include "net/socketio/manager.h"
#include "net/socketio/packet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace sio {

Socket::Socket(Manager* manager, const QString& nsp)
    : manager_(manager), nsp_(nsp)
{
}

Socket::~Socket() = default;

bool Socket::IsReservedEvent(const QString& name)
{
    // Every reserved name starts with one of these letters: any other name, nearly every event
    // sent or received, is told apart by its first letter.
    if (name.isEmpty())
        return false;
    switch (name.front().unicode()) {
    case u'c':
    case u'd':
    case u'n':
    case u'r':
        break;
    default:
        return false;
    }
    // The first letter only shortens the search; the whole name must still match, case included.
    // "message" has already returned above, while "data" gets this far and is found not to be
    // reserved.
    static const QStringList reserved{
        QStringLiteral("connect"),
        QStringLiteral("connect_error"),
        QStringLiteral("disconnect"),
        QStringLiteral("disconnecting"),
        QStringLiteral("newListener"),
        QStringLiteral("removeListener"),
        QStringLiteral("reconnect"),
        QStringLiteral("reconnect_attempt"),
        QStringLiteral("reconnecting"),
        QStringLiteral("reconnect_error"),
        QStringLiteral("reconnect_failed"),
    };
    return reserved.contains(name);
}

void Socket::connect()
{
    // A second CONNECT while the first is unanswered would make the server join twice.
    if (!manager_ || connected_ || connectPending_)
        return;
    // Set before the Manager is asked for anything, because onManagerOpen sends CONNECT only for
    // an active socket. While the Manager is reconnecting this flag is all that is needed: the
    // next open connection picks the socket up.
    active_ = true;
    if (manager_->isOpen())
        sendConnect();
    else if (!manager_->reconnecting())
        manager_->open(); // its handshake calls onManagerOpen
}

void Socket::disconnect()
{
    if (!manager_)
        return;
    // Has to come before closeWith, which clears connected_; a namespace that has not joined sends
    // no DISCONNECT.
    if (connected_) {
        Packet packet;
        packet.type = PacketType::Disconnect;
        packet.nsp = nsp_;
        manager_->sendPacket(packet);
    }
    const bool wasActive = active_;
    active_ = false;
    connectPending_ = false;
    sendBuffer_.clear();
    QPointer<Socket> self(this);
    closeWith(QStringLiteral("io client disconnect"));
    if (self && manager_ && wasActive)
        manager_->onSocketInactive(this);
}

// True means sent or queued, not delivered. A queued event gets its acknowledgement id only when
// it is flushed.
bool Socket::emitEvent(const QString& event, const QJsonArray& args, AckCallback ack)
{
    if (IsReservedEvent(event)) {
        Log::Debug(QStringLiteral("socket.io: \"%1\" is a reserved event name and is not sent").arg(event));
        return false;
    }
    if (connected_)
        sendEvent(event, args, std::move(ack));
    else
        sendBuffer_.push_back(Buffered{event, args, std::move(ack), {}});
    return true;
}

bool Socket::emitEventText(const QString& event, const QByteArray& argsJson, AckCallback ack)
{
    if (IsReservedEvent(event)) {
        Log::Debug(QStringLiteral("socket.io: \"%1\" is a reserved event name and is not sent").arg(event));
        return false;
    }
    // Trimmed so that the brackets are the first and last bytes, since they are cut off by
    // position below.
    const QByteArray args = argsJson.trimmed();
    // The whole text must be one JSON array: "[1],[2]" or "[1," would make a packet the
    // server cannot parse, and the server answers that by closing the connection.
    QJsonParseError parseError{};
    const QJsonDocument parsed = QJsonDocument::fromJson(args, &parseError);
    if (parseError.error != QJsonParseError::NoError || !parsed.isArray()) {
        Log::Debug(QStringLiteral("socket.io: arguments of \"%1\" are not a JSON array; not sent").arg(event));
        return false;
    }
    // ["event"] followed by the arguments' own text.
    const QByteArray inner = args.mid(1, args.size() - 2).trimmed();
    // For event "x", `[{"a":1}]` becomes `["x",{"a":1}]`, while `[ ]` leaves nothing between its
    // brackets and becomes `["x"]` without a stray comma.
    QByteArray raw = EventArrayStart(event);
    if (!inner.isEmpty()) {
        raw += ',';
        raw += inner;
    }
    raw += ']';
    // The text holds at least its own brackets, so a non-empty rawData is how flushBuffer tells
    // this form from an emitEvent entry.
    if (connected_)
        sendEventText(raw, std::move(ack));
    else
        sendBuffer_.push_back(Buffered{event, {}, std::move(ack), raw});
    return true;
}

Socket::ListenerId Socket::on(const QString& event, Listener listener)
{
    return listeners_.Add(event, std::move(listener));
}

bool Socket::off(ListenerId id)
{
    return listeners_.Remove(id);
}

void Socket::offAll(const QString& event)
{
    listeners_.RemoveEvent(event);
}

void Socket::offAll()
{
    listeners_.Clear();
}

int Socket::listenerCount(const QString& event) const
{
    return listeners_.Count(event);
}

void Socket::onManagerOpen()
{
    connectPending_ = false; // a new connection: nothing was asked on it yet
    // active_ survives a lost connection, so a namespace that was joined before joins again here
    // without a new connect().
    if (active_ && !connected_)
        sendConnect();
}

// Unlike disconnect(), this leaves active_ and sendBuffer_ alone: events emitted during the outage
// go out after the next join. Events already sent are not repeated, and their acknowledgements are
// dropped.
void Socket::onManagerClose(const QString& reason)
{
    connectPending_ = false;
    closeWith(reason);
}

void Socket::onManagerError(const QString& message)
{
    if (active_ && !connected_)
        dispatch(QStringLiteral("connect_error"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}});
}

void Socket::onPacket(const Packet& packet)
{
    // Packets still arriving after disconnect() end here.
    if (!active_)
        return;
    switch (packet.type) {
    case PacketType::Connect: {
        connectPending_ = false;
        // A payload that is not an object converts to an empty one, so its sid is Undefined and
        // fails the text check below.
        const QJsonValue sid = packet.data.toObject().value(QLatin1String("sid"));
        if (connected_) {
            Log::Debug(QStringLiteral("socket.io: repeated CONNECT for %1 ignored").arg(nsp_));
            return;
        }
        if (!sid.isString() || sid.toString().isEmpty()) {
            // A server of an older protocol answers without a session id.
            dispatch(QStringLiteral("connect_error"),
                     QJsonArray{QJsonObject{{QStringLiteral("message"), QStringLiteral("CONNECT answer without a session id")}}});
            return;
        }
        sid_ = sid.toString();
        connected_ = true;
        QPointer<Socket> self(this);
        // connected_ is already set, so the queue goes out before "connect" is raised; events that
        // a "connect" listener emits therefore follow the older queued ones.
        flushBuffer();
        if (self)
            dispatch(QStringLiteral("connect"), QJsonArray());
        return;
    }
    case PacketType::Event: {
        if (!connected_) {
            Log::Debug(QStringLiteral("socket.io: event before CONNECT on %1 ignored").arg(nsp_));
            return;
        }
        if (IsReservedEvent(packet.event)) {
            Log::Debug(QStringLiteral("socket.io: pushed event with reserved name \"%1\" ignored").arg(packet.event));
            return;
        }
        dispatch(packet.event, packet.args);
        return;
    }
    case PacketType::Ack: {
        const auto it = acks_.find(packet.id);
        if (it == acks_.end()) {
            Log::Debug(QStringLiteral("socket.io: acknowledgement for unknown id %1 on %2 ignored").arg(packet.id).arg(nsp_));
            return;
        }
        // Taken out of the map and erased before the call: a repeated answer finds nothing, and
        // the callback may emit, disconnect or destroy this socket without touching a live
        // iterator.
        AckCallback callback = std::move(it->second);
        acks_.erase(it);
        if (callback)
            callback(packet.args);
        return;
    }
    case PacketType::Disconnect: {
        // With active_ cleared, a later reconnection does not rejoin the namespace; that takes
        // another connect().
        active_ = false;
        sendBuffer_.clear();
        QPointer<Socket> self(this);
        closeWith(QStringLiteral("io server disconnect"));
        if (self && manager_)
            manager_->onSocketInactive(this);
        return;
    }
    case PacketType::ConnectError: {
        active_ = false;
        connectPending_ = false;
        // Listeners get an object in either case: the text "denied" becomes {"message":"denied"},
        // and a payload that is neither object nor text gives an empty message. Queued events stay
        // in sendBuffer_ for a later connect().
        QJsonObject error = packet.data.isObject()
                                ? packet.data.toObject()
                                : QJsonObject{{QStringLiteral("message"), packet.data.toString()}};
        QPointer<Socket> self(this);
        dispatch(QStringLiteral("connect_error"), QJsonArray{error});
        if (self && manager_)
            manager_->onSocketInactive(this);
        return;
    }
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        return; // refused by the codec
    }
}

void Socket::dispatch(const QString& event, const Json::Args& args)
{
    // A listener may disconnect, or destroy this socket or its Manager.
    QPointer<Socket> self(this);
    // The order of the test matters: manager_ is a member and may be read only once self shows
    // that the socket still exists.
    listeners_.Dispatch(event, args, [&] { return self && manager_; });
}

void Socket::sendConnect()
{
    connectPending_ = true;
    Packet packet;
    packet.type = PacketType::Connect;
    packet.nsp = nsp_;
    manager_->sendPacket(packet);
}

void Socket::sendEvent(const QString& event, const QJsonArray& args, AckCallback ack)
{
    // The callback is filed before the packet leaves, so the answer finds it waiting.
    const qint64 id = takeAckId(std::move(ack));
    manager_->sendPacketUtf8(EncodeEvent(nsp_, id, event, args));
}

void Socket::sendEventText(const QByteArray& rawData, AckCallback ack)
{
    const qint64 id = takeAckId(std::move(ack));
    manager_->sendPacketUtf8(EncodeEventData(nsp_, id, rawData));
}

// Only events with a callback use up an id: emits with, without and with one get 0, -1 and 1.
// After kMaxAckId the count restarts at 0. Closing the namespace does not reset it, so a late
// answer from an earlier session does not hit a newer callback.
qint64 Socket::takeAckId(AckCallback ack)
{
    if (!ack)
        return -1;
    const qint64 id = nextAckId_;
    nextAckId_ = nextAckId_ >= kMaxAckId ? 0 : nextAckId_ + 1;
    acks_[id] = std::move(ack);
    return id;
}

void Socket::flushBuffer()
{
    std::vector<Buffered> buffered;
    // Emptying the member first means an entry cannot be sent twice, and the loop runs over a list
    // that nothing else can change.
    buffered.swap(sendBuffer_);
    for (Buffered& b : buffered) {
        if (!b.rawData.isEmpty())
            sendEventText(b.rawData, std::move(b.ack));
        else
            sendEvent(b.event, b.args, std::move(b.ack));
    }
}

// The fields are reset first, so a "disconnect" listener sees connected() false and an empty id().
// A namespace that never joined closes silently. The dispatch comes last because it may destroy
// the socket.
void Socket::closeWith(const QString& reason)
{
    const bool wasConnected = connected_;
    connected_ = false;
    sid_.clear();
    acks_.clear(); // pending acknowledgements are dropped, never called
    if (wasConnected)
        dispatch(QStringLiteral("disconnect"), QJsonArray{reason});
}

} // namespace sio
