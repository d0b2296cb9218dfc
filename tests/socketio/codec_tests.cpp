// Packet codec and reconnection delays: tables of wire texts and of random draws.
#include "net/socketio/backoff.h"
#include "net/socketio/packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>

using namespace sio;

namespace {

QString Json(const QJsonValue& v)
{
    if (v.isUndefined())
        return QStringLiteral("-");
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

struct Good {
    const char* text;
    PacketType type;
    const char* nsp;
    qint64 id;
    const char* data; // compact JSON, "-" for none
};

TEST(PacketCodec, DecodesEveryPacketKind)
{
    const Good cases[] = {
        {"0", PacketType::Connect, "/", -1, "-"},
        {"0/cash_sng_texas,", PacketType::Connect, "/cash_sng_texas", -1, "-"},
        {"0{\"sid\":\"abc\"}", PacketType::Connect, "/", -1, "{\"sid\":\"abc\"}"},
        {"0/t,{\"sid\":\"x\"}", PacketType::Connect, "/t", -1, "{\"sid\":\"x\"}"},
        {"1/t,", PacketType::Disconnect, "/t", -1, "-"},
        {"2[\"tick\",1]", PacketType::Event, "/", -1, "[\"tick\",1]"},
        {"2/t,7[\"JoinRoom\",{\"roomId\":\"r\"}]", PacketType::Event, "/t", 7, "[\"JoinRoom\",{\"roomId\":\"r\"}]"},
        {"2/t", PacketType::Event, "/t", -1, "-"}, // rejected below: no payload
        {"3/t,12[null,{\"status\":\"success\"}]", PacketType::Ack, "/t", 12, "[null,{\"status\":\"success\"}]"},
        {"30[]", PacketType::Ack, "/", 0, "[]"},
        {"4{\"message\":\"no\"}", PacketType::ConnectError, "/", -1, "{\"message\":\"no\"}"},
        {"4/x,\"old style\"", PacketType::ConnectError, "/x", -1, "\"old style\""},
        {"2[\"ünï ♠ 🂡\"]", PacketType::Event, "/", -1, "[\"ünï ♠ 🂡\"]"},
        {"29007199254740991[\"e\"]", PacketType::Event, "/", 9007199254740991, "[\"e\"]"},
    };
    for (const Good& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const PacketDecoded d = DecodePacket(text);
        if (text == QLatin1String("2/t")) {
            EXPECT_FALSE(d.ok);
            continue;
        }
        ASSERT_TRUE(d.ok) << c.text << " : " << d.error.toStdString();
        EXPECT_EQ(d.packet.type, c.type) << c.text;
        EXPECT_EQ(d.packet.nsp, QString::fromUtf8(c.nsp)) << c.text;
        EXPECT_EQ(d.packet.id, c.id) << c.text;
        EXPECT_EQ(Json(d.packet.data), QString::fromUtf8(c.data)) << c.text;
        // What decodes encodes back to the same text (the codec writes "/"-namespaced
        // packets without the namespace, and no trailing comma).
        const QString again = EncodePacket(d.packet);
        if (!text.endsWith(u',')) {
            EXPECT_EQ(again, text) << c.text;
        }
    }
}

TEST(PacketCodec, MalformedPacketsAreErrorsNotCrashes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty packet"},
        {"7[\"x\"]", "unknown packet type '7'"},
        {"x", "unknown packet type 'x'"},
        {"2[\"broken\",", "invalid JSON payload"},
        {"2{\"a\":1}", "EVENT payload is not [name, ...]"},
        {"2[]", "EVENT payload is not [name, ...]"},
        {"2[1]", "EVENT payload is not [name, ...]"},
        {"2\"text\"", "EVENT payload is not [name, ...]"},
        {"3[1]", "ACK without an id"},
        {"35{}", "ACK payload is not an array"},
        {"3123456789012345678[1]", "acknowledgement id too long"},
        {"39007199254740992[1]", "acknowledgement id out of range"},
        {"1{}", "DISCONNECT with a payload"},
        {"0[1]", "CONNECT payload is not an object"},
        {"4", "CONNECT_ERROR payload is not an object or a text"},
        {"51-[\"b\",{\"_placeholder\":true,\"num\":0}]", "binary attachments are not supported"},
        {"61-/t,3[{\"_placeholder\":true,\"num\":0}]", "binary attachments are not supported"},
        {"5[\"b\"]", "malformed attachment count"},
        {"51", "malformed attachment count"},
        {"21,2", "invalid JSON payload"},
        {"2   ", "empty payload"},
    };
    for (const auto& [text, error] : cases) {
        const PacketDecoded d = DecodePacket(QString::fromUtf8(text));
        EXPECT_FALSE(d.ok) << text;
        EXPECT_TRUE(d.error.startsWith(QString::fromUtf8(error))) << text << " : " << d.error.toStdString();
    }
    // Nesting deep enough to overflow a naive recursive parser.
    const QString deep = QStringLiteral("2") + QString(100000, u'[') + QString(100000, u']');
    EXPECT_FALSE(DecodePacket(deep).ok);
}

// Received packets are read from their UTF-8 text in place: every text must give what the
// QJsonValue decoder gives (the same packets taken, the same errors), and the usual events and
// acknowledgements must come through without any QJsonArray being built.
TEST(PacketCodec, ReceivedPacketsReadInPlaceAgreeWithTheJsonDecoder)
{
    struct Case {
        const char* text;
        bool inPlace; // an event or acknowledgement the text reader takes as it is
    };
    const Case cases[] = {
        {"2[\"tick\",1]", true},
        {"2[\"tick\"]", true},
        {"2[ \"tick\" ]", true},
        {"2[\"tick\" , {\"a\":[1,{\"b\":null}]} , \"x\" ]  ", true},
        {"2/t,7[\"JoinRoom\",{\"roomId\":\"r\"}]", true},
        {"2[\"t\\u00e9\\\"k\",\"\\ud83c\\udca1\"]", true},
        {"2[\"ünï ♠ 🂡\",\"ü\"]", true},
        {"2/t,[\"e\",{\"k\":1,\"k\":2}]", true},
        {"3/t,12[null,{\"status\":\"success\"}]", true},
        {"30[]", true},
        {"30[ ]", true},
        {"29007199254740991[\"e\"]", true},
        // Read by the QJsonValue decoder, to the same outcome.
        {"2 [\"tick\",1]", false},
        {"0{\"sid\":\"abc\"}", false},
        {"1/t,", false},
        {"4/x,\"old style\"", false},
        {"2[\"broken\",", false},
        {"2[\"a\",]", false},
        {"2[\"a\",1,]", false},
        {"2[\"a\" 1]", false},
        {"2[\"a\"]x", false},
        {"2[\"a\"]]", false},
        {"2[]", false},
        {"2[1]", false},
        {"2{\"a\":1}", false},
        {"3[1]", false},
        {"3123456789012345678[1]", false},
        {"39007199254740992[1]", false},
        {"2[\"a\",01]", false},
        {"2[\"a\",1e400]", false},
        {"2[\"a\",\"\\u12\"]", false},
        {"51-[\"b\",{\"_placeholder\":true,\"num\":0}]", false},
        {"2/t", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const PacketDecoded expected = DecodePacket(text);
        const PacketDecoded got = DecodeIncoming(text.toUtf8());
        ASSERT_EQ(got.ok, expected.ok) << c.text;
        if (!expected.ok) {
            EXPECT_EQ(got.error, expected.error) << c.text;
            continue;
        }
        const Packet& p = got.packet;
        EXPECT_EQ(p.type, expected.packet.type) << c.text;
        EXPECT_EQ(p.nsp, expected.packet.nsp) << c.text;
        EXPECT_EQ(p.id, expected.packet.id) << c.text;
        const bool withArgs = p.type == PacketType::Event || p.type == PacketType::Ack;
        if (!withArgs) {
            EXPECT_EQ(p.data, expected.packet.data) << c.text;
            continue;
        }
        EXPECT_EQ(p.args.arrayBuilt(), !c.inPlace) << c.text;
        // The arguments' text is one JSON array on its own, and holds what the decoder gave.
        QJsonParseError error{};
        const QJsonDocument own = QJsonDocument::fromJson(p.args.text().toByteArray(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << c.text;
        QJsonArray args = expected.packet.data.toArray();
        if (p.type == PacketType::Event) {
            EXPECT_EQ(p.event, args.takeAt(0).toString()) << c.text;
        }
        EXPECT_EQ(own.array(), args) << c.text;
        EXPECT_EQ(p.args.array(), args) << c.text;
    }
}

TEST(PacketCodec, EngineFramesAndHandshake)
{
    EXPECT_EQ(DecodeEngine(u"2").packet.type, EngineType::Ping);
    EXPECT_EQ(DecodeEngine(u"42[\"a\"]").packet.data, QStringLiteral("2[\"a\"]"));
    EXPECT_EQ(DecodeEngine(u"6").packet.type, EngineType::Noop);
    EXPECT_FALSE(DecodeEngine(u"").ok);
    EXPECT_FALSE(DecodeEngine(u"7").ok);
    EXPECT_FALSE(DecodeEngine(u"b4AAA").ok); // base64 binary of the polling transport
    EXPECT_EQ(EncodeEngine(EngineType::Pong), QStringLiteral("3"));

    const OpenDecoded open = DecodeOpen(u"{\"sid\":\"s1\",\"upgrades\":[],\"pingInterval\":300,\"pingTimeout\":200,\"maxPayload\":1000000}");
    ASSERT_TRUE(open.ok);
    EXPECT_EQ(open.info.sid, QStringLiteral("s1"));
    EXPECT_EQ(open.info.pingInterval, 300);
    EXPECT_EQ(open.info.pingTimeout, 200);
    for (const char16_t* bad : {u"", u"[]", u"{}", u"{\"sid\":\"\"}", u"{\"sid\":1}", u"{\"sid\":\"s\",\"pingInterval\":0}",
                                u"{\"sid\":\"s\",\"pingTimeout\":-5}", u"{\"sid\":\"s\",\"pingInterval\":0.2}", u"{\"sid\":\"s\",\"pingInterval\":\"25000\"}", u"{\"sid\":\"s\",\"pingInterval\":1e300}"})
        EXPECT_FALSE(DecodeOpen(bad).ok) << QString::fromUtf16(bad).toStdString();
}

TEST(PacketCodec, EncodesEventsWithNamespaceAndId)
{
    Packet p;
    p.type = PacketType::Event;
    p.nsp = QStringLiteral("/cash_regular_texas");
    p.id = 3;
    p.data = QJsonArray{QStringLiteral("newsBlog"), QJsonValue::Null};
    EXPECT_EQ(EncodePacket(p), QStringLiteral("2/cash_regular_texas,3[\"newsBlog\",null]"));
    Packet connect;
    connect.type = PacketType::Connect;
    EXPECT_EQ(EncodePacket(connect), QStringLiteral("0"));
    connect.nsp = QStringLiteral("/t");
    EXPECT_EQ(EncodePacket(connect), QStringLiteral("0/t,"));
}

// A fixed sequence of random draws, so that every branch of the jitter is exercised.
Backoff::Random Draws(std::vector<double> draws)
{
    auto index = std::make_shared<size_t>(0);
    return [draws, index] { return draws[(*index)++ % draws.size()]; };
}

TEST(Backoff, DelaysGrowFromTheMinimumWithJitterAndCap)
{
    struct Case {
        double min, max, jitter;
        std::vector<double> draws;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        // No jitter: 1, 2, 4 s then the 5 s cap.
        {1000, 5000, 0, {0.5}, {1000, 2000, 4000, 5000, 5000}},
        // r = 0.25: floor(2.5) = 2 is even, so the deviation floor(0.25 * 0.5 * ms) is subtracted.
        {1000, 5000, 0.5, {0.25}, {875, 1750, 3500, 5000}},
        // r = 0.15: floor(1.5) = 1 is odd, so it is added.
        {1000, 5000, 0.5, {0.15}, {1075, 2150, 4300, 5000}},
        // min above max (60 s and 5 s): the cap from the first attempt on, whatever the draw.
        {60000, 5000, 0.5, {0.05, 0.15, 0.99}, {5000, 5000, 5000, 5000}},
        // Zero min and max fall back to 100 ms and 10 s; a jitter above 1 means none.
        {0, 0, 1.5, {0.3}, {100, 200, 400, 800, 1600, 3200, 6400, 10000}},
        // Fractions are cut to whole milliseconds.
        {1.5, 100, 0, {0.0}, {1, 3, 6, 12}},
    };
    for (const Case& c : cases) {
        Backoff backoff(c.min, c.max, c.jitter, Draws(c.draws));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(backoff.duration(), c.expected[i]) << "min " << c.min << " max " << c.max << " attempt " << i;
        EXPECT_EQ(backoff.attempts(), c.expected.size());
        backoff.reset();
        EXPECT_EQ(backoff.attempts(), 0u);
    }
}

TEST(Backoff, HugeAttemptCountsStayAtTheMaximum)
{
    // 1000 * 2^n overflows a double from n = 1015 on; the delay must stay at the cap rather
    // than collapse to 0 ms.
    for (double draw : {0.05, 0.15, 0.55, 0.999}) {
        Backoff backoff(1000, 5000, 0.5, Draws({draw}));
        for (int i = 0; i < 3000; ++i) {
            const qint64 d = backoff.duration();
            if (i >= 3) {
                ASSERT_EQ(d, 5000) << "attempt " << i << " draw " << draw;
            }
        }
    }
    // A full jitter on a finite huge value can still go far below it, but never below zero,
    // and a maximum beyond 2^31 - 1 ms does not wrap negative.
    Backoff wide(1000, 1e12, 1.0, Draws({0.9999999}));
    for (int i = 0; i < 2000; ++i) {
        const qint64 d = wide.duration();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 2147483647);
    }
}

} // namespace

#include "net/socketio/manager.h"

namespace {

TEST(Backoff, ManagerOptionsReachTheBackoff)
{
    struct Case {
        double delay, delayMax;
        std::vector<qint64> expected; // without jitter
    };
    const Case cases[] = {
        {1000, 5000, {1000, 2000, 4000, 5000}}, // the reference client's defaults
        {60000, 5000, {5000, 5000, 5000}},      // the connection layer's 60 s delay, 5 s maximum
        {0, 0, {1000, 2000, 4000, 5000}},       // zero means the default, as in the reference
    };
    for (const Case& c : cases) {
        sio::Options o;
        o.autoConnect = false;
        o.reconnectionDelay = c.delay;
        o.reconnectionDelayMax = c.delayMax;
        o.randomizationFactor = 0;
        sio::Manager manager(QUrl(QStringLiteral("http://127.0.0.1:9")), o);
        for (qint64 expected : c.expected)
            EXPECT_EQ(manager.backoff().duration(), expected) << c.delay << "/" << c.delayMax;
    }
}

TEST(EngineUrl, PathAndQueryInOrder)
{
    const QList<QPair<QString, QString>> query{{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("x y")}};
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://h:3000", "", "ws://h:3000/socket.io/?EIO=4&transport=websocket&b=2&a=x%20y"},
        {"https://h", "", "wss://h/socket.io/?EIO=4&transport=websocket&b=2&a=x%20y"},
        {"http://h:1/socket.io/", "", "ws://h:1/socket.io/?EIO=4&transport=websocket&b=2&a=x%20y"},
        {"http://h:1/", "", "ws://h:1/socket.io/?EIO=4&transport=websocket&b=2&a=x%20y"},
        {"ws://h/custom/", "", "ws://h/custom/?EIO=4&transport=websocket&b=2&a=x%20y"},
        {"http://h", "engine", "ws://h/engine?EIO=4&transport=websocket&b=2&a=x%20y"},
    };
    for (const auto& [address, path, expected] : cases)
        EXPECT_EQ(sio::Manager::EngineUrl(QUrl(QString::fromLatin1(address)), QString::fromLatin1(path), query).toString(QUrl::FullyEncoded).toStdString(),
                  expected)
            << address;
}

} // namespace
