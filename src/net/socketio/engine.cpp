#include "net/socketio/engine.h"

#include "core/log.h"

#include "net/socketio/websocket.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QSslError>

namespace sio {

namespace {

// The grace period of a close handshake, after which the socket is aborted.
constexpr qint64 kCloseGraceMs = 1000;

} // namespace

Engine::Engine(Callbacks callbacks, std::shared_ptr<TimerSource> timers, QObject* parent)
    : QObject(parent), callbacks_(std::move(callbacks)), timers_(timers ? std::move(timers) : std::make_shared<QtTimerSource>())
{
    pingTimer_ = timers_->singleShot(this, [this] { finish(QStringLiteral("ping timeout"), QString()); });
}

Engine::~Engine()
{
    close();
}

void Engine::open(const QUrl& url)
{
    if (state_ != State::Idle)
        return;
    state_ = State::Opening;
    ws_ = std::make_unique<WebSocket>();
    WebSocket* ws = ws_.get();
    ws->setMessageHandler([this](QByteArray&& frame) { onTextFrame(std::move(frame)); });
    QObject::connect(ws, &WebSocket::binaryMessageReceived, this, &Engine::onBinaryFrame);
    QObject::connect(ws, &WebSocket::errorOccurred, this, &Engine::onSocketError);
    QObject::connect(ws, &WebSocket::disconnected, this, &Engine::onSocketDisconnected);
    // Certificate errors are never ignored: the socket aborts the TLS handshake after this
    // signal.
    QObject::connect(ws, &WebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& e : errors)
            texts << e.errorString();
        fail(QStringLiteral("TLS certificate rejected: ") + texts.join(QStringLiteral("; ")));
    });
    ws->open(url);
}

void Engine::close()
{
    pingTimer_->stop();
    if (state_ == State::Closed)
        return;
    state_ = State::Closed;
    if (ws_) {
        WebSocket* ws = ws_.release();
        ws->setMessageHandler({});
        ws->disconnect(this);
        // The socket outlives the engine for its close handshake; the application object owns
        // it meanwhile, so that one still waiting when the event loop has ended (the process
        // exiting) is deleted with the application instead of being left behind.
        ws->setParent(QCoreApplication::instance());
        if (ws->state() == QAbstractSocket::ConnectedState) {
            // A WebSocket close handshake, so the server sees a clean close; the socket goes
            // when the server has answered, or after the grace period at the latest. The grace
            // timer is held by a connection to the socket's own destruction, so it is cancelled
            // whichever way the socket goes.
            QObject::connect(ws, &WebSocket::disconnected, ws, &QObject::deleteLater);
            std::shared_ptr<Timer> grace = timers_->singleShot(ws, [ws] {
                ws->abort();
                ws->deleteLater();
            });
            grace->start(kCloseGraceMs);
            QObject::connect(ws, &QObject::destroyed, [grace] { grace->stop(); });
            ws->close();
        } else {
            ws->abort();
            ws->deleteLater();
        }
    }
}

bool Engine::send(const QString& packetText)
{
    if (state_ != State::Open || !ws_)
        return false;
    return ws_->sendText("4", packetText.toUtf8());
}

bool Engine::sendUtf8(QByteArrayView packet)
{
    if (state_ != State::Open || !ws_)
        return false;
    return ws_->sendText("4", packet);
}

void Engine::onTextFrame(QByteArray&& frame)
{
    if (state_ != State::Opening && state_ != State::Open)
        return;
    // Message frames, nearly all of the traffic, are handed on without a copy (dropping the
    // first byte of a byte array moves its start).
    if (state_ == State::Open && !frame.isEmpty() && frame[0] == '4') {
        frame.remove(0, 1);
        if (callbacks_.onMessage)
            callbacks_.onMessage(std::move(frame));
        return;
    }
    const EngineDecoded decoded = DecodeEngine(QString::fromUtf8(frame));
    if (!decoded.ok) {
        Log::Debug(QStringLiteral("socket.io: ignored frame (%1)").arg(decoded.error));
        return;
    }
    const EnginePacket& packet = decoded.packet;
    if (state_ == State::Opening) {
        if (packet.type != EngineType::Open) {
            fail(QStringLiteral("handshake expected, got frame type %1").arg(int(packet.type)));
            return;
        }
        const OpenDecoded open = DecodeOpen(packet.data);
        if (!open.ok) {
            fail(QStringLiteral("bad handshake: ") + open.error);
            return;
        }
        info_ = open.info;
        state_ = State::Open;
        resetPingTimer();
        if (callbacks_.onOpen)
            callbacks_.onOpen(info_);
        return;
    }
    switch (packet.type) {
    case EngineType::Ping:
        resetPingTimer();
        ws_->sendText(EncodeEngine(EngineType::Pong, packet.data).toUtf8());
        if (callbacks_.onPing)
            callbacks_.onPing();
        break;
    case EngineType::Message:
        if (callbacks_.onMessage)
            callbacks_.onMessage(packet.data.toUtf8());
        break;
    case EngineType::Close:
        finish(QStringLiteral("transport close"), QStringLiteral("closed by the server"));
        break;
    case EngineType::Open:
        Log::Debug(QStringLiteral("socket.io: ignored a second handshake frame"));
        break;
    case EngineType::Pong:
    case EngineType::Upgrade:
    case EngineType::Noop:
        break;
    }
}

void Engine::onBinaryFrame(const QByteArray& frame)
{
    Log::Debug(QStringLiteral("socket.io: ignored binary frame of %1 bytes").arg(frame.size()));
}

void Engine::onSocketError(QAbstractSocket::SocketError error)
{
    const QString message = ws_ ? ws_->errorString() : QString();
    if (state_ == State::Opening)
        fail(message);
    else if (state_ == State::Open && error == QAbstractSocket::RemoteHostClosedError)
        finish(QStringLiteral("transport close"), message); // the peer ended the connection
    else if (state_ == State::Open)
        finish(QStringLiteral("transport error"), message);
}

void Engine::onSocketDisconnected()
{
    if (state_ == State::Opening)
        fail(ws_ ? ws_->errorString() : QStringLiteral("connection closed during the handshake"));
    else if (state_ == State::Open)
        finish(QStringLiteral("transport close"), QString());
}

void Engine::resetPingTimer()
{
    // pingInterval and pingTimeout are bounded by DecodeOpen, so their sum fits an int.
    pingTimer_->start(qint64(info_.pingInterval) + info_.pingTimeout);
}

void Engine::fail(const QString& message)
{
    if (state_ == State::Closed)
        return;
    close();
    if (callbacks_.onError)
        callbacks_.onError(message.isEmpty() ? QStringLiteral("connection failed") : message);
}

void Engine::finish(const QString& reason, const QString& detail)
{
    if (state_ == State::Closed)
        return;
    close();
    if (callbacks_.onClose)
        callbacks_.onClose(reason, detail);
}

} // namespace sio
