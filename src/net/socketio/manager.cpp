/*
 * Runs one engine connection for a set of namespace sockets as a small state machine that goes
 * from Closed to Opening to Open and back. Engine callbacks and two single-shot timers move it
 * along; incoming frames are decoded here and handed to the socket of their namespace, and
 * outgoing packets pass to the engine while the state is Open. Three flags steer retries:
 * reconnecting_ covers the wait and the attempt, openIsReconnect_ marks an open made by the retry
 * timer, and skipReconnect_ blocks retries after close(). A listener may close or destroy the
 * Manager during an event, hence the QPointer tests between steps and the state changes made
 * before the event that tells of them.
 */
#include "net/socketio/manager.h"

#include "core/log.h"
#include "net/socketio/engine.h"

#include <QUrlQuery>

namespace sio {
namespace {

// Received packets are logged shortened: enough to debug, bounded for megabyte payloads.
// Shortening happens before masking, and the mask also covers a value cut off at the end.
constexpr qsizetype kLoggedChars = 1000;

QString Shortened(QStringView text)
{
    // A text of exactly 1000 characters is kept whole; one of 1001 becomes its first 1000 followed
    // by "... (1001 chars)".
    if (text.size() <= kLoggedChars)
        return text.toString();
    return text.left(kLoggedChars).toString() + QStringLiteral("... (%1 chars)").arg(text.size());
}

QString PacketLabel(const Packet& p)
{
    switch (p.type) {
    case PacketType::Event: return p.event;
    case PacketType::Ack: return QStringLiteral("ack");
    case PacketType::Connect: return QStringLiteral("connect");
    case PacketType::Disconnect: return QStringLiteral("disconnect");
    case PacketType::ConnectError: return QStringLiteral("connect_error");
    // Reached for the binary types, which DecodePacket() refuses before a label is asked for.
    default: return QStringLiteral("packet");
    }
}

QString NormalisedNsp(const QString& nsp)
{
    if (nsp.isEmpty())
        return QStringLiteral("/");
    // "chat" and "/chat" both give "/chat", so either spelling finds the same entry in sockets_.
    return nsp.startsWith(u'/') ? nsp : QStringLiteral("/") + nsp;
}

} // namespace

// The URL and the backoff are built from the member options_, since the parameter has been moved
// from by then. This relies on options_ being declared before engineUrl_ and backoff_ in the
// class.
Manager::Manager(const QUrl& address, Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), engineUrl_(EngineUrl(address, options_.path, options_.query)), backoff_(options_.reconnectionDelay != 0 ? options_.reconnectionDelay : 1000,
                                                                                                                             options_.reconnectionDelayMax != 0 ? options_.reconnectionDelayMax : 5000,
                                                                                                                             options_.randomizationFactor, options_.random)
{
    // Must be filled in before the timers below are made; openEngine() later passes the same
    // source to each Engine, so all deadlines run on one clock.
    if (!options_.timers)
        options_.timers = std::make_shared<QtTimerSource>();
    connectTimer_ = options_.timers->singleShot(this, [this] { onConnectTimeout(); });
    reconnectTimer_ = options_.timers->singleShot(this, [this] {
        if (skipReconnect_)
            return;
        QPointer<Manager> self(this);
        const QJsonArray attempt{double(backoff_.attempts())};
        emitAll(QStringLiteral("reconnect_attempt"), attempt);
        // A listener that called close() has set skipReconnect_, which ends the attempt here
        // before any engine is made.
        if (!self || skipReconnect_)
            return;
        emitAll(QStringLiteral("reconnecting"), attempt);
        if (!self || skipReconnect_)
            return;
        // Set before the engine opens, because onEngineOpen() and attemptFailed() use it to tell a
        // retry from a first open.
        openIsReconnect_ = true;
        openEngine();
    });
    if (options_.autoConnect)
        open();
}

Manager::~Manager()
{
    skipReconnect_ = true;
    connectTimer_->stop();
    reconnectTimer_->stop();
    // The engine goes before the sockets are detached, so no callback can reach a half-destroyed
    // Manager. The sockets live on until the event loop deletes them, and the cleared manager_
    // keeps them from pointing at freed memory.
    dropEngine();
    for (auto& [nsp, socket] : sockets_) {
        socket->manager_ = nullptr;
        socket->deleteLater(); // may be inside one of its own listeners right now
    }
}

QUrl Manager::EngineUrl(const QUrl& address, const QString& path, const QList<QPair<QString, QString>>& query)
{
    QUrl url = address;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http"))
        url.setScheme(QStringLiteral("ws"));
    else if (scheme == QLatin1String("https"))
        url.setScheme(QStringLiteral("wss"));
    QString enginePath = path;
    // With no path option, an address path that is empty or "/" gives "/socket.io/", while "/game"
    // is kept as it is.
    if (enginePath.isEmpty())
        enginePath = url.path().isEmpty() || url.path() == QLatin1String("/") ? QStringLiteral("/socket.io/") : url.path();
    if (!enginePath.startsWith(u'/'))
        enginePath.prepend(u'/');
    url.setPath(enginePath);
    // Every key and value is percent-encoded in full, so '&', '=', '+' and non-ASCII text
    // arrive as sent, in the order given.
    QByteArray encoded = "EIO=4&transport=websocket";
    // The key "a b" with the value "x&y" is appended as "&a%20b=x%26y".
    for (const auto& [key, value] : query) {
        encoded += '&';
        encoded += QUrl::toPercentEncoding(key);
        encoded += '=';
        encoded += QUrl::toPercentEncoding(value);
    }
    // This replaces any query the address itself carried. Strict mode takes the percent-encoded
    // text as it stands, without trying to repair it.
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

Socket* Manager::socket(const QString& nsp)
{
    const QString name = NormalisedNsp(nsp);
    auto it = sockets_.find(name);
    if (it == sockets_.end()) {
        Socket* s = new Socket(this, name);
        // Entered in the map before connect(), so whatever connect() sets off already finds the
        // socket in walks over sockets_.
        sockets_.emplace(name, s);
        if (options_.autoConnect)
            s->connect();
        return s;
    }
    // With autoConnect on, asking for a known namespace is more than a lookup: an inactive socket
    // is connected again.
    if (options_.autoConnect && !it->second->active())
        it->second->connect();
    return it->second;
}

void Manager::open()
{
    // While a reconnection is scheduled its attempt opens the connection.
    if (state_ != State::Closed || reconnecting_)
        return;
    skipReconnect_ = false;
    openEngine();
}

void Manager::openEngine()
{
    if (state_ != State::Closed)
        return;
    state_ = State::Opening;
    Engine::Callbacks callbacks;
    callbacks.onOpen = [this](const OpenInfo&) { onEngineOpen(); };
    callbacks.onMessage = [this](QByteArray&& text) { onEngineMessage(std::move(text)); };
    callbacks.onPing = [this] { emitEvent(QStringLiteral("ping"), QJsonArray()); };
    callbacks.onError = [this](const QString& message) { onEngineError(message); };
    callbacks.onClose = [this](const QString& reason, const QString&) { onEngineClose(reason); };
    engine_ = new Engine(std::move(callbacks), options_.timers);
    // The timeout is armed and the state set before the engine opens, so a callback raised from
    // inside open() finds both in place. Nothing of this object is touched after that call.
    if (options_.timeout > 0)
        connectTimer_->start(options_.timeout);
    engine_->open(engineUrl_);
}

void Manager::close()
{
    skipReconnect_ = true;
    reconnecting_ = false;
    openIsReconnect_ = false;
    reconnectTimer_->stop();
    connectTimer_->stop();
    // Also true while an attempt is still in progress, so "close" is raised for a connection that
    // had not finished opening.
    const bool wasOpen = state_ != State::Closed;
    dropEngine();
    state_ = State::Closed;
    backoff_.reset();
    QPointer<Manager> self(this);
    if (wasOpen)
        emitEvent(QStringLiteral("close"), QJsonArray{QStringLiteral("io client disconnect")});
    // Runs even when the state was already Closed, so sockets waiting for a scheduled retry are
    // told as well.
    if (self)
        closeSockets(QStringLiteral("io client disconnect"));
}

Manager::ListenerId Manager::on(const QString& event, Listener listener)
{
    return listeners_.Add(event, std::move(listener));
}

bool Manager::off(ListenerId id)
{
    return listeners_.Remove(id);
}

bool Manager::sendPacket(const Packet& packet)
{
    // Nothing is queued here: outside Open, the handshake included, the result is false and the
    // packet is left to the caller.
    return state_ == State::Open && engine_ && engine_->send(EncodePacket(packet));
}

bool Manager::sendPacketUtf8(QByteArrayView packet)
{
    return state_ == State::Open && engine_ && engine_->sendUtf8(packet);
}

void Manager::onSocketInactive(Socket*)
{
    // The connection is shared, so one socket leaving its namespace ends it only when no other
    // socket is active.
    for (const auto& [nsp, socket] : sockets_) {
        if (socket->active())
            return;
    }
    // No namespace wants the connection any more.
    close();
}

void Manager::onEngineOpen()
{
    connectTimer_->stop();
    // Set before the event so that listeners and sockets can send at once; sendPacket() refuses in
    // any other state.
    state_ = State::Open;
    QPointer<Manager> self(this);
    emitEvent(QStringLiteral("open"), QJsonArray());
    if (!self || state_ != State::Open)
        return;
    if (!forEachSocket([](Socket* s) { s->onManagerOpen(); }))
        return;
    // The state is tested again because a socket told of the open may have closed the connection.
    if (openIsReconnect_ && state_ == State::Open) {
        openIsReconnect_ = false;
        // Read before the reset so that "reconnect" can still report the count. reconnecting_ is
        // cleared first too, so listeners see the series as over.
        const double attempts = double(backoff_.attempts());
        reconnecting_ = false;
        backoff_.reset();
        emitAll(QStringLiteral("reconnect"), QJsonArray{attempts});
    }
}

void Manager::onEngineMessage(QByteArray&& text)
{
    // The frame's own bytes: the arguments are read from them in place, by the records' decoder
    // or, when a listener asks, by Qt's parser. The log keeps the text as it arrived (decoding
    // writes into the bytes), so it shares them only while it is on.
    const bool logging = Log::Enabled();
    const QByteArray arrived = logging ? text : QByteArray();
    const PacketDecoded decoded = DecodeIncoming(std::move(text));
    // A malformed packet is dropped and the connection stays up.
    if (!decoded.ok) {
        if (logging)
            Log::Debug(QStringLiteral("socket.io: ignored packet (%1): %2")
                           .arg(decoded.error, Log::MaskSecrets(Shortened(QString::fromUtf8(arrived)))));
        return;
    }
    const Packet& packet = decoded.packet;
    if (options_.logPackets && logging)
        Log::Received(PacketLabel(packet), Shortened(QString::fromUtf8(arrived)));
    const auto it = sockets_.find(packet.nsp);
    if (it == sockets_.end()) {
        // The namespace is server text like any payload: shortened and masked as well.
        Log::Debug(QStringLiteral("socket.io: packet for unknown namespace %1 ignored").arg(Log::MaskSecrets(packet.nsp.left(200))));
        return;
    }
    // The packet lives in the local result, not in this object, so it outlasts a listener that
    // destroys the Manager; no member is used after this call.
    it->second->onPacket(packet);
}

void Manager::onEngineError(const QString& message)
{
    attemptFailed(message);
}

void Manager::onConnectTimeout()
{
    // A timeout that comes due after the attempt has been settled changes nothing.
    if (state_ == State::Opening)
        attemptFailed(QStringLiteral("timeout"));
}

void Manager::attemptFailed(const QString& message)
{
    connectTimer_->stop();
    dropEngine();
    state_ = State::Closed;
    Log::Debug(QStringLiteral("socket.io: connection attempt failed: ") + message);
    QPointer<Manager> self(this);
    emitEvent(QStringLiteral("error"), QJsonArray{message});
    if (!self)
        return;
    if (!forEachSocket([&](Socket* s) { s->onManagerError(message); }))
        return;
    if (openIsReconnect_) {
        openIsReconnect_ = false;
        // scheduleReconnect() returns at once while this is set, so a failed retry must clear it
        // to get the next one.
        reconnecting_ = false;
        scheduleReconnect();
        emitAll(QStringLiteral("reconnect_error"), QJsonArray{message});
    } else {
        maybeReconnectOnOpen();
    }
}

void Manager::onEngineClose(const QString& reason)
{
    dropEngine();
    // A lost connection starts a new series, with the attempt count and the delay from the
    // beginning.
    backoff_.reset();
    state_ = State::Closed;
    Log::Debug(QStringLiteral("socket.io: connection closed: ") + reason);
    QPointer<Manager> self(this);
    emitEvent(QStringLiteral("close"), QJsonArray{reason});
    if (!self)
        return;
    closeSockets(reason);
    if (!self)
        return;
    // Decided after the listeners have run, so a close() made by one of them prevents the retry.
    if (options_.reconnection && !skipReconnect_)
        scheduleReconnect();
}

void Manager::maybeReconnectOnOpen()
{
    // A count of 0 means no series is under way, so this starts one after a failed first open.
    if (!reconnecting_ && options_.reconnection && backoff_.attempts() == 0)
        scheduleReconnect();
}

void Manager::scheduleReconnect()
{
    if (reconnecting_ || skipReconnect_)
        return;
    // With a limit of 0 the first call gives up straight away, as 0 >= 0, and no retry is made.
    // The reset lets a later open() that fails start a series of its own, since
    // maybeReconnectOnOpen() wants a count of 0.
    if (options_.reconnectionAttempts >= 0 && backoff_.attempts() >= quint64(options_.reconnectionAttempts)) {
        backoff_.reset();
        reconnecting_ = false;
        Log::Debug(QStringLiteral("socket.io: reconnection attempts used up"));
        emitAll(QStringLiteral("reconnect_failed"), QJsonArray());
        return;
    }
    const qint64 delay = backoff_.duration();
    // Stays set through the wait and the attempt that follows, which makes open() do nothing
    // meanwhile instead of starting a second connection.
    reconnecting_ = true;
    reconnectTimer_->start(delay);
}

void Manager::dropEngine()
{
    if (!engine_)
        return;
    engine_->close();       // reports nothing after this
    engine_->deleteLater(); // may be inside one of its own callbacks right now
    engine_ = nullptr;
}

void Manager::emitEvent(const QString& event, const Json::Args& args)
{
    QPointer<Manager> self(this); // a listener may destroy this Manager
    listeners_.Dispatch(event, args, [&] { return bool(self); });
}

void Manager::emitAll(const QString& event, const Json::Args& args)
{
    QPointer<Manager> self(this);
    // The Manager's own listeners hear the event before those of the sockets.
    emitEvent(event, args);
    if (self)
        forEachSocket([&](Socket* s) { s->dispatch(event, args); });
}

void Manager::closeSockets(const QString& reason)
{
    forEachSocket([&](Socket* s) { s->onManagerClose(reason); });
}

template <typename Fn> bool Manager::forEachSocket(Fn fn)
{
    // The walk goes over a copy because fn may run listeners that add or destroy sockets.
    // Destroyed ones read as null and are skipped, and one added meanwhile is not visited. A false
    // result means this Manager is gone, so the caller must return without touching a member.
    std::vector<QPointer<Socket>> sockets;
    sockets.reserve(sockets_.size());
    for (const auto& [nsp, socket] : sockets_)
        sockets.emplace_back(socket);
    QPointer<Manager> self(this);
    for (const QPointer<Socket>& s : sockets) {
        if (s && s->manager_ == this)
            fn(s.data());
        if (!self)
            return false;
    }
    return true;
}

} // namespace sio
