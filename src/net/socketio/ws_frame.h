#pragma once
// The WebSocket wire format as a client speaks it: the opening handshake (the upgrade request and
// the check of the server's answer) and the frames (masked ones written, unmasked ones read).
//
// Only what an Engine.IO session needs and the protocol requires of every client: text and binary
// messages, fragmented or whole, ping (answered by the caller), pong and close; no extensions and
// no subprotocol. Nothing here touches a socket, so every rule is testable on bytes alone.
//
// The reader never trusts its input: a frame the protocol forbids (masked, reserved bits set, an
// unknown opcode, a fragmented or oversized control frame, a continuation out of place, a message
// larger than the limit, a text message that is not UTF-8) comes back as an error with the close
// code the connection is to be failed with, and the reader reads nothing after it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <vector>

namespace sio::ws {

enum class Opcode : quint8 {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

// Close codes used when this side fails a connection.
inline constexpr quint16 kCloseNormal = 1000;
inline constexpr quint16 kCloseProtocolError = 1002;
inline constexpr quint16 kCloseInvalidText = 1007;
inline constexpr quint16 kCloseTooBig = 1009;

// Appends one whole client frame (FIN set) to `out`: the header, the masking key and the payload
// masked with it. The payload is given in up to two parts, written one after the other, so that a
// caller can put a prefix before a text it does not want to copy first.
void AppendClientFrame(QByteArray& out, Opcode opcode, quint32 mask, QByteArrayView payload, QByteArrayView more = {});

// The payload of a close frame: the status code, then the reason (cut to fit a control frame).
QByteArray ClosePayload(quint16 code, QByteArrayView reason = {});

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(QByteArrayView text);

// The upgrade request for `url` (ws or wss; its path and query, and a Host line with the port when
// it is not the scheme's default), offering `key` (the base64 text of 16 random bytes).
QByteArray HandshakeRequest(const QUrl& url, QByteArrayView key);

// The Sec-WebSocket-Accept value a server must answer `key` with.
QByteArray AcceptFor(QByteArrayView key);

struct HandshakeAnswer {
    enum class Status {
        NeedMore, // the header has not ended yet
        Accepted,
        Refused,
    };
    Status status = Status::NeedMore;
    qsizetype headerBytes = 0; // Accepted: the bytes of the header; frames follow them
    QString error;             // Refused: what was wrong
};

// Reads the server's answer to the upgrade request from the start of `bytes`: a 101 status, an
// Upgrade "websocket" and a Connection "upgrade" header, the accept value for `key`, and neither
// an extension nor a subprotocol (none was offered). A header longer than 16 KiB is refused.
HandshakeAnswer ReadHandshakeAnswer(QByteArrayView bytes, QByteArrayView key);

// Reads the frames a server sends, fed in pieces of any size.
class FrameReader {
public:
    struct Message {
        Opcode opcode = Opcode::Text; // Text, Binary, Ping, Pong or Close
        QByteArray payload;           // a whole message: fragments joined
    };
    struct Error {
        quint16 closeCode = kCloseProtocolError;
        QString text;
    };

    explicit FrameReader(qint64 maxMessageBytes = 64 * 1024 * 1024);

    // Room for at least `n` more received bytes at the end of the buffer, to be confirmed by
    // commit() with what was actually written there.
    char* space(qsizetype n);
    void commit(qsizetype n);
    void append(QByteArrayView bytes);

    // The next whole message of what was fed, if there is one: false when more bytes are needed
    // or after an error (failed() then tells which).
    bool next(Message& out);

    bool failed() const { return failed_; }
    const Error& error() const { return error_; }

private:
    bool fail(quint16 code, const QString& text);
    void compact();

    std::vector<char> buf_;
    qsizetype begin_ = 0; // first unread byte
    qsizetype end_ = 0;   // one past the last received byte
    qint64 max_;
    bool inMessage_ = false; // a fragmented message has started
    Opcode messageOpcode_ = Opcode::Text;
    QByteArray fragments_;
    bool failed_ = false;
    Error error_;
};

} // namespace sio::ws
