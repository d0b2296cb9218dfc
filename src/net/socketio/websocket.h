#pragma once
// The client end of one WebSocket connection (ws:// over TCP, wss:// over TLS with the server's
// certificate verified), made for an Engine.IO session: text messages handed over as the UTF-8
// bytes that arrived, and frames written with as few system calls as the traffic allows.
//
// Writing: each message becomes one masked frame appended to an output buffer. The buffer goes to
// the socket in one write at the end of the event-loop turn that filled it (a zero-time timer),
// at once when it holds 64 KiB, and, for messages sent while received ones are handed over (an
// answer to what just arrived), when the received batch has been handled, or at the next turn of
// an event loop a handler runs, without a timer. Frames therefore leave whole and in the order
// sent. A plain TCP connection writes straight to the kernel (an unbuffered
// socket); what the kernel cannot take yet waits in the socket's buffer.
//
// Reading: everything the kernel holds is read at each notification and every whole message in it
// is handed over before returning to the event loop. Pings are answered with a pong, a close frame
// with a close frame; a frame the protocol forbids fails the connection (errorOccurred, then
// disconnected).
//
// Signals and the message handler run on the owner's thread, from the event loop. The handler may
// close or abort the connection, or make the owner drop this object (with deleteLater): nothing
// more is handed over after that.
#include "net/socketio/ws_frame.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace sio {

class WebSocket : public QObject {
    Q_OBJECT
public:
    using MessageHandler = std::function<void(QByteArray&& utf8)>;

    explicit WebSocket(QObject* parent = nullptr);
    ~WebSocket() override;

    // Connects to a ws:// or wss:// address and makes the opening handshake; connected() once
    // the server has accepted it, errorOccurred() when it could not.
    void open(const QUrl& url);
    // Queues one text message: `text` then `more`, UTF-8. False (nothing queued) unless connected.
    bool sendText(QByteArrayView text, QByteArrayView more = {});
    // The close handshake: a close frame is sent; disconnected() follows once the server has
    // answered it or ended the connection. Before the handshake is done, the same as abort().
    void close();
    // Drops the connection at once; disconnected() follows when it had been connected.
    void abort();

    // Called with each text message (set before open(); empty: messages are dropped).
    void setMessageHandler(MessageHandler handler) { onText_ = std::move(handler); }

    // Unconnected, Connecting (TCP, TLS or the handshake), Connected, Closing (close frame sent).
    QAbstractSocket::SocketState state() const { return state_; }
    QString errorString() const { return errorString_; }
    QAbstractSocket::SocketError error() const { return error_; }

signals:
    void connected();
    void disconnected();
    void errorOccurred(QAbstractSocket::SocketError error);
    // The server's certificate was refused: the connection is aborted after this signal.
    void sslErrors(const QList<QSslError>& errors);
    void binaryMessageReceived(const QByteArray& message);

private:
    void onTransportReady();
    void onReadyRead();
    void onLoopTurn();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketDisconnected();
    void deliver();
    void handleMessage(ws::FrameReader::Message& message);
    void queueFrame(ws::Opcode opcode, QByteArrayView payload, QByteArrayView more = {});
    void scheduleFlush();
    void flush();
    void failConnection(quint16 closeCode, const QString& reason);
    // The end of the connection, reported once: errorOccurred() with `text` (unless `quiet`),
    // then disconnected() when the handshake had been made.
    void gone(QAbstractSocket::SocketError error, QString text, bool quiet = false);

    QAbstractSocket* socket_ = nullptr;
    QAbstractSocket::SocketState state_ = QAbstractSocket::UnconnectedState;
    QAbstractSocket::SocketError error_ = QAbstractSocket::UnknownSocketError;
    QString errorString_;
    QByteArray key_;
    QByteArray handshake_; // the answer's bytes until its header has ended
    ws::FrameReader reader_;
    QByteArray out_;
    QTimer flushTimer_;
    int handling_ = 0;        // received messages are being handed over (nested: more than 1)
    bool done_ = false;       // the end was reported
    bool loopTurned_ = false; // the event loop ran while received messages were handed over
    bool closeSent_ = false;  // our close frame is queued or sent
    QRandomGenerator masks_;
    MessageHandler onText_;
};

} // namespace sio
