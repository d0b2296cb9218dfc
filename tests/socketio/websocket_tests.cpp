// The client's WebSocket layer: the frame codec and handshake rules on bytes alone, the transport
// against a plain `ws` peer (tests/peers/ws_peer.js), and the send path's packet text, which must
// stay byte for byte what EncodePacket writes.
#include "net/socketio/json_text.h"
#include "net/socketio/packet.h"
#include "net/socketio/websocket.h"
#include "net/socketio/ws_frame.h"
#include "support/node_peer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace sio;
using sio::test::NodePeer;

namespace {

// Milliseconds, as QTest::qWaitFor takes them. It is only an upper bound: a wait ends as soon as
// its condition holds, so a large value costs time only when a test is failing.
constexpr int kWait = 15000; // generous: the machine is shared

// One unmasked frame as a server writes it.
QByteArray ServerFrame(quint8 firstByte, QByteArrayView payload)
{
    QByteArray frame;
    frame += char(firstByte);
    const qsizetype n = payload.size();
    // The length takes the shortest of the three forms. Up to 125 it sits in the second byte
    // itself, whose top bit stays clear and so marks the frame as unmasked. 126 and 127 are
    // markers saying that two or eight length bytes follow.
    if (n < 126) {
        frame += char(n);
    } else if (n <= 0xFFFF) {
        frame += char(126);
        // High byte first: a payload of 300 bytes gives 126, then 0x01 and 0x2C.
        frame += char(n >> 8);
        frame += char(n & 0xFF);
    } else {
        frame += char(127);
        // Eight bytes, again high byte first: 70000 is 0x11170, so five zero bytes are followed by
        // 0x01, 0x11 and 0x70.
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((quint64(n) >> shift) & 0xFF);
    }
    frame += payload;
    return frame;
}

// What one run of the reader gave. Messages read before a failure stay in the list beside the
// error, so a test can check both; `error` is empty when the reader never failed.
struct ReadResult {
    QList<QPair<int, QByteArray>> messages; // opcode, payload
    std::optional<ws::FrameReader::Error> error;
};

// Feeds `bytes` to a reader `step` bytes at a time, taking every message after each piece.
ReadResult ReadAll(QByteArrayView bytes, qsizetype step, qint64 maxMessage = 1 << 20)
{
    // The default limit of 1 << 20 (1048576) bytes lets the 70000-byte frame through. The tests of
    // the limit itself pass 1000.
    ws::FrameReader reader(maxMessage);
    ReadResult result;
    ws::FrameReader::Message m;
    // The last piece may be shorter: ten bytes in steps of seven are fed as seven and three.
    // `step` must be above zero, or the loop would never advance.
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        reader.append(bytes.sliced(at, std::min(step, bytes.size() - at)));
        // One piece can complete several messages, so the reader is drained before more bytes are
        // added. `m` is reused from call to call, which is why its payload is copied into the
        // result.
        while (reader.next(m))
            result.messages.append({int(m.opcode), m.payload});
        // Checked after the drain, so that messages completed ahead of the bad frame in the same
        // piece are still collected.
        if (reader.failed())
            break;
    }
    if (reader.failed())
        result.error = reader.error();
    return result;
}

// Builds a frame with AppendClientFrame, then takes it apart by hand with the test's own
// arithmetic instead of FrameReader, so that a mistake shared by writer and reader cannot hide. It
// checks the size first, then the first byte, the mask bit, the length, the key and the payload.
TEST(WebSocketFrames, ClientFramesCarryTheLengthTheKeyAndTheMaskedPayloadInEveryLengthForm)
{
    struct Case {
        qsizetype length;
        qsizetype headerBytes; // before the key
    };
    // The lengths lie on both sides of each change of form: 125 and 126, 65535 and 65536. The
    // header is two bytes, plus none, two or eight for the extended length.
    for (const Case& c : {Case{0, 2}, Case{5, 2}, Case{125, 2}, Case{126, 4}, Case{65535, 4}, Case{65536, 10}, Case{200001, 10}}) {
        QByteArray payload(c.length, Qt::Uninitialized);
        // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a payload
        // shifted by a few places would not compare equal.
        for (qsizetype i = 0; i < c.length; ++i)
            payload[i] = char(i * 7 + 3);
        // Split in two parts at an odd place: the mask must run on across the parts.
        const qsizetype split = std::min<qsizetype>(c.length, 3);
        QByteArray out = "x"; // appended after what is there
        ws::AppendClientFrame(out, ws::Opcode::Text, 0xA1B2C3D4, QByteArrayView(payload).first(split), QByteArrayView(payload).sliced(split));
        // One byte for the "x" already there, then header, four key bytes and payload: for a
        // length of 126 that is 1 + 4 + 4 + 126 = 135. It is an ASSERT because the checks below
        // read the frame through a raw pointer.
        ASSERT_EQ(out.size(), 1 + c.headerBytes + 4 + c.length) << c.length;
        const auto* f = reinterpret_cast<const uchar*>(out.constData() + 1);
        EXPECT_EQ(f[0], 0x81);
        EXPECT_TRUE(f[1] & 0x80) << "client frames are masked";
        // The low seven bits are the length or a marker. For 126 bytes the frame holds 0x7E, 0x00,
        // 0x7E, and the two bytes after the marker give 126 again.
        quint64 declared = f[1] & 0x7F;
        if (declared == 126)
            declared = quint64(f[2]) << 8 | f[3];
        else if (declared == 127) {
            declared = 0;
            for (int i = 2; i < 10; ++i)
                declared = declared << 8 | f[i];
        }
        EXPECT_EQ(declared, quint64(c.length));
        const uchar* key = f + c.headerBytes;
        // The key number goes out high byte first. The bytes are compared in the order in which
        // they are then applied to the payload.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key), 4), QByteArray("\xA1\xB2\xC3\xD4", 4));
        QByteArray unmasked(c.length, Qt::Uninitialized);
        for (qsizetype i = 0; i < c.length; ++i)
            unmasked[i] = char(f[c.headerBytes + 4 + i] ^ key[i % 4]);
        EXPECT_EQ(unmasked, payload) << c.length;
    }
}

// A fragmented text (first bytes 0x01, 0x00, 0x80) has a ping between its pieces. The ping must be
// reported at once and ahead of the text, which is complete only at its last fragment and carries
// the opcode of its first.
TEST(WebSocketFrames, ServerFramesAreReadWholeWhateverPiecesTheyArriveIn)
{
    const QByteArray big(70000, 'b');
    // The close payload is written as two literals because a hex escape takes in every hex digit
    // that follows: the "b" of "bye" would otherwise become part of \xA1. Its first two bytes,
    // 0x0FA1, are the close code 4001.
    const QByteArray stream = ServerFrame(0x81, "hello") + ServerFrame(0x82, "\x01\x02") + ServerFrame(0x01, "h\xC3\xA9") + ServerFrame(0x89, "p1") + ServerFrame(0x00, "llo ") + ServerFrame(0x80, "w\xC3\xB6rld") + ServerFrame(0x81, QByteArray(300, 'm')) + ServerFrame(0x81, big) + ServerFrame(0x8A, "") + ServerFrame(0x88, "\x0F\xA1"
                                                                                                                                                                                                                                                                                                                                   "bye");
    const QList<QPair<int, QByteArray>> expected{
        {0x1, "hello"}, {0x2, "\x01\x02"}, {0x9, "p1"}, {0x1, "h\xC3\xA9llo w\xC3\xB6rld"}, {0x1, QByteArray(300, 'm')}, {0x1, big}, {0xA, ""}, {0x8, "\x0F\xA1"
                                                                                                                                                      "bye"}};
    // Pieces of one byte cut every header and every multi-byte character apart, while the last
    // step hands over the whole stream at once, so many messages come out of a single append.
    for (qsizetype step : {qsizetype(1), qsizetype(7), qsizetype(4096), stream.size()}) {
        const ReadResult r = ReadAll(stream, step);
        // The streamed text is evaluated only when the check fails, which is just when the error
        // has a value to read.
        EXPECT_FALSE(r.error.has_value()) << step << " " << r.error->text.toStdString();
        EXPECT_EQ(r.messages, expected) << "pieces of " << step;
    }
}

TEST(WebSocketFrames, FramesTheProtocolForbidsFailWithTheirCloseCode)
{
    // `error` is a part of the expected message, not the whole of it. It tells apart the many rows
    // that share one close code.
    struct Case {
        const char* what;
        QByteArray bytes;
        quint16 code;
        const char* error;
    };
    // The explicit size is needed because the literal holds zero bytes, at which a plain
    // conversion would stop. The eight length bytes start with 0x80, so the top bit of the 64-bit
    // length is set.
    const QByteArray len64WithTopBit = QByteArray("\x81\x7F\x80\0\0\0\0\0\0\x01", 10);
    // Each row breaks one rule. The two fragments of 600 bytes are each under the limit of 1000
    // and fail only by their sum, 1200. The bytes E2 82 are a good start of a character, so that
    // text turns bad only with the 0x28 of the next fragment. The last close frame has a valid
    // code, 0x03E8 or 1000, so its reason alone is at fault.
    const Case cases[] = {
        {"masked", QByteArray("\x81\x81\x01\x02\x03\x04\x79", 7), ws::kCloseProtocolError, "masked"},
        {"reserved bit", ServerFrame(0xC1, "x"), ws::kCloseProtocolError, "reserved bits"},
        {"unknown data opcode", ServerFrame(0x83, "x"), ws::kCloseProtocolError, "unknown opcode 3"},
        {"unknown control opcode", ServerFrame(0x8B, "x"), ws::kCloseProtocolError, "unknown opcode 11"},
        {"fragmented ping", ServerFrame(0x09, "x"), ws::kCloseProtocolError, "fragmented"},
        {"long ping", ServerFrame(0x89, QByteArray(126, 'p')), ws::kCloseProtocolError, "longer than 125"},
        {"continuation first", ServerFrame(0x80, "x"), ws::kCloseProtocolError, "without a message"},
        {"text inside fragments", ServerFrame(0x01, "a") + ServerFrame(0x81, "b"), ws::kCloseProtocolError, "inside a fragmented"},
        {"frame over the limit", ServerFrame(0x81, QByteArray(2000, 'x')), ws::kCloseTooBig, "larger than 1000"},
        {"fragments over the limit", ServerFrame(0x01, QByteArray(600, 'x')) + ServerFrame(0x80, QByteArray(600, 'x')), ws::kCloseTooBig, "larger than 1000"},
        {"length out of range", len64WithTopBit, ws::kCloseProtocolError, "out of range"},
        {"text not UTF-8", ServerFrame(0x81, "\xC3\x28"), ws::kCloseInvalidText, "not UTF-8"},
        {"fragmented text not UTF-8", ServerFrame(0x01, "\xE2\x82") + ServerFrame(0x80, "\x28"), ws::kCloseInvalidText, "not UTF-8"},
        {"close of one byte", ServerFrame(0x88, "\x03"), ws::kCloseProtocolError, "one-byte"},
        {"close reason not UTF-8", ServerFrame(0x88, "\x03\xE8\xFF"), ws::kCloseInvalidText, "not UTF-8"},
    };
    for (const Case& c : cases) {
        // A good frame first: it is read, then the bad one fails the stream, and nothing after it
        // (a good frame again) is read.
        const QByteArray stream = ServerFrame(0x81, "ok") + c.bytes + ServerFrame(0x81, "after");
        // Fed byte by byte, so every bad frame is met in pieces; the limit of 1000 is the one that
        // the "over the limit" rows and their message text count on.
        const ReadResult r = ReadAll(stream, 1, 1000);
        ASSERT_TRUE(r.error.has_value()) << c.what;
        EXPECT_EQ(r.error->closeCode, c.code) << c.what;
        EXPECT_TRUE(r.error->text.contains(QLatin1String(c.error))) << c.what << ": " << r.error->text.toStdString();
        // The exact list also shows that a fragment left unfinished, such as the "a" before the
        // misplaced text frame, is not handed out as a message.
        EXPECT_EQ(r.messages, (QList<QPair<int, QByteArray>>{{0x1, "ok"}})) << c.what;
    }
    // A frame that declares more than the limit fails before its bytes have arrived.
    const ReadResult early = ReadAll(QByteArray("\x81\x7F\0\0\0\0\x7F\xFF\xFF\xFF", 10), 10, 1000);
    // The ten bytes are a header alone. They declare 0x7FFFFFFF (2147483647) bytes with the top
    // bit clear, so the length is in range but above the limit; waiting for the payload would
    // leave the reader without an error here.
    ASSERT_TRUE(early.error.has_value());
    EXPECT_EQ(early.error->closeCode, ws::kCloseTooBig);
}

TEST(WebSocketFrames, Utf8CheckTakesWellFormedTextOnly)
{
    struct Case {
        QByteArray text;
        bool valid;
    };
    // The rows sit at the edges of each rule: F4 8F BF BF is the last code point and F4 90 80 80
    // the one after it. ED A0 80 would decode to U+D800, the first surrogate. The row with eight
    // letters before a cut-off character covers an error that comes straight after a run of ASCII.
    const Case cases[] = {
        {"", true},
        {"plain ascii, longer than eight bytes", true},
        {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x82\xA1", true}, // é, €, a playing card
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},               // U+FFFF, U+10FFFF
        {"\x80", false},                                      // a continuation first
        {"\xC0\xAF", false},                                  // overlong '/'
        {"\xC1\xBF", false},                                  // overlong
        {"\xE0\x9F\xBF", false},                              // overlong three-byte
        {"\xF0\x8F\xBF\xBF", false},                          // overlong four-byte
        {"\xED\xA0\x80", false},                              // a surrogate
        {"\xF4\x90\x80\x80", false},                          // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"abcdefgh\xE2\x82", false}, // cut off at the end, after an ASCII run
        {"\xC3", false},
        {"\xE2\x28\xA1", false}, // a bad continuation
    };
    // Shown in hex, since the bytes of a failing row may not be printable text.
    for (const Case& c : cases)
        EXPECT_EQ(ws::IsValidUtf8(c.text), c.valid) << c.text.toHex().toStdString();
}

TEST(WebSocketHandshake, RequestAnswerAndTheirChecks)
{
    // The accept value of the protocol's own example key.
    EXPECT_EQ(ws::AcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));

    const QByteArray key = "dGhlIHNhbXBsZSBub25jZQ==";
    // The %26 must reach the request still encoded. Decoded, it would be a "&" and split the value
    // of t into two parameters.
    EXPECT_EQ(ws::HandshakeRequest(QUrl(QStringLiteral("ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket&t=a%26b")), key),
              QByteArray("GET /socket.io/?EIO=4&transport=websocket&t=a%26b HTTP/1.1\r\nHost: 127.0.0.1:3000\r\nUpgrade: websocket\r\n"
                         "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n"));
    struct HostCase {
        const char* url;
        const char* host;
    };
    // The port is named only when it is not the scheme's default: 80 is dropped for ws, 8443 is
    // kept for wss. An IPv6 address keeps its brackets, without which its colons could not be told
    // from the one before the port.
    for (const HostCase& c : {HostCase{"wss://example.com/x", "Host: example.com\r\n"}, HostCase{"ws://example.com:80/", "Host: example.com\r\n"},
                              HostCase{"wss://example.com:8443/", "Host: example.com:8443\r\n"}, HostCase{"ws://[::1]:3000/", "Host: [::1]:3000\r\n"}})
        EXPECT_TRUE(ws::HandshakeRequest(QUrl(QString::fromLatin1(c.url)), key).contains(c.host)) << c.url;
    // Nothing from the address or the key can end the request line or a header.
    EXPECT_TRUE(ws::HandshakeRequest(QUrl(QStringLiteral("ws://h/a b?c d")), key).startsWith("GET /a%20b?c%20d HTTP/1.1\r\n"));
    // A key with a line break yields no request at all, unlike the spaces in the address above,
    // which are percent-encoded and still give one. An empty result is the sign of failure here
    // and for the empty URL.
    EXPECT_TRUE(ws::HandshakeRequest(QUrl(QStringLiteral("ws://h/")), "k\r\nX-Evil: 1").isEmpty());
    EXPECT_TRUE(ws::HandshakeRequest(QUrl(), key).isEmpty());

    // "WebSocket" in mixed case and "Upgrade" as the second item of a list are both valid answers,
    // so the check must ignore case and look through the whole Connection list.
    const QByteArray good = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
                            "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
    using Status = ws::HandshakeAnswer::Status;
    const ws::HandshakeAnswer accepted = ws::ReadHandshakeAnswer(good + "\x81\x02hi", key);
    EXPECT_EQ(accepted.status, Status::Accepted);
    EXPECT_EQ(accepted.headerBytes, good.size()) << "the frames after the header are the reader's";
    // Without its last two bytes the header lacks the closing blank line. That is an unfinished
    // answer, not a refused one.
    EXPECT_EQ(ws::ReadHandshakeAnswer(good.first(good.size() - 2), key).status, Status::NeedMore);

    struct Refusal {
        QByteArray answer;
        const char* error;
    };
    // Most rows are the good answer with one change, so the message shows which check refused it.
    // QByteArray(good) makes a copy because replace() edits in place. The 20000 bytes without any
    // line end must be refused, not taken for a header still on its way.
    const Refusal refusals[] = {
        {"HTTP/1.1 403 Forbidden\r\n\r\n", "refused: HTTP 403 Forbidden"},
        {"SSH-2.0-x\r\n\r\n", "not HTTP"},
        {QByteArray(good).replace("Upgrade: WebSocket", "Upgrade: h2c"), "upgrade headers"},
        {QByteArray(good).replace("keep-alive, Upgrade", "keep-alive"), "upgrade headers"},
        {QByteArray(good).replace("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", "AAAA"), "wrong accept"},
        {QByteArray(good).replace("\r\n\r\n", "\r\nSec-WebSocket-Extensions: permessage-deflate\r\n\r\n"), "not offered"},
        {QByteArray(20000, 'h'), "too long"},
    };
    for (const Refusal& r : refusals) {
        const ws::HandshakeAnswer answer = ws::ReadHandshakeAnswer(r.answer, key);
        EXPECT_EQ(answer.status, Status::Refused) << r.error;
        EXPECT_TRUE(answer.error.contains(QLatin1String(r.error))) << answer.error.toStdString();
    }
}

TEST(SendPath, EventTextIsByteForByteWhatEncodePacketWrites)
{
    const QJsonObject payload{{QStringLiteral("roomId"), QStringLiteral("r-7")}, {QStringLiteral("amount"), 12.5}, {QStringLiteral("name"), QStringLiteral("Jöns \"the\" \\ €")}};
    struct Case {
        QString nsp;
        qint64 id;
        QString event;
        QJsonArray args;
    };
    // The rows vary what goes around and into the JSON: namespaces that are "/", empty or
    // non-ASCII, ids from -1 to kMaxAckId, event names with quotes, backslashes and control
    // characters, and argument lists from none to several.
    const Case cases[] = {
        {QStringLiteral("/"), -1, QStringLiteral("sink"), {payload}},
        {QStringLiteral("/"), 0, QStringLiteral("JoinRoom"), {}},
        {QStringLiteral("/tables"), 7, QStringLiteral("x/y <z>"), {1, QStringLiteral("two"), QJsonValue::Null, true}},
        {QStringLiteral("/t\u00e4"), kMaxAckId, QStringLiteral("quote\"back\\slash"), {payload, QJsonArray{1, 2}}},
        {QString(), 12, QStringLiteral("tab\there\u0001\u007f"), {QStringLiteral("\u2028")}},
        {QStringLiteral("/"), 3, QStringLiteral("s\u00fc\u00df"), {QJsonObject{}}},
    };
    for (const Case& c : cases) {
        Packet p;
        p.type = PacketType::Event;
        p.nsp = c.nsp;
        p.id = c.id;
        QJsonArray data = c.args;
        // The event name is the first element of the packet's array and the arguments follow it;
        // "JoinRoom" without arguments becomes ["JoinRoom"].
        data.prepend(c.event);
        p.data = data;
        const QByteArray expected = EncodePacket(p).toUtf8();
        EXPECT_EQ(EncodeEvent(c.nsp, c.id, c.event, c.args), expected) << c.event.toStdString();

        Packet raw = p;
        // The second form of the same event: `data` is cleared, so the array is there only as
        // ready JSON text in `rawData`, and EncodeEventData gets that text as UTF-8.
        raw.data = QJsonValue(QJsonValue::Undefined);
        raw.rawData = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
        EXPECT_EQ(EncodeEventData(c.nsp, c.id, raw.rawData.toUtf8()), EncodePacket(raw).toUtf8()) << c.event.toStdString();
    }
}

// Qt's compact text of one value (as the element of an array, so that scalars can be written).
QByteArray QtJson(const QJsonValue& value)
{
    // QJsonDocument takes an array or an object at its top, so the value is wrapped in an array
    // and the two brackets are cut off again: [12.5] gives 12.5.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// Draws one JSON value for the comparison with Qt's writer. `depth` is how many more levels of
// arrays and objects may open; each nested call gets one less, which ends the recursion.
QJsonValue RandomValue(QRandomGenerator& random, int depth)
{
    // At depth 0 only 0 to 6 can be drawn, the plain values. Above that, 7 gives an array and 8 an
    // object. Strings own two cases and so come up twice as often as any other kind.
    switch (random.bounded(depth > 0 ? 9 : 7)) {
    case 0: return QJsonValue(QJsonValue::Null);
    case 1: return random.bounded(2) == 1;
    case 2: return int(random.generate());
    case 3: return qint64(random.generate64());
    case 4: {
        // Doubles of every magnitude, whole ones among them.
        const double mantissa = random.generateDouble() * 10 - 5;
        // The exponent runs past both ends of the double range on purpose: 4 * 2^1029 overflows to
        // infinity, and 2^-1080 underflows to zero.
        const double d = std::ldexp(mantissa, random.bounded(-1080, 1030));
        return random.bounded(3) == 0 ? std::round(d) : d;
    }
    case 5:
    case 6: {
        QString text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i) {
            // The ranges leave out 0xD800 to 0xDFFF, so surrogates come only as a whole pair. This
            // must stay so: AppendCompactJson returns false for an unpaired one, and the test
            // below asserts true for every value drawn here.
            const int kind = random.bounded(4);
            if (kind == 0)
                text += QChar(char16_t(random.bounded(0x80))); // every ASCII unit, controls too
            else if (kind == 1)
                text += QChar(char16_t(random.bounded(0x80, 0xD800)));
            else if (kind == 2)
                text += QStringLiteral("\U0001F0A1"); // a surrogate pair
            else
                text += QChar(char16_t(random.bounded(0xE000, 0x10000)));
        }
        return text;
    }
    case 7: {
        QJsonArray array;
        for (int i = random.bounded(4); i > 0; --i)
            array.append(RandomValue(random, depth - 1));
        return array;
    }
    default: {
        QJsonObject object;
        // The key is a drawn string, or "k" with the counter when the draw gave something other
        // than a string. Equal keys replace each other, so the object may end up with fewer
        // members than draws.
        for (int i = random.bounded(4); i > 0; --i)
            object.insert(RandomValue(random, 0).toString(QStringLiteral("k%1").arg(i)), RandomValue(random, depth - 1));
        return object;
    }
    }
}

TEST(SendPath, CompactJsonIsWhatQtsWriterWrites)
{
    // Whole numbers made as numbers and as doubles are written differently by Qt (1000000 and
    // 1e+06): both forms must come out as Qt writes them, parsed ones included.
    const QJsonArray parsed = QJsonDocument::fromJson("[1, 1.0, 1e6, 1000000, 10000000000000000, 1.5e300, -0, 0.1, -12.75, 9007199254740993]").array();
    // Chosen for the places where number and string writers differ: 2^53, past which doubles skip
    // whole numbers, the smallest and largest doubles, negative zero, and NaN and infinity, which
    // JSON cannot express and Qt writes as null.
    QList<QJsonValue> values{0, -1, 1000000, std::numeric_limits<int>::max(), qint64(1) << 53, std::numeric_limits<qint64>::min(),
                             0.0, -0.0, 0.1, 1e6, 1e16, 1e21, 1e-7, 12750.5, 5e-324, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), true, false,
                             QJsonValue(QJsonValue::Null), QString(), QStringLiteral("\u2028 \u00e9 \U0001F0A1 \x7f \"q\" \\ \b\f\n\r\t \x01\x1f"),
                             QJsonArray{}, QJsonObject{}, QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QJsonArray{QJsonObject{}}}}};
    for (const QJsonValue v : parsed)
        values.append(v);
    // All 128 ASCII units in one string, the zero unit included, so that no escape depends on
    // being drawn by chance.
    QString everyAscii;
    for (char16_t u = 0; u < 0x80; ++u)
        everyAscii += QChar(u);
    values.append(everyAscii);
    // A fixed seed repeats the same draws on each run, so a failing value can be met again.
    QRandomGenerator random(20261225);
    for (int i = 0; i < 3000; ++i)
        values.append(RandomValue(random, 3));
    for (const QJsonValue& v : values) {
        QByteArray out = "x";
        ASSERT_TRUE(AppendCompactJson(out, v)) << QtJson(v).toStdString();
        ASSERT_EQ(out.mid(1), QtJson(v));
        // The same value read where it stands in an array, as an event's arguments are.
        const QJsonArray holder{v};
        QByteArray element = "x";
        // The dereferenced iterator is a reference into the array, a different type from the
        // QJsonValue above, so this takes the other way into the writer. It must add the very same
        // bytes.
        ASSERT_TRUE(AppendCompactJson(element, *holder.constBegin())) << QtJson(v).toStdString();
        ASSERT_EQ(element, out);
    }

    // An unpaired surrogate is left to Qt's writer; the event text is still Qt's.
    const QString lone = QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b");
    QByteArray out = "x";
    // The opening bracket and the 1 come before the bad string, yet the buffer must be as it was.
    // A caller can then turn to Qt's writer without first removing half a value.
    EXPECT_FALSE(AppendCompactJson(out, QJsonArray{1, lone}));
    EXPECT_EQ(out, QByteArray("x"));
    // Type, namespace and id are left at their defaults, which must write the same text as an
    // event in "/" with the id -1.
    Packet p;
    p.data = QJsonArray{QStringLiteral("e"), 1, lone};
    EXPECT_EQ(EncodeEvent(QStringLiteral("/"), -1, QStringLiteral("e"), QJsonArray{1, lone}), EncodePacket(p).toUtf8());
}

// The transport against the plain `ws` peer.
class WebSocketPeer : public ::testing::Test {
protected:
    // Each test gets a peer of its own, so no marks or close codes carry over from another test. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(peer.start(QStringLiteral("ws_peer.js"))) << peer.errorText().toStdString(); }

    // A socket with a record of all it reported. The handlers capture `this`, so a Client must
    // stay at one address; connect() therefore makes it on the heap and hands round only the
    // pointer.
    struct Client {
        WebSocket ws;
        QList<QByteArray> messages;
        QStringList errors;
        int connects = 0;
        int disconnects = 0;
        Client()
        {
            ws.setMessageHandler([this](QByteArray&& m) { messages.append(std::move(m)); });
            QObject::connect(&ws, &WebSocket::connected, [this] { ++connects; });
            QObject::connect(&ws, &WebSocket::disconnected, [this] { ++disconnects; });
            QObject::connect(&ws, &WebSocket::errorOccurred, [this] { errors << ws.errorString(); });
        }
    };

    std::unique_ptr<Client> connect(const QString& path = QStringLiteral("/"))
    {
        auto client = std::make_unique<Client>();
        client->ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(peer.port()).arg(path)));
        // Either outcome ends the wait, so a refused handshake returns a client too and the caller
        // must look at `connects`. It is an EXPECT because an ASSERT returns without a value,
        // which this function cannot do.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->connects == 1 || !client->errors.isEmpty(); }, kWait));
        return client;
    }

    // The close codes the peer got from its earlier named clients ("name=code").
    QJsonArray closeCodes()
    {
        // Asks over a new, untagged connection, since the clients in question are already closed.
        // Each call opens another one.
        auto probe = connect();
        probe->ws.sendText("closes?");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !probe->messages.isEmpty(); }, kWait));
        // value(0) gives empty bytes when no answer came, so the result is then an empty array and
        // not a read past the end.
        return QJsonDocument::fromJson(probe->messages.value(0)).array();
    }

    NodePeer peer;
};

TEST_F(WebSocketPeer, FragmentsArriveAsOneMessageAndPingsAreAnswered)
{
    auto client = connect();
    ASSERT_EQ(client->connects, 1) << client->errors.join(u'\n').toStdString();
    EXPECT_EQ(client->ws.state(), QAbstractSocket::ConnectedState);
    client->ws.sendText("frag");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->messages.size() >= 2; }, kWait));
    // Exactly two entries: the joined text and the peer's report of the pong, which shows that the
    // pong carried the ping's own payload. The ping itself never reaches the message handler.
    EXPECT_EQ(client->messages, (QList<QByteArray>{QByteArray("h\xC3\xA9llo w\xC3\xB6rld"), QByteArray("pong:p1")}));
    client->ws.sendText("big:300000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->messages.size() >= 3; }, kWait));
    EXPECT_EQ(client->messages.last(), QByteArray(300000, 'y'));
    EXPECT_TRUE(client->errors.isEmpty());
}

TEST_F(WebSocketPeer, FramesSentInOneTurnArriveWholeAndInOrder)
{
    auto client = connect();
    ASSERT_EQ(client->connects, 1);
    // One turn of the event loop: small frames, frames past the batch size, past the 16-bit
    // length, and the two-part form, all queued before anything is written.
    QList<QByteArray> sent;
    for (int i = 0; i < 400; ++i) {
        // Every fiftieth body is over 65535 bytes; the others spread over 0 to 2999, for instance
        // 997 for i = 1 and 988 for i = 4.
        const qsizetype size = (i % 50 == 0) ? 70000 + i : (i * 997) % 3000;
        QByteArray body = QByteArray::number(i) + ':' + QByteArray(size, char('a' + i % 26));
        sent.append(body);
        // Both branches send the same text, once in two parts and once as one. Multiples of 150
        // are large and in two parts at once.
        if (i % 3 == 0)
            ASSERT_TRUE(client->ws.sendText("echo:", body));
        else
            ASSERT_TRUE(client->ws.sendText("echo:" + body));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->messages.size() >= sent.size() || !client->errors.isEmpty(); }, kWait));
    EXPECT_TRUE(client->errors.isEmpty()) << client->errors.join(u'\n').toStdString();
    // Equal sizes must be certain before the loop below indexes both lists.
    ASSERT_EQ(client->messages.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i)
        ASSERT_EQ(client->messages[i], sent[i]) << "message " << i;
}

TEST_F(WebSocketPeer, AnswersSentFromAMessageHandlerGoOutWithoutAnotherTurn)
{
    auto client = connect();
    ASSERT_EQ(client->connects, 1);
    // Each answer sends the next request from inside the handler, a chain of round trips.
    int answered = 0;
    // The n-th answer must carry the number n, counted from 0, so a lost, doubled or reordered
    // message shows at once. The chain stops by itself: the answer to 199 brings the count to 200
    // and sends nothing more.
    client->ws.setMessageHandler([&](QByteArray&& m) {
        EXPECT_EQ(m, QByteArray::number(answered));
        if (++answered < 200)
            client->ws.sendText("echo:" + QByteArray::number(answered));
    });
    client->ws.sendText("echo:0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered >= 200; }, kWait));
}

TEST_F(WebSocketPeer, AHandlerThatRunsTheEventLoopStillSendsAndNothingIsLeftUnread)
{
    auto client = connect();
    auto probe = connect();
    ASSERT_EQ(client->connects, 1);
    ASSERT_EQ(probe->connects, 1);
    // The handler sends, then runs the event loop itself (as a keychain prompt would) until the
    // peer has what it sent, asking through a second connection. Meanwhile the peer answers the
    // first connection, whose socket signals nothing from inside its own notification.
    QList<QByteArray> got;
    bool sentFromTheLoop = false;
    client->ws.setMessageHandler([&](QByteArray&& m) {
        got << m;
        // Only "outer" goes on to run the event loop, so the later answer is merely recorded and
        // cannot start a second nested wait.
        if (m != "outer")
            return;
        client->ws.sendText("mark:inner");
        client->ws.sendText("echo:later");
        bool asked = false;
        // One question is open at a time: `asked` is cleared only when an answer has been taken,
        // and taking it empties the list again. An answer without "inner" leads to a new question
        // at the next poll.
        sentFromTheLoop = QTest::qWaitFor([&] {
            if (!asked) {
                probe->ws.sendText("marks?");
                asked = true;
            }
            if (probe->messages.isEmpty())
                return false;
            const bool seen = probe->messages.takeLast().contains("inner");
            asked = false;
            return seen;
        },
                                          kWait);
        QTest::qWait(100); // the peer's answer to the first connection arrives meanwhile
    });
    client->ws.sendText("echo:outer");
    // The list is filled at the handler's start, but this wait can look at it again only after the
    // handler has returned, because the handler runs inside it. The result checked next is
    // therefore final.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, kWait));
    EXPECT_TRUE(sentFromTheLoop) << "what a handler sends goes out while it runs the event loop";
    // The answer that came while the handler ran is read when it returns: nothing else arrives
    // on this connection that would wake it later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() >= 2; }, 2000));
    EXPECT_EQ(got, (QList<QByteArray>{"outer", "later"}));
}

TEST_F(WebSocketPeer, AHandlerInsideALoopOfItsOwnHasWhatItSentWrittenBeforeTheLoopWaits)
{
    auto client = connect();
    auto probe = connect();
    ASSERT_EQ(client->connects, 1);
    ASSERT_EQ(probe->connects, 1);
    // The handler sends, then runs a QEventLoop of its own (as a modal dialog does) until the
    // peer reports, through a second connection, that it got what was sent. Nothing else would
    // write the first connection's frames while the handler is inside its loop.
    bool seen = false;
    bool timedOut = false;
    client->ws.setMessageHandler([&](QByteArray&& m) {
        if (m != "go")
            return;
        client->ws.sendText("mark:sent-inside-a-loop");
        QEventLoop loop;
        // Asks again every 20 ms while the loop below runs, since the first question may reach the
        // peer before the mark does.
        QTimer ask;
        QObject::connect(&ask, &QTimer::timeout, [&] { probe->ws.sendText("marks?"); });
        probe->ws.setMessageHandler([&](QByteArray&& marks) {
            if (marks.contains("sent-inside-a-loop")) {
                seen = true;
                loop.quit();
            }
        });
        // The loop is the context object of this timer, so the call is dropped when the loop is
        // destroyed at the handler's end and cannot reach a loop that is gone.
        QTimer::singleShot(kWait, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        ask.start(20);
        loop.exec();
    });
    client->ws.sendText("echo:go");
    // Longer than the handler's own limit, so that a frame that never arrives ends in `timedOut`
    // and the clearer message below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen || timedOut; }, kWait + 2000));
    EXPECT_TRUE(seen) << "a frame sent before the handler's own event loop stayed unwritten";
}

TEST_F(WebSocketPeer, EachWayOfClosingEndsWithTheRightCloseCode)
{
    struct Case {
        const char* command; // empty: the client closes
        int code;            // what the peer got from the client
        const char* error;   // empty: a clean close
    };
    const Case cases[] = {
        {"", 1000, ""},
        {"close", 4001, ""},
        {"masked", 1002, "masked WebSocket frame"},
        {"bad-utf8", 1007, "not UTF-8"},
    };
    for (const Case& c : cases) {
        auto client = connect();
        ASSERT_EQ(client->connects, 1) << c.command;
        // The row's index makes the name unique, so the peer's list can be searched for
        // "case-1=4001". The tag goes out before the command, while the connection is still open
        // to carry it.
        const QString tag = QStringLiteral("case-%1").arg(&c - cases);
        client->ws.sendText("tag:" + tag.toUtf8());
        if (*c.command)
            client->ws.sendText(c.command);
        else
            client->ws.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->disconnects == 1; }, kWait)) << c.command;
        EXPECT_EQ(client->ws.state(), QAbstractSocket::UnconnectedState);
        EXPECT_FALSE(client->ws.sendText("late")) << "nothing is queued once closed";
        if (*c.error) {
            ASSERT_EQ(client->errors.size(), 1) << c.command;
            EXPECT_TRUE(client->errors[0].contains(QLatin1String(c.error))) << client->errors[0].toStdString();
        } else {
            EXPECT_TRUE(client->errors.isEmpty()) << c.command << ": " << client->errors.join(u'\n').toStdString();
        }
        const QString expected = QStringLiteral("%1=%2").arg(tag).arg(c.code);
        // Asked repeatedly, because the client may see the end of the connection before the peer
        // has noted the code.
        ASSERT_TRUE(QTest::qWaitFor([&] { return closeCodes().contains(expected); }, kWait)) << expected.toStdString();
    }
}

TEST_F(WebSocketPeer, RefusedHandshakesAreConnectionErrors)
{
    struct Case {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"/refuse", "WebSocket upgrade refused: HTTP 403 Forbidden"}, Case{"/bad-accept", "wrong accept value"}}) {
        auto client = connect(QString::fromLatin1(c.path));
        EXPECT_EQ(client->connects, 0) << c.path;
        ASSERT_EQ(client->errors.size(), 1) << c.path;
        EXPECT_TRUE(client->errors[0].contains(QLatin1String(c.error))) << client->errors[0].toStdString();
        EXPECT_EQ(client->disconnects, 0) << "disconnected() only ends a connection that was made";
    }
    // A closed port: the socket's own error, reported from the event loop.
    WebSocket ws;
    QStringList errors;
    QObject::connect(&ws, &WebSocket::errorOccurred, [&] { errors << ws.errorString(); });
    ws.open(QUrl(QStringLiteral("ws://127.0.0.1:1/")));
    ws.open(QUrl(QStringLiteral("ftp://127.0.0.1/"))); // ignored: already opening
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kWait));
    // Exactly one error, the one from the closed port: the second open() must not add an
    // invalid-address error of its own.
    EXPECT_EQ(errors.size(), 1);
    WebSocket bad;
    QStringList badErrors;
    QObject::connect(&bad, &WebSocket::errorOccurred, [&] { badErrors << bad.errorString(); });
    bad.open(QUrl(QStringLiteral("ftp://127.0.0.1/")));
    // Checked before the event loop runs again. A caller can thus finish its own work after open()
    // before any error handler is called.
    EXPECT_TRUE(badErrors.isEmpty()) << "never from inside open()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !badErrors.isEmpty(); }, kWait));
    EXPECT_EQ(badErrors, QStringList{QStringLiteral("invalid WebSocket address")});
}

} // namespace
