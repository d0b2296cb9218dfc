/*
 * Builds the client's half of a WebSocket connection as bytes (the HTTP upgrade request and masked
 * frames) and checks and parses what the server sends back. It touches no socket: WebSocket writes
 * what is built here and passes what it reads first to ReadHandshakeAnswer, then to FrameReader.
 * The reader keeps unread bytes in buf_ between begin_ and end_: space() and commit() add at the
 * back, next() takes whole frames from the front and leaves a partial one for later. Pieces of a
 * fragmented message gather in fragments_ until its final frame. A protocol error sets failed_,
 * after which next() hands over nothing more.
 */
#include "net/socketio/ws_frame.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace sio::ws {
namespace {

// The fixed text a server appends to the key before hashing it into its accept value.
constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// The longest handshake answer header taken.
constexpr qsizetype kMostHeaderBytes = 16 * 1024;

// Copies `n` bytes masked with the key, starting at byte `phase` of the key: 8 bytes a step,
// then the rest one by one.
void MaskCopy(char* dst, const char* src, qsizetype n, const unsigned char key[4], qsizetype phase)
{
    // The key laid out from `phase` on, twice over, so one 8-byte XOR covers two rounds of it.
    // Phase 5 gives key bytes 1, 2, 3, 0, 1, 2, 3, 0.
    unsigned char rotated[8];
    for (int i = 0; i < 8; ++i)
        rotated[i] = key[(phase + i) & 3];
    quint64 wide = 0;
    std::memcpy(&wide, rotated, 8);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        // memcpy allows any alignment. Key and data are loaded the same way, so the machine's byte
        // order does not matter.
        quint64 word = 0;
        std::memcpy(&word, src + i, 8);
        word ^= wide;
        std::memcpy(dst + i, &word, 8);
    }
    // `i` is a multiple of 8 here, so the rest starts again at rotated[0].
    for (; i < n; ++i)
        dst[i] = char(uchar(src[i]) ^ rotated[i & 7]);
}

bool IsContinuation(uchar c) { return (c & 0xC0) == 0x80; }

bool SafeInRequest(QByteArrayView text)
{
    // A space would split the request line and CR LF would start a new header. Without the uchar
    // cast, bytes from 0x80 up could compare as negative and be refused. Empty text passes, so the
    // host is tested for that separately.
    return std::none_of(text.begin(), text.end(), [](char c) { return uchar(c) <= 0x20 || uchar(c) == 0x7F; });
}

} // namespace

// Appends one unfragmented frame behind whatever `out` holds. Neither view may point into `out`:
// the resize can move its bytes.
void AppendClientFrame(QByteArray& out, Opcode opcode, quint32 mask, QByteArrayView payload, QByteArrayView more)
{
    const qsizetype length = payload.size() + more.size();
    // Two fixed bytes, the extended length, four key bytes: 6 in all for 125 payload bytes, 8 for
    // 126, 14 for 65536.
    const qsizetype header = 2 + (length < 126 ? 0 : length <= 0xFFFF ? 2
                                                                      : 8)
                             + 4;
    const qsizetype at = out.size();
    out.resize(at + header + length);
    auto* p = reinterpret_cast<unsigned char*>(out.data() + at);
    *p++ = uchar(0x80 | uchar(opcode));
    // The top bit marks the frame as masked; the other seven hold the length, or 126 or 127 when
    // it follows in 2 or 8 bytes, highest first. 300 is written as FE 01 2C.
    if (length < 126) {
        *p++ = uchar(0x80 | length);
    } else if (length <= 0xFFFF) {
        *p++ = 0x80 | 126;
        *p++ = uchar(length >> 8);
        *p++ = uchar(length);
    } else {
        *p++ = 0x80 | 127;
        for (int shift = 56; shift >= 0; shift -= 8)
            *p++ = uchar(quint64(length) >> shift);
    }
    const unsigned char key[4] = {uchar(mask >> 24), uchar(mask >> 16), uchar(mask >> 8), uchar(mask)};
    std::memcpy(p, key, 4);
    p += 4;
    MaskCopy(reinterpret_cast<char*>(p), payload.data(), payload.size(), key, 0);
    // The mask runs on across the seam as if both parts were one: after a 5-byte `payload`, `more`
    // starts with key[1].
    MaskCopy(reinterpret_cast<char*>(p) + payload.size(), more.data(), more.size(), key, payload.size());
}

// The code goes highest byte first: 1000 becomes 03 E8. The reason stops at 123 bytes because a
// control frame carries at most 125.
QByteArray ClosePayload(quint16 code, QByteArrayView reason)
{
    QByteArray payload;
    payload += char(code >> 8);
    payload += char(code & 0xFF);
    payload += reason.first(std::min<qsizetype>(reason.size(), 123));
    return payload;
}

bool IsValidUtf8(QByteArrayView text)
{
    const auto* s = reinterpret_cast<const uchar*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 word = 0;
            std::memcpy(&word, s + i, 8);
            // No top bit set means eight ASCII bytes, skipped in one step. Otherwise one character
            // is checked below and the word test is tried again after it.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The first byte fixes how many follow and the range of the second; later ones may be any
        // continuation byte. E0 80 80 fails because 80 is below A0, ED A0 80 because A0 is above
        // 9F.
        qsizetype extra = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong below U+0800
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90; // overlong below U+10000
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false; // a continuation byte first, an overlong two-byte form, or 0xF5..0xFF
        }
        if (i + extra >= n)
            return false; // cut off at the end
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (qsizetype k = 2; k <= extra; ++k) {
            if (!IsContinuation(s[i + k]))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// Returns an empty array when no valid request can be made, which open() reports as an invalid
// address. Any scheme but wss counts as plain here; open() checks the scheme itself.
QByteArray HandshakeRequest(const QUrl& url, QByteArrayView key)
{
    const bool secure = url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // A colon in the host means an IPv6 address; the brackets keep its colons apart from the one
    // before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port();
    // port() is -1 when the address names none. A default port is left out: wss with 443 adds
    // nothing, wss with 8443 adds ":8443".
    if (port != -1 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);
    // The address is written into the request line and a header: nothing in it may end either.
    if (host.isEmpty() || !SafeInRequest(target) || !SafeInRequest(host) || !SafeInRequest(key))
        return {};
    QByteArray request;
    request.reserve(200 + target.size());
    request += "GET " + target + " HTTP/1.1\r\n";
    request += "Host: " + host + "\r\n";
    request += "Upgrade: websocket\r\n";
    request += "Connection: Upgrade\r\n";
    request += "Sec-WebSocket-Key: ";
    request += key;
    request += "\r\n";
    request += "Sec-WebSocket-Version: 13\r\n";
    request += "\r\n";
    return request;
}

// Hashes the key as the base64 text that was sent, not decoded, and encodes the raw 20-byte
// digest, which gives 28 characters.
QByteArray AcceptFor(QByteArrayView key)
{
    QByteArray text = key.toByteArray();
    text += kAcceptGuid;
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64();
}

// Keeps no state between calls: the caller passes all bytes received so far each time, and the
// header is searched from its start.
HandshakeAnswer ReadHandshakeAnswer(QByteArrayView bytes, QByteArrayView key)
{
    HandshakeAnswer answer;
    // The limit applies to the header alone. Frames read along with it may take `bytes` past 16
    // KiB without a refusal, as long as the blank line lies within the limit.
    const qsizetype end = bytes.first(std::min(bytes.size(), kMostHeaderBytes)).indexOf("\r\n\r\n");
    if (end < 0) {
        if (bytes.size() >= kMostHeaderBytes) {
            answer.status = HandshakeAnswer::Status::Refused;
            answer.error = QStringLiteral("WebSocket handshake answer too long");
        }
        return answer;
    }
    // Refused until every check has passed, so the early returns below need only set the error
    // text.
    answer.status = HandshakeAnswer::Status::Refused;
    // Splitting at LF leaves a CR on the lines; the trimmed() calls remove it.
    const QList<QByteArray> lines = bytes.first(end).toByteArray().split('\n');
    const QByteArray status = lines.value(0).trimmed();
    // "HTTP/1.1 101 Switching Protocols"
    const QList<QByteArray> parts = status.split(' ');
    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.")) {
        answer.error = QStringLiteral("WebSocket handshake answer is not HTTP");
        return answer;
    }
    if (parts[1] != "101") {
        answer.error = QStringLiteral("WebSocket upgrade refused: HTTP %1").arg(QString::fromLatin1(status.mid(status.indexOf(' ') + 1).left(200)));
        return answer;
    }
    bool upgrade = false;
    bool connection = false;
    bool accepted = false;
    const QByteArray expected = AcceptFor(key);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "upgrade") {
            upgrade = value.compare("websocket", Qt::CaseInsensitive) == 0;
        } else if (name == "connection") {
            // The header may be a list, such as "keep-alive, Upgrade", or be repeated, so one
            // match anywhere is enough.
            for (const QByteArray& token : value.split(','))
                connection = connection || token.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0;
        } else if (name == "sec-websocket-accept") {
            // Compared exactly, since case matters in base64.
            accepted = value == expected;
        } else if ((name == "sec-websocket-extensions" || name == "sec-websocket-protocol") && !value.isEmpty()) {
            answer.error = QStringLiteral("WebSocket handshake with an extension or subprotocol that was not offered");
            return answer;
        }
    }
    if (!upgrade || !connection) {
        answer.error = QStringLiteral("WebSocket handshake answer without the upgrade headers");
        return answer;
    }
    if (!accepted) {
        answer.error = QStringLiteral("WebSocket handshake answer with a wrong accept value");
        return answer;
    }
    answer.status = HandshakeAnswer::Status::Accepted;
    // `end` is where the blank line's four bytes start; frame data begins right after them.
    answer.headerBytes = end + 4;
    return answer;
}

FrameReader::FrameReader(qint64 maxMessageBytes)
    : max_(maxMessageBytes)
{
}

// Returns room for `n` bytes behind the unread ones. The pointer holds until the next space() or
// append(), which may move or replace the buffer; commit() then tells how many bytes were filled.
char* FrameReader::space(qsizetype n)
{
    // A buffer grown for one large message is given back once it has been read.
    constexpr size_t kKept = 1024 * 1024;
    if (begin_ == end_ && buf_.size() > kKept && size_t(n) <= kKept / 4) {
        // Swapping with a new vector releases the memory, which shrinking the size would not. The
        // new buffer holds 256 KiB, hence the condition on `n`.
        std::vector<char>(kKept / 4).swap(buf_);
        begin_ = end_ = 0;
    }
    if (end_ + n > qsizetype(buf_.size())) {
        // Moving the unread bytes to the front may make enough room; only then does the buffer
        // grow, at least doubling so that a large message is not copied at each read.
        compact();
        if (end_ + n > qsizetype(buf_.size()))
            buf_.resize(std::max<size_t>(buf_.size() * 2, size_t(end_ + n)));
    }
    return buf_.data() + end_;
}

// `n` must not exceed what the preceding space() call was asked for.
void FrameReader::commit(qsizetype n)
{
    end_ += n;
}

void FrameReader::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return; // an empty view may have no data pointer, and memcpy takes none
    std::memcpy(space(bytes.size()), bytes.data(), size_t(bytes.size()));
    commit(bytes.size());
}

void FrameReader::compact()
{
    if (begin_ == 0)
        return;
    // The two ranges can overlap, so memcpy would not do.
    std::memmove(buf_.data(), buf_.data() + begin_, size_t(end_ - begin_));
    end_ -= begin_;
    begin_ = 0;
}

// Returns false so that next() can fail in one statement. Nothing here clears failed_: the error
// is final for this reader.
bool FrameReader::fail(quint16 code, const QString& text)
{
    failed_ = true;
    error_ = Error{code, text};
    return false;
}

// False means either that more bytes are needed or that the stream failed; the caller asks
// failed() to tell which. Payloads are copied out, so a message outlives later changes to the
// buffer.
bool FrameReader::next(Message& out)
{
    while (!failed_) {
        const qsizetype avail = end_ - begin_;
        if (avail < 2)
            break;
        const auto* p = reinterpret_cast<const uchar*>(buf_.data() + begin_);
        const bool fin = p[0] & 0x80;
        const uchar op = p[0] & 0x0F;
        if (p[0] & 0x70)
            return fail(kCloseProtocolError, QStringLiteral("WebSocket frame with reserved bits set"));
        if (p[1] & 0x80)
            return fail(kCloseProtocolError, QStringLiteral("masked WebSocket frame from the server"));
        qsizetype header = 2;
        quint64 length = p[1] & 0x7F;
        if (length == 126) {
            // Leaving before begin_ has moved keeps the partial frame whole; its header is parsed
            // afresh once more bytes are in.
            if (avail < 4)
                break;
            length = quint64(p[2]) << 8 | p[3];
            header = 4;
        } else if (length == 127) {
            if (avail < 10)
                break;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = length << 8 | p[i];
            header = 10;
            if (length >> 63)
                return fail(kCloseProtocolError, QStringLiteral("WebSocket frame length out of range"));
        }
        // Control frames may arrive between the fragments of a message, so this path leaves
        // inMessage_ and fragments_ alone.
        const bool control = op & 0x8;
        if (control) {
            if (op != uchar(Opcode::Close) && op != uchar(Opcode::Ping) && op != uchar(Opcode::Pong))
                return fail(kCloseProtocolError, QStringLiteral("WebSocket frame with unknown opcode %1").arg(op));
            if (!fin)
                return fail(kCloseProtocolError, QStringLiteral("fragmented WebSocket control frame"));
            if (length > 125)
                return fail(kCloseProtocolError, QStringLiteral("WebSocket control frame longer than 125 bytes"));
        } else {
            if (op > uchar(Opcode::Binary))
                return fail(kCloseProtocolError, QStringLiteral("WebSocket frame with unknown opcode %1").arg(op));
            if (op == uchar(Opcode::Continuation) && !inMessage_)
                return fail(kCloseProtocolError, QStringLiteral("WebSocket continuation frame without a message"));
            if (op != uchar(Opcode::Continuation) && inMessage_)
                return fail(kCloseProtocolError, QStringLiteral("WebSocket message inside a fragmented message"));
            const quint64 before = inMessage_ ? quint64(fragments_.size()) : 0;
            // Judged from the header, before the payload is waited for. `length` is tested alone
            // first so that the sum cannot overflow. With a limit of 10 and 8 bytes gathered, a
            // frame of 5 is refused.
            if (length > quint64(max_) || before + length > quint64(max_))
                return fail(kCloseTooBig, QStringLiteral("WebSocket message larger than %1 bytes").arg(max_));
        }
        if (quint64(avail - header) < length)
            break;
        // Stays valid although begin_ and end_ change below: only the offsets are reset, the bytes
        // do not move.
        const char* payload = buf_.data() + begin_ + header;
        const qsizetype size = qsizetype(length);
        begin_ += header + size;
        if (begin_ == end_)
            begin_ = end_ = 0; // all read: the next bytes go to the front again

        if (control) {
            if (op == uchar(Opcode::Close)) {
                // The payload is either empty or a two-byte code with an optional reason; one byte
                // cannot hold the code.
                if (size == 1)
                    return fail(kCloseProtocolError, QStringLiteral("WebSocket close frame with a one-byte payload"));
                if (size > 2 && !IsValidUtf8(QByteArrayView(payload + 2, size - 2)))
                    return fail(kCloseInvalidText, QStringLiteral("WebSocket close reason is not UTF-8"));
            }
            out.opcode = Opcode(op);
            out.payload = QByteArray(payload, size);
            return true;
        }
        Opcode opcode = Opcode(op);
        if (op != uchar(Opcode::Continuation) && fin) {
            out.payload = QByteArray(payload, size);
        } else if (op != uchar(Opcode::Continuation)) {
            inMessage_ = true;
            messageOpcode_ = opcode;
            // Text is not checked yet, because a character may be split between two fragments; the
            // check below sees the whole message.
            fragments_ = QByteArray(payload, size);
            continue;
        } else {
            fragments_.append(payload, size);
            if (!fin)
                continue;
            out.payload = std::move(fragments_);
            // Gives the moved-from array a known empty state before the next message.
            fragments_ = QByteArray();
            inMessage_ = false;
            opcode = messageOpcode_;
        }
        if (opcode == Opcode::Text && !IsValidUtf8(out.payload))
            return fail(kCloseInvalidText, QStringLiteral("WebSocket text message is not UTF-8"));
        out.opcode = opcode;
        return true;
    }
    return false;
}

} // namespace sio::ws
