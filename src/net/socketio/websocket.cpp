#include "net/socketio/websocket.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <array>

namespace sio {
namespace {

// Queued frames are written once they reach this size, without waiting for the turn to end.
constexpr qsizetype kFlushBytes = 64 * 1024;
// Bytes asked of the socket per read.
constexpr qsizetype kReadChunk = 64 * 1024;

quint32 SeedWord()
{
    return QRandomGenerator::system()->generate();
}

} // namespace

WebSocket::WebSocket(QObject* parent)
    : QObject(parent)
{
    // The masking keys: a generator of this connection, seeded in full from the system's source.
    std::array<quint32, 8> seed{};
    for (quint32& word : seed)
        word = SeedWord();
    masks_ = QRandomGenerator(seed.data(), qsizetype(seed.size()));
    flushTimer_.setSingleShot(true);
    QObject::connect(&flushTimer_, &QTimer::timeout, this, &WebSocket::flush);
}

WebSocket::~WebSocket()
{
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void WebSocket::open(const QUrl& url)
{
    if (state_ != QAbstractSocket::UnconnectedState || socket_)
        return;
    state_ = QAbstractSocket::ConnectingState;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("wss");
    // The handshake key: 16 random bytes, in base64.
    std::array<quint32, 4> keyWords{};
    QRandomGenerator::system()->fillRange(keyWords.data(), qsizetype(keyWords.size()));
    key_ = QByteArray(reinterpret_cast<const char*>(keyWords.data()), qsizetype(sizeof keyWords)).toBase64();
    const QByteArray request = ws::HandshakeRequest(url, key_);
    if ((!secure && scheme != QLatin1String("ws")) || request.isEmpty()) {
        // Reported from the event loop, as every other outcome of open() is.
        QTimer::singleShot(0, this, [this] { gone(QAbstractSocket::HostNotFoundError, QStringLiteral("invalid WebSocket address")); });
        return;
    }
    if (secure && !QSslSocket::supportsSsl()) {
        QTimer::singleShot(0, this, [this] { gone(QAbstractSocket::SslInternalError, QStringLiteral("TLS is not available")); });
        return;
    }
    out_ = request; // written once the transport is up
    // Whether a message handler lets the event loop run (see onReadyRead).
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, this, &WebSocket::onLoopTurn);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WebSocket::onLoopTurn);
    }
    if (secure) {
        auto* ssl = new QSslSocket(this);
        socket_ = ssl;
        QObject::connect(ssl, &QSslSocket::encrypted, this, &WebSocket::onTransportReady);
        // Certificate errors are never ignored: the socket aborts the handshake after this signal.
        QObject::connect(ssl, &QSslSocket::sslErrors, this, &WebSocket::sslErrors);
    } else {
        socket_ = new QTcpSocket(this);
        QObject::connect(socket_, &QAbstractSocket::connected, this, &WebSocket::onTransportReady);
    }
    QObject::connect(socket_, &QIODevice::readyRead, this, &WebSocket::onReadyRead);
    QObject::connect(socket_, &QAbstractSocket::errorOccurred, this, &WebSocket::onSocketError);
    QObject::connect(socket_, &QAbstractSocket::disconnected, this, &WebSocket::onSocketDisconnected);
    const QString host = url.host();
    if (secure) {
        static_cast<QSslSocket*>(socket_)->connectToHostEncrypted(host, quint16(url.port(443)));
    } else {
        // Unbuffered: a write goes to the kernel at once, with no write notification in between.
        socket_->connectToHost(host, quint16(url.port(80)), QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
}

void WebSocket::onTransportReady()
{
    // Small frames go out at once: without TCP_NODELAY a message waits for the acknowledgement
    // of the previous segment (tens of milliseconds per round trip).
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    flush(); // the upgrade request
}

bool WebSocket::sendText(QByteArrayView text, QByteArrayView more)
{
    if (state_ != QAbstractSocket::ConnectedState || closeSent_)
        return false;
    queueFrame(ws::Opcode::Text, text, more);
    return true;
}

void WebSocket::queueFrame(ws::Opcode opcode, QByteArrayView payload, QByteArrayView more)
{
    ws::AppendClientFrame(out_, opcode, masks_.generate(), payload, more);
    if (out_.size() >= kFlushBytes)
        flush();
    else
        scheduleFlush();
}

void WebSocket::scheduleFlush()
{
    // While received messages are handed over, the batch's end writes what they answered, and a
    // handler that runs the event loop itself has it written at that loop's next turn
    // (onLoopTurn): no timer is armed for an answer, the common case of a round trip.
    if (handling_ > 0)
        return;
    if (!flushTimer_.isActive())
        flushTimer_.start(0);
}

void WebSocket::flush()
{
    if (flushTimer_.isActive())
        flushTimer_.stop();
    if (out_.isEmpty() || !socket_ || state_ == QAbstractSocket::UnconnectedState)
        return;
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return; // the request waits for the connection; the rest cannot be queued before it
    if (socket_->write(out_.constData(), out_.size()) < 0) {
        // The connection broke under the write: reported from the event loop, never from inside
        // a caller's send.
        const QAbstractSocket::SocketError error = socket_->error();
        const QString text = socket_->errorString();
        QTimer::singleShot(0, this, [this, error, text] { gone(error, text); });
    }
    out_.resize(0); // keeps its capacity for the next frames
}

void WebSocket::onReadyRead()
{
    if (!socket_ || done_)
        return;
    QPointer<WebSocket> self(this);
    for (;;) {
        // Everything the socket holds now; a read that fills the whole chunk may have left more.
        bool ended = false;
        QAbstractSocket::SocketError endError = QAbstractSocket::RemoteHostClosedError;
        QString endText;
        for (;;) {
            qint64 got = 0;
            if (state_ == QAbstractSocket::ConnectingState) {
                const qsizetype had = handshake_.size();
                handshake_.resize(had + kReadChunk);
                got = socket_->read(handshake_.data() + had, kReadChunk);
                handshake_.resize(had + qsizetype(std::max<qint64>(got, 0)));
            } else {
                got = socket_->read(reader_.space(kReadChunk), kReadChunk);
                if (got > 0)
                    reader_.commit(qsizetype(got));
            }
            if (got < 0 && socket_->state() != QAbstractSocket::ConnectedState) {
                // An unbuffered socket reports the end of the connection here, and nowhere else.
                ended = true;
                endError = socket_->error();
                endText = socket_->errorString();
            }
            if (got < kReadChunk)
                break;
        }

        if (state_ == QAbstractSocket::ConnectingState && !handshake_.isEmpty()) {
            const ws::HandshakeAnswer answer = ws::ReadHandshakeAnswer(handshake_, key_);
            if (answer.status == ws::HandshakeAnswer::Status::Refused) {
                gone(QAbstractSocket::ConnectionRefusedError, answer.error);
                return;
            }
            if (answer.status == ws::HandshakeAnswer::Status::Accepted) {
                // Frames may follow the header in the same bytes.
                reader_.append(QByteArrayView(handshake_).sliced(answer.headerBytes));
                handshake_ = QByteArray();
                state_ = QAbstractSocket::ConnectedState;
                emit connected();
                if (!self || state_ != QAbstractSocket::ConnectedState)
                    return;
            }
        }
        bool again = false;
        if (state_ == QAbstractSocket::ConnectedState || state_ == QAbstractSocket::ClosingState) {
            loopTurned_ = false;
            deliver();
            if (!self)
                return;
            // A handler that ran the event loop (a loop of its own, processEvents) may have let
            // data arrive whose notification the socket swallowed (it does not signal readyRead
            // from inside its own readyRead): read again now, or those bytes would wait unread.
            again = loopTurned_ && !ended && !done_;
        }
        if (ended) {
            gone(endError, endText);
            return;
        }
        if (!again)
            return;
    }
}

void WebSocket::onLoopTurn()
{
    if (handling_ == 0)
        return;
    loopTurned_ = true;
    // A handler runs the event loop: what it sent goes out before the loop waits.
    if (!out_.isEmpty())
        flush();
}

void WebSocket::deliver()
{
    QPointer<WebSocket> self(this);
    ++handling_;
    ws::FrameReader::Message message;
    while ((state_ == QAbstractSocket::ConnectedState || state_ == QAbstractSocket::ClosingState) && reader_.next(message)) {
        handleMessage(message);
        if (!self)
            return;
    }
    --handling_;
    if (reader_.failed() && !done_) {
        failConnection(reader_.error().closeCode, reader_.error().text);
        return;
    }
    flush(); // what the handlers answered, in one write
}

void WebSocket::handleMessage(ws::FrameReader::Message& message)
{
    switch (message.opcode) {
    case ws::Opcode::Text:
        if (state_ == QAbstractSocket::ConnectedState && onText_)
            onText_(std::move(message.payload));
        break;
    case ws::Opcode::Binary:
        if (state_ == QAbstractSocket::ConnectedState)
            emit binaryMessageReceived(message.payload);
        break;
    case ws::Opcode::Ping:
        if (!closeSent_)
            queueFrame(ws::Opcode::Pong, message.payload);
        break;
    case ws::Opcode::Close:
        // The server ends the session: its status code goes back in our close frame (when ours
        // was not sent already), then the TCP connection is closed.
        if (!closeSent_) {
            closeSent_ = true;
            queueFrame(ws::Opcode::Close, QByteArrayView(message.payload).first(std::min<qsizetype>(2, message.payload.size())));
        }
        state_ = QAbstractSocket::ClosingState;
        flush();
        if (socket_)
            socket_->disconnectFromHost(); // disconnected() once the frame has gone
        break;
    case ws::Opcode::Pong:
    case ws::Opcode::Continuation:
        break;
    }
}

void WebSocket::close()
{
    if (state_ == QAbstractSocket::ConnectedState) {
        closeSent_ = true;
        queueFrame(ws::Opcode::Close, ws::ClosePayload(ws::kCloseNormal));
        state_ = QAbstractSocket::ClosingState;
        flush();
        return;
    }
    if (state_ != QAbstractSocket::ClosingState)
        abort();
}

void WebSocket::abort()
{
    gone(QAbstractSocket::UnknownSocketError, QString(), true);
}

void WebSocket::failConnection(quint16 closeCode, const QString& reason)
{
    if (!closeSent_ && (state_ == QAbstractSocket::ConnectedState || state_ == QAbstractSocket::ClosingState)) {
        closeSent_ = true;
        queueFrame(ws::Opcode::Close, ws::ClosePayload(closeCode));
        flush();
    }
    gone(QAbstractSocket::UnknownSocketError, reason);
}

void WebSocket::onSocketError(QAbstractSocket::SocketError error)
{
    gone(error, socket_ ? socket_->errorString() : QString());
}

void WebSocket::onSocketDisconnected()
{
    gone(QAbstractSocket::RemoteHostClosedError, QString());
}

void WebSocket::gone(QAbstractSocket::SocketError error, QString text, bool quiet)
{
    if (done_)
        return;
    done_ = true;
    const QAbstractSocket::SocketState was = state_;
    state_ = QAbstractSocket::UnconnectedState;
    if (flushTimer_.isActive())
        flushTimer_.stop();
    out_.clear();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    if (quiet) {
        if (was == QAbstractSocket::ConnectedState || was == QAbstractSocket::ClosingState)
            emit disconnected();
        return;
    }
    if (was == QAbstractSocket::ConnectingState && text.isEmpty())
        text = QStringLiteral("connection closed during the WebSocket handshake");
    QPointer<WebSocket> self(this);
    if (!text.isEmpty()) {
        error_ = error;
        errorString_ = text;
        emit errorOccurred(error);
        if (!self)
            return;
    }
    if (was == QAbstractSocket::ConnectedState || was == QAbstractSocket::ClosingState)
        emit disconnected();
}

} // namespace sio
