// The client library against the real socket.io 4 server from npm (tests/peers/server.js)
// and a raw WebSocket peer that sends malformed frames. The timed cases run the client's
// timers on a manual clock (manual_clock.h) and step it to the millisecond; the others keep
// the default Qt timers on the event loop.
#include "core/json/decode_text.h"
#include "manual_clock.h"
#include "net/socketio/manager.h"
#include "support/node_peer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace sio;
using sio::test::Draws;
using sio::test::LogCapture;
using sio::test::ManualClock;
using sio::test::NodePeer;

namespace {

constexpr int kWait = 15000; // generous: the machine is shared

bool WaitFor(const std::function<bool()>& done, int ms = kWait)
{
    return QTest::qWaitFor(done, ms);
}

QString Text(const QJsonArray& args)
{
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

// Options that keep reconnection quick in tests.
Options Quick()
{
    Options o;
    o.reconnectionDelay = 100;
    o.reconnectionDelayMax = 300;
    o.timeout = 5000;
    return o;
}

// Records a socket's or manager's events as "name:args" lines, in arrival order.
struct Recorder {
    QStringList events;
    void watch(Socket* s, const QStringList& names)
    {
        for (const QString& name : names)
            s->on(name, [this, name, s](const QJsonArray& args) { events << s->nsp() + QStringLiteral(" ") + name + QStringLiteral(":") + Text(args); });
    }
    void watch(Manager* m, const QStringList& names)
    {
        for (const QString& name : names)
            m->on(name, [this, name](const QJsonArray& args) { events << QStringLiteral("manager ") + name + QStringLiteral(":") + Text(args); });
    }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    int indexOf(const QString& prefix, int from = 0) const
    {
        for (int i = from; i < events.size(); ++i)
            if (events[i].startsWith(prefix))
                return i;
        return -1;
    }
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start(QStringLiteral("server.js"), serverArgs())) << server.errorText().toStdString(); }
    virtual QStringList serverArgs() const { return {}; }

    // Emits and waits for the acknowledgement; returns its arguments.
    static QJsonArray Call(Socket* s, const QString& event, const QJsonArray& args)
    {
        std::optional<QJsonArray> answer;
        s->emitEvent(event, args, [&](const QJsonArray& a) { answer = a; });
        EXPECT_TRUE(WaitFor([&] { return answer.has_value(); })) << event.toStdString();
        return answer.value_or(QJsonArray());
    }

    NodePeer server;
};

TEST_F(ServerTest, RootAndSeveralNamespacesShareOneConnection)
{
    Manager manager(server.url(), Quick());
    Socket* root = manager.socket(QStringLiteral("/"));
    Socket* a = manager.socket(QStringLiteral("/cash_regular_texas"));
    Socket* b = manager.socket(QStringLiteral("cash_sng_texas")); // slash added
    EXPECT_EQ(b->nsp(), QStringLiteral("/cash_sng_texas"));
    EXPECT_EQ(manager.socket(QStringLiteral("/cash_regular_texas")), a);
    ASSERT_TRUE(WaitFor([&] { return root->connected() && a->connected() && b->connected(); }));
    EXPECT_FALSE(a->id().isEmpty());

    // Each answer comes back on the namespace that asked.
    for (Socket* s : {root, a, b})
        EXPECT_EQ(Text(Call(s, QStringLiteral("echo"), {s->nsp(), 7})), QStringLiteral("[\"%1\",7]").arg(s->nsp()));
    EXPECT_EQ(manager.engineUrl().query(), QStringLiteral("EIO=4&transport=websocket"));
    EXPECT_EQ(manager.engineUrl().path(), QStringLiteral("/socket.io/"));
}

TEST_F(ServerTest, ArgumentsWrittenAsTextKeepTheirKeyOrder)
{
    Manager manager(server.url(), Quick());
    Socket* root = manager.socket();
    // Sent before the namespace is connected (kept, then sent) and after.
    const QByteArray ordered = R"([{"username":"ann","password":"x","forceLogin":false,"AppId":"","ü":[1.5,null]}])";
    QStringList answers;
    ASSERT_TRUE(root->emitEventText(QStringLiteral("raw"), ordered, [&](const QJsonArray& a) { answers << a.at(0).toString(); }));
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    ASSERT_TRUE(root->emitEventText(QStringLiteral("raw"), " [null] ", [&](const QJsonArray& a) { answers << a.at(0).toString(); }));
    ASSERT_TRUE(root->emitEventText(QStringLiteral("raw"), "[]", [&](const QJsonArray& a) { answers << a.at(0).toString(); }));
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (QStringList{QString::fromUtf8(ordered), QStringLiteral("[null]"), QStringLiteral("[]")}));

    // Text that is not exactly one JSON array is refused, and the connection stays up.
    for (const char* bad : {"", "{}", "null", "[1],[2]", "[1,", "[\"x\"", "[1]]", "[1] x"})
        EXPECT_FALSE(root->emitEventText(QStringLiteral("raw"), bad)) << bad;
    EXPECT_FALSE(root->emitEventText(QStringLiteral("connect"), "[]"));
    EXPECT_EQ(Text(Call(root, QStringLiteral("echo"), {1})), QStringLiteral("[1]"));
    EXPECT_TRUE(root->connected());
}

TEST_F(ServerTest, ConnectingTwiceJoinsOnce)
{
    Manager manager(server.url(), Quick());
    Socket* root = manager.socket();
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));
    Socket* table = manager.socket(QStringLiteral("/table_5")); // CONNECT sent now
    table->connect();                                           // still unanswered
    manager.socket(QStringLiteral("/table_5"));
    int connects = 0;
    table->on(QStringLiteral("connect"), [&](const QJsonArray&) { ++connects; });
    ASSERT_TRUE(WaitFor([&] { return table->connected(); }));
    EXPECT_EQ(Call(root, QStringLiteral("members"), {QStringLiteral("/table_5")}).at(0).toInt(), 1);
    EXPECT_EQ(connects, 1);
}

TEST_F(ServerTest, RefusedNamespaceRaisesConnectErrorAndOthersStayUp)
{
    Manager manager(server.url(), Quick());
    Recorder rec;
    Socket* refused = manager.socket(QStringLiteral("/refused"));
    Socket* root = manager.socket();
    rec.watch(refused, {QStringLiteral("connect"), QStringLiteral("connect_error")});
    ASSERT_TRUE(WaitFor([&] { return rec.count(QStringLiteral("/refused connect_error")) == 1 && root->connected(); }));
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("/refused connect_error:[{\"data\":{\"reason\":\"test\"},\"message\":\"namespace refused\"}]")});
    EXPECT_FALSE(refused->connected());
    EXPECT_FALSE(refused->active());
    EXPECT_EQ(Text(Call(root, QStringLiteral("echo"), {1})), QStringLiteral("[1]"));
}

TEST_F(ServerTest, AcksAreMatchedByIdWhenAnsweredOutOfOrder)
{
    Manager manager(server.url(), Quick());
    Socket* root = manager.socket();
    QStringList answers;
    QMap<QString, int> calls;
    // Sent before the namespace is connected: kept and sent once it is.
    for (auto [ms, value] : {std::pair{600, "slow"}, {20, "fast"}, {300, "middle"}}) {
        const QString v = QString::fromLatin1(value);
        root->emitEvent(QStringLiteral("delayedEcho"), {ms, v}, [&, v](const QJsonArray& args) {
            answers << args.at(0).toString() + (args.at(0).toString() == v ? QString() : QStringLiteral("(mismatch)"));
            calls[v] += 1;
        });
    }
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("fast"), QStringLiteral("middle"), QStringLiteral("slow")}));
    EXPECT_EQ(calls.value(QStringLiteral("slow")), 1);
    EXPECT_EQ(root->pendingAcks(), 0);
}

TEST_F(ServerTest, AckArrayHoldsNullBeforeTheObject)
{
    Manager manager(server.url(), Quick());
    const QJsonArray args = Call(manager.socket(), QStringLiteral("nullFirst"), {});
    ASSERT_EQ(args.size(), 2);
    EXPECT_TRUE(args.at(0).isNull());
    EXPECT_EQ(args.last().toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
}

TEST_F(ServerTest, PushedEventsArriveInOrderAndListenersRunInRegistrationOrder)
{
    Manager manager(server.url(), Quick());
    Socket* s = manager.socket(QStringLiteral("/table_1"));
    QList<int> ticks;
    QStringList order;
    s->on(QStringLiteral("tick"), [&](const QJsonArray& a) { ticks << a.at(0).toInt(); order << QStringLiteral("first"); });
    const auto second = s->on(QStringLiteral("tick"), [&](const QJsonArray&) { order << QStringLiteral("second"); });
    Socket::ListenerId selfRemoving = 0;
    selfRemoving = s->on(QStringLiteral("tick"), [&](const QJsonArray&) { order << QStringLiteral("third"); s->off(selfRemoving); });
    s->on(QStringLiteral("tick"), [&](const QJsonArray&) { order << QStringLiteral("fourth"); });

    EXPECT_EQ(Call(s, QStringLiteral("push"), {1}).at(0).toInt(), 1);
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")}));

    EXPECT_TRUE(s->off(second));
    EXPECT_FALSE(s->off(second));
    order.clear();
    ticks.clear();
    // The acknowledgement is sent after the pushes, so all of them are in when it arrives.
    EXPECT_EQ(Call(s, QStringLiteral("push"), {500}).at(0).toInt(), 500);
    ASSERT_EQ(ticks.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(ticks[i], i);
    EXPECT_EQ(order.mid(0, 2), (QStringList{QStringLiteral("first"), QStringLiteral("fourth")}));

    s->offAll(QStringLiteral("tick"));
    EXPECT_EQ(s->listenerCount(QStringLiteral("tick")), 0);
}

// A record the test listeners decode from the event's text.
struct Seat {
    QString roomId;
    int chips = 0;
    static constexpr auto fields = std::tuple{Json::Field{"roomId", &Seat::roomId}, Json::Field{"chips", &Seat::chips}};
};

TEST_F(ServerTest, ListenersOfBothFormsShareOneEventAndTheArrayIsBuiltOnlyWhenAsked)
{
    Manager manager(server.url(), Quick());
    Socket* s = manager.socket(QStringLiteral("/table_1"));
    const QJsonObject payload{{QStringLiteral("roomId"), QStringLiteral("r1")}, {QStringLiteral("chips"), 250}};
    QStringList seen;
    s->on(QStringLiteral("blast"), [&](const Json::Args& args) {
        const auto seat = Json::DecodePacketText<Seat>(args);
        seen << QStringLiteral("text %1 %2 built:%3").arg(seat->roomId).arg(seat->chips).arg(args.arrayBuilt());
    });
    s->on(QStringLiteral("blast"), [&](const QJsonArray& args) {
        seen << QStringLiteral("array ") + Text(args);
    });
    s->on(QStringLiteral("blast"), [&](const Json::Args& args) {
        seen << QStringLiteral("after built:%1").arg(args.arrayBuilt());
    });
    ASSERT_TRUE(WaitFor([&] { return s->connected(); }));
    s->emitEvent(QStringLiteral("blast"), {2, payload});
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 6; }));
    const QString array = QStringLiteral("array [{\"chips\":250,\"roomId\":\"r1\"}]");
    const QStringList once{QStringLiteral("text r1 250 built:0"), array, QStringLiteral("after built:1")};
    EXPECT_EQ(seen, once + once); // each packet parsed afresh, once

    // An acknowledgement's callback reads its answer's text the same way.
    std::optional<Json::Decoded<Seat>> answer;
    s->emitEvent(QStringLiteral("echo"), {QStringLiteral("first"), payload}, [&](const Json::Args& args) {
        answer = Json::DecodePacketText<Seat>(args);
    });
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok()) << answer->error().toStdString();
    EXPECT_EQ((*answer)->chips, 250);
}

TEST_F(ServerTest, ServerDisconnectOfOneNamespaceLeavesTheOthers)
{
    Manager manager(server.url(), Quick());
    Recorder rec;
    Socket* root = manager.socket();
    Socket* table = manager.socket(QStringLiteral("/table_2"));
    rec.watch(table, {QStringLiteral("disconnect")});
    rec.watch(root, {QStringLiteral("disconnect")});
    ASSERT_TRUE(WaitFor([&] { return root->connected() && table->connected(); }));
    bool lateAck = false;
    table->emitEvent(QStringLiteral("delayedEcho"), {400, 1}, [&](const QJsonArray&) { lateAck = true; });
    table->emitEvent(QStringLiteral("kickMe"));
    ASSERT_TRUE(WaitFor([&] { return !rec.events.isEmpty(); }));
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("/table_2 disconnect:[\"io server disconnect\"]")});
    EXPECT_FALSE(table->active());
    EXPECT_EQ(table->pendingAcks(), 0);
    // The root namespace keeps working on the same connection, past the time the dropped
    // acknowledgement would have come.
    EXPECT_EQ(Call(root, QStringLiteral("delayedEcho"), {600, 2}).at(0).toInt(), 2);
    EXPECT_TRUE(root->connected());
    EXPECT_FALSE(lateAck);
    // Asking for the namespace again joins it again.
    manager.socket(QStringLiteral("/table_2"));
    ASSERT_TRUE(WaitFor([&] { return table->connected(); }));
}

TEST_F(ServerTest, KilledAndRestartedServerIsRejoinedWithListenersStillBound)
{
    const int port = server.port();
    Manager manager(server.url(), Quick());
    Recorder rec;
    Socket* root = manager.socket();
    Socket* table = manager.socket(QStringLiteral("/table_3"));
    rec.watch(&manager, {QStringLiteral("reconnect_attempt"), QStringLiteral("reconnecting"), QStringLiteral("reconnect"),
                         QStringLiteral("reconnect_failed")});
    rec.watch(root, {QStringLiteral("connect"), QStringLiteral("disconnect"), QStringLiteral("reconnect")});
    rec.watch(table, {QStringLiteral("connect"), QStringLiteral("disconnect")});
    QList<int> ticks;
    table->on(QStringLiteral("tick"), [&](const QJsonArray& a) { ticks << a.at(0).toInt(); });
    ASSERT_TRUE(WaitFor([&] { return root->connected() && table->connected(); }));
    const QString firstSid = table->id();
    rec.events.clear();

    server.kill();
    ASSERT_TRUE(WaitFor([&] { return rec.count(QStringLiteral("manager reconnect_attempt")) >= 2; }));
    EXPECT_FALSE(root->connected());
    ASSERT_TRUE(server.start(QStringLiteral("server.js"), {QStringLiteral("--port"), QString::number(port)}))
        << server.errorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return root->connected() && table->connected(); }));

    // Order: both namespaces lose the connection, attempts are counted up from 1, each
    // "reconnect_attempt" is followed by "reconnecting" with the same number, "reconnect"
    // reports the attempts it took, and only then do the namespaces connect again.
    const QStringList& e = rec.events;
    EXPECT_EQ(e.mid(0, 2), (QStringList{QStringLiteral("/ disconnect:[\"transport close\"]"),
                                        QStringLiteral("/table_3 disconnect:[\"transport close\"]")}));
    const int reconnect = rec.indexOf(QStringLiteral("manager reconnect:"));
    ASSERT_GT(reconnect, 0);
    int attempt = 0;
    for (int i = 2; i < reconnect; ++i) {
        if (e[i].startsWith(QStringLiteral("manager reconnect_attempt:"))) {
            ++attempt;
            EXPECT_EQ(e[i], QStringLiteral("manager reconnect_attempt:[%1]").arg(attempt));
            ASSERT_LT(i + 1, e.size());
            EXPECT_EQ(e[i + 1], QStringLiteral("manager reconnecting:[%1]").arg(attempt));
        }
    }
    EXPECT_GE(attempt, 2);
    EXPECT_EQ(e[reconnect], QStringLiteral("manager reconnect:[%1]").arg(attempt));
    EXPECT_EQ(e[reconnect + 1], QStringLiteral("/ reconnect:[%1]").arg(attempt)); // repeated on the socket
    EXPECT_GT(rec.indexOf(QStringLiteral("/ connect:"), reconnect), reconnect);
    EXPECT_GT(rec.indexOf(QStringLiteral("/table_3 connect:"), reconnect), reconnect);
    EXPECT_EQ(rec.count(QStringLiteral("manager reconnect_failed")), 0);
    EXPECT_NE(table->id(), firstSid);

    // The listener bound before the loss still receives.
    EXPECT_EQ(Call(table, QStringLiteral("push"), {3}).at(0).toInt(), 3);
    EXPECT_EQ(ticks, (QList<int>{0, 1, 2}));
    EXPECT_EQ(manager.backoff().attempts(), 0u); // reset after the success
}

TEST_F(ServerTest, OnTheManualClockEachAttemptComesAtExactlyTheBackoffDelay)
{
    const int port = server.port();
    ManualClock clock;
    Options o; // the library's own timings: 1 s doubling per attempt, at most 5 s, jitter 0.5
    o.timers = clock.timers;
    o.random = Draws({0.25, 0.75, 0.0625, 0.375, 0.25});
    // Draw r moves the nominal delay by floor(r * 0.5 * delay), down when floor(r * 10) is
    // even, up when odd: 1000 - 125, 2000 + 750, 4000 - 125; 8000 + 1500 and 16000 - 2000 are
    // both above the cap.
    const std::vector<qint64> delays{875, 2750, 3875, 5000, 5000};
    Manager manager(server.url(), o);
    Recorder rec;
    rec.watch(&manager, {QStringLiteral("reconnect_attempt"), QStringLiteral("reconnect_error"), QStringLiteral("reconnect")});
    Socket* root = manager.socket();
    QStringList reasons;
    root->on(QStringLiteral("disconnect"), [&](const QJsonArray& a) { reasons << a.at(0).toString(); });
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));

    server.kill();
    ASSERT_TRUE(WaitFor([&] { return !reasons.isEmpty(); }));
    EXPECT_EQ(reasons, QStringList{QStringLiteral("transport close")});
    EXPECT_TRUE(manager.reconnecting());
    for (size_t i = 0; i < delays.size(); ++i) {
        const int attempt = int(i) + 1;
        SCOPED_TRACE(attempt);
        const bool last = i + 1 == delays.size();
        if (last) { // the server is back before the last attempt, which therefore succeeds
            ASSERT_TRUE(server.start(QStringLiteral("server.js"), {QStringLiteral("--port"), QString::number(port)}))
                << server.errorText().toStdString();
        }
        clock.advanceMs(delays[i] - 1);
        EXPECT_EQ(rec.count(QStringLiteral("manager reconnect_attempt")), attempt - 1) << "one millisecond early";
        clock.advanceMs(1);
        ASSERT_EQ(rec.count(QStringLiteral("manager reconnect_attempt")), attempt);
        EXPECT_EQ(rec.events.last(), QStringLiteral("manager reconnect_attempt:[%1]").arg(attempt));
        if (!last) { // refused by the closed port: the next delay starts from this moment
            ASSERT_TRUE(WaitFor([&] { return rec.count(QStringLiteral("manager reconnect_error")) == attempt; }));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));
    EXPECT_EQ(rec.events.last(), QStringLiteral("manager reconnect:[5]"));
    EXPECT_EQ(manager.backoff().attempts(), 0u);
    EXPECT_FALSE(manager.reconnecting());
    EXPECT_EQ(Text(Call(root, QStringLiteral("echo"), {1})), QStringLiteral("[1]"));
}

class FastPingTest : public ServerTest {
    QStringList serverArgs() const override
    {
        return {QStringLiteral("--ping-interval"), QStringLiteral("300"), QStringLiteral("--ping-timeout"), QStringLiteral("200")};
    }
};

TEST_F(FastPingTest, FrozenServerIsNoticedAtExactlyPingIntervalPlusPingTimeout)
{
    ManualClock clock;
    Options o;
    o.reconnection = false;
    o.timers = clock.timers;
    Manager manager(server.url(), o);
    Socket* root = manager.socket();
    int pings = 0;
    manager.on(QStringLiteral("ping"), [&](const QJsonArray&) { ++pings; });
    QString reason;
    root->on(QStringLiteral("disconnect"), [&](const QJsonArray& a) { reason = a.at(0).toString(); });
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));
    // Several pings on the server's own clock, each answered in time: the server keeps the
    // connection, which it would close 200 ms after a ping without a pong.
    ASSERT_TRUE(WaitFor([&] { return pings >= 3; }));
    EXPECT_TRUE(root->connected());

    // The client's deadline runs from the last ping: 400 ms on, a ping re-arms it.
    clock.advanceMs(400);
    const int seen = pings;
    ASSERT_TRUE(WaitFor([&] { return pings > seen; }));
    server.pause();       // the TCP connection stays up, the server is silent
    clock.advanceMs(499); // 899 ms: past a deadline counted from the handshake
    EXPECT_TRUE(root->connected()) << "noticed before pingInterval + pingTimeout had passed";
    EXPECT_TRUE(reason.isEmpty());
    clock.advanceMs(1); // 500 ms since the last ping
    EXPECT_EQ(reason, QStringLiteral("ping timeout"));
    EXPECT_FALSE(root->connected());
    server.resume();
}

TEST(ReservedNames, OnlyTheReservedNamesAreRefusedWhateverTheyStartWith)
{
    // The reserved names, and names that share their first letters, a prefix or their letters in
    // another case with them, which are ordinary events.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("connect"), true},
        {QStringLiteral("connect_error"), true},
        {QStringLiteral("disconnect"), true},
        {QStringLiteral("disconnecting"), true},
        {QStringLiteral("newListener"), true},
        {QStringLiteral("removeListener"), true},
        {QStringLiteral("reconnect"), true},
        {QStringLiteral("reconnect_attempt"), true},
        {QStringLiteral("reconnecting"), true},
        {QStringLiteral("reconnect_error"), true},
        {QStringLiteral("reconnect_failed"), true},
        {QString(), false},
        {QStringLiteral("c"), false},
        {QStringLiteral("connected"), false},
        {QStringLiteral("Connect"), false},
        {QStringLiteral("disconnected"), false},
        {QStringLiteral("newListeners"), false},
        {QStringLiteral("rooms"), false},
        {QStringLiteral("reconnect_"), false},
        {QStringLiteral("echo"), false},
        {QStringLiteral("PlayerAction"), false},
        {QStringLiteral("\u00e9connect"), false},
    };
    Options options;
    options.autoConnect = false;
    options.reconnection = false;
    Manager manager(QUrl(QStringLiteral("http://127.0.0.1:9")), options);
    Socket* socket = manager.socket();
    for (const auto& [name, reserved] : cases) {
        EXPECT_EQ(Socket::IsReservedEvent(name), reserved) << name.toStdString();
        // A reserved name is not sent (nor kept for later); any other one is kept until connected.
        EXPECT_EQ(socket->emitEvent(name, QJsonArray{1}), !reserved) << name.toStdString();
    }
}

TEST(Reconnection, AttemptsUsedUpRaiseReconnectFailedOnceAndStop)
{
    // A port that nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();

    ManualClock clock;
    Options o = Quick();
    o.reconnectionAttempts = 3;
    o.reconnectionDelay = 20;
    o.reconnectionDelayMax = 50;
    o.randomizationFactor = 0; // 20, 40, then 50 ms
    o.timers = clock.timers;
    Manager manager(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), o);
    Recorder rec;
    rec.watch(&manager, {QStringLiteral("reconnect_attempt"), QStringLiteral("reconnect_failed"), QStringLiteral("error")});
    Socket* root = manager.socket();
    int connectErrors = 0;
    root->on(QStringLiteral("connect_error"), [&](const QJsonArray&) { ++connectErrors; });
    // Each try is refused on the event loop; the clock then moves on to the next attempt.
    int tries = 0;
    for (const qint64 delay : {20, 40, 50}) {
        ++tries;
        ASSERT_TRUE(WaitFor([&] { return rec.count(QStringLiteral("manager error")) == tries; }));
        clock.advanceMs(delay);
    }
    ASSERT_TRUE(WaitFor([&] { return rec.count(QStringLiteral("manager reconnect_failed")) == 1; }));
    QStringList attempts;
    for (const QString& e : rec.events)
        if (!e.startsWith(QStringLiteral("manager error")))
            attempts << e;
    EXPECT_EQ(attempts, (QStringList{QStringLiteral("manager reconnect_attempt:[1]"), QStringLiteral("manager reconnect_attempt:[2]"),
                                     QStringLiteral("manager reconnect_attempt:[3]"), QStringLiteral("manager reconnect_failed:[]")}));
    EXPECT_EQ(rec.count(QStringLiteral("manager error")), 4); // the first try and three attempts
    EXPECT_EQ(connectErrors, 4);
    EXPECT_FALSE(manager.reconnecting());
    clock.advanceMs(60000); // far more than any delay: nothing more happens
    EXPECT_EQ(rec.count(QStringLiteral("manager reconnect_attempt")), 3);
    EXPECT_FALSE(root->connected());
}

TEST(Reconnection, EachAttemptTimesOutAtExactlyTheTimeoutWhenTheServerNeverAnswers)
{
    QTcpServer silent; // accepts TCP, never speaks WebSocket
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ManualClock clock;
    Options o; // the library's own timeout: 20 s per attempt
    o.reconnectionAttempts = 1;
    o.random = Draws({0.25}); // the one reconnection delay: 1000 - 125 ms
    o.timers = clock.timers;
    Manager manager(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(silent.serverPort())), o);
    QStringList errors;
    int attempts = 0, failed = 0;
    manager.socket()->on(QStringLiteral("connect_error"), [&](const QJsonArray& a) { errors << a.at(0).toObject().value(QStringLiteral("message")).toString(); });
    manager.on(QStringLiteral("reconnect_attempt"), [&](const QJsonArray&) { ++attempts; });
    manager.on(QStringLiteral("reconnect_failed"), [&](const QJsonArray&) { ++failed; });

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The TCP connection is accepted (and kept open): the attempt waits for a handshake
        // that never comes.
        ASSERT_TRUE(WaitFor([&] { return silent.hasPendingConnections(); }));
        silent.nextPendingConnection(); // owned by the server
        clock.advanceMs(19999);
        EXPECT_EQ(errors.size(), attempt) << "timed out one millisecond early";
        clock.advanceMs(1);
        ASSERT_EQ(errors.size(), attempt + 1);
        EXPECT_EQ(errors.last(), QStringLiteral("timeout"));
        if (attempt == 0) {
            clock.advanceMs(874);
            EXPECT_EQ(attempts, 0);
            clock.advanceMs(1);
            ASSERT_EQ(attempts, 1);
        }
    }
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(manager.reconnecting());
}

TEST_F(ServerTest, QueryParametersReachTheServerInTheOrderSent)
{
    Options o = Quick();
    o.query = {{QStringLiteral("__sails_io_sdk_version"), QStringLiteral("0.12.13")},
               {QStringLiteral("zeta"), QStringLiteral("1")},
               {QStringLiteral("alpha"), QStringLiteral("a&b=c+d %/?#")},
               {QStringLiteral("device_id"), QStringLiteral("Gerät-♠")}};
    Manager manager(server.url(), o);
    const QString raw = Call(manager.socket(), QStringLiteral("query"), {}).at(0).toString();
    QStringList keys;
    QStringList values;
    for (const QString& pair : raw.split(u'&')) {
        keys << QUrl::fromPercentEncoding(pair.section(u'=', 0, 0).toUtf8());
        values << QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("EIO"), QStringLiteral("transport"), QStringLiteral("__sails_io_sdk_version"),
                                 QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("device_id")}));
    EXPECT_EQ(values.mid(2), (QStringList{QStringLiteral("0.12.13"), QStringLiteral("1"), QStringLiteral("a&b=c+d %/?#"), QStringLiteral("Gerät-♠")}));
}

TEST_F(ServerTest, MegabytePayloadsAndUnicodeTextBothWays)
{
    Manager manager(server.url(), Quick());
    Socket* root = manager.socket();
    const QString big(1000000, u'q');
    EXPECT_EQ(Call(root, QStringLiteral("length"), {big}).at(0).toInt(), 1000000);
    const QJsonArray echoed = Call(root, QStringLiteral("echo"), {QJsonObject{{QStringLiteral("blob"), big}}});
    EXPECT_EQ(echoed.at(0).toObject().value(QStringLiteral("blob")).toString().size(), 1000000);

    QString pushed;
    root->on(QStringLiteral("big"), [&](const QJsonArray& a) { pushed = a.at(0).toString(); });
    root->emitEvent(QStringLiteral("pushBig"), {1000000});
    ASSERT_TRUE(WaitFor([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(pushed.size(), 1000000);

    const QString unicode = QStringLiteral("Ünïcødé ♠♥♦♣ 🂡 日本語 \"quoted\" \\ \n\t\u0001");
    EXPECT_EQ(Call(root, QStringLiteral("echo"), {unicode}).at(0).toString(), unicode);
    // JavaScript counts UTF-16 units, as QString does.
    EXPECT_EQ(Call(root, QStringLiteral("length"), {unicode}).at(0).toInt(), unicode.size());
    EXPECT_EQ(Call(root, unicode, {}).at(0).toObject().value(QStringLiteral("event")).toString(), unicode);
}

TEST_F(ServerTest, PendingAcksAreDroppedWhenTheSocketGoesAway)
{
    auto manager = std::make_unique<Manager>(server.url(), Quick());
    Socket* root = manager->socket();
    Socket* table = manager->socket(QStringLiteral("/table_4"));
    ASSERT_TRUE(WaitFor([&] { return root->connected() && table->connected(); }));
    int calls = 0;
    table->emitEvent(QStringLiteral("delayedEcho"), {300, 1}, [&](const QJsonArray&) { ++calls; });
    EXPECT_EQ(table->pendingAcks(), 1);
    table->disconnect();
    EXPECT_EQ(table->pendingAcks(), 0);
    EXPECT_FALSE(table->active());
    EXPECT_TRUE(root->connected()); // another namespace still holds the connection
    EXPECT_EQ(Call(root, QStringLiteral("delayedEcho"), {500, 2}).at(0).toInt(), 2);
    // The server was told: it saw the namespace leave, not the connection drop.
    EXPECT_EQ(Text(Call(root, QStringLiteral("reasons"), {})), QStringLiteral("[[\"/table_4 client namespace disconnect\"]]"));

    // Destroying the Manager with an acknowledgement in flight: never called, no crash.
    root->emitEvent(QStringLiteral("delayedEcho"), {100, 3}, [&](const QJsonArray&) { ++calls; });
    manager.reset();
    QTest::qWait(300);
    EXPECT_EQ(calls, 0);
}

TEST_F(ServerTest, ClosingTheLastNamespaceClosesTheConnectionAndCloseReopens)
{
    ManualClock clock;
    Options o = Quick();
    o.timers = clock.timers;
    Manager manager(server.url(), o);
    int attempts = 0;
    manager.on(QStringLiteral("reconnect_attempt"), [&](const QJsonArray&) { ++attempts; });
    Socket* root = manager.socket();
    QStringList reasons;
    root->on(QStringLiteral("disconnect"), [&](const QJsonArray& a) { reasons << a.at(0).toString(); });
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));
    EXPECT_FALSE(root->emitEvent(QStringLiteral("disconnect")));
    manager.close();
    EXPECT_EQ(reasons, QStringList{QStringLiteral("io client disconnect")});
    EXPECT_FALSE(manager.isOpen());
    clock.advanceMs(60000); // far longer than any reconnection delay: a client close does not reconnect
    EXPECT_FALSE(manager.reconnecting());
    EXPECT_EQ(attempts, 0);
    manager.open();
    ASSERT_TRUE(WaitFor([&] { return root->connected(); }));
    root->disconnect();
    EXPECT_FALSE(manager.isOpen());
}

TEST_F(ServerTest, ListenersMayDestroyTheManager)
{
    // A handler that tears the connection down (a logout, a reconnect from scratch) must not
    // leave the library running on freed memory, and later listeners are not called.
    auto manager = std::make_unique<Manager>(server.url(), Quick());
    Socket* root = manager->socket();
    int later = 0;
    root->on(QStringLiteral("tick"), [&](const QJsonArray&) { manager.reset(); });
    root->on(QStringLiteral("tick"), [&](const QJsonArray&) { ++later; });
    root->emitEvent(QStringLiteral("push"), {3});
    ASSERT_TRUE(WaitFor([&] { return !manager; }));
    QTest::qWait(200); // the remaining pushes arrive at a connection that is gone
    EXPECT_EQ(later, 0);

    auto second = std::make_unique<Manager>(server.url(), Quick());
    second->on(QStringLiteral("close"), [&](const QJsonArray&) { second.reset(); });
    Socket* s = second->socket();
    ASSERT_TRUE(WaitFor([&] { return s->connected(); }));
    s->emitEvent(QStringLiteral("kickMe")); // the last namespace leaves: the Manager closes
    ASSERT_TRUE(WaitFor([&] { return !second; }));
}

TEST(Tls, BadCertificateIsAConnectionError)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                              QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl is not available to make a test certificate";
    NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("server.js"), {QStringLiteral("--tls"), key, cert})) << server.errorText().toStdString();

    Options o;
    o.reconnection = false;
    Manager manager(server.url(QStringLiteral("https")), o);
    EXPECT_EQ(manager.engineUrl().scheme(), QStringLiteral("wss"));
    QString error;
    manager.socket()->on(QStringLiteral("connect_error"), [&](const QJsonArray& a) { error = a.at(0).toObject().value(QStringLiteral("message")).toString(); });
    ASSERT_TRUE(WaitFor([&] { return !error.isEmpty(); }));
    EXPECT_TRUE(error.startsWith(QStringLiteral("TLS certificate rejected"))) << error.toStdString();
    EXPECT_FALSE(manager.socket()->connected());
}

TEST(RawPeer, MalformedFramesAreLoggedAndSurvived)
{
    LogCapture log;
    NodePeer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("raw_peer.js"))) << peer.errorText().toStdString();
    Options o;
    o.reconnection = false;
    Manager manager(peer.url(), o);
    Socket* root = manager.socket();
    QStringList events;
    for (const QString& name : {QStringLiteral("after"), QStringLiteral("hidden"), QStringLiteral("odd"), QStringLiteral("connect"),
                                QStringLiteral("disconnect"), QStringLiteral("password")})
        root->on(name, [&events, name](const QJsonArray& a) { events << name + Text(a); });
    ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("after[1]")); }));
    // "connect" from the handshake only; none of the malformed frames reached a listener
    // (a packet for "/", written out, is the root namespace and is delivered).
    EXPECT_EQ(events, (QStringList{QStringLiteral("connect[]"), QStringLiteral("odd[]"), QStringLiteral("after[1]")}));
    EXPECT_TRUE(root->connected());

    for (const char* expected : {"unknown frame type '9'", "unknown packet type '7'", "unknown namespace /nope",
                                 "invalid JSON payload", "EVENT payload is not [name, ...]", "binary attachments are not supported",
                                 "acknowledgement for unknown id 999", "ACK without an id", "acknowledgement id too long",
                                 "DISCONNECT with a payload", "reserved name \"connect\"", "second handshake", "ignored binary frame"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(expected))) << expected;
    for (const QString& line : log.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("hunter2"))) << line.toStdString();

    // Still working: the peer answers each event twice with the same id; the callback runs once.
    int calls = 0;
    root->emitEvent(QStringLiteral("hello"), {}, [&](const QJsonArray& a) { calls += a.at(0).toString() == QStringLiteral("ok"); });
    ASSERT_TRUE(WaitFor([&] { return calls > 0 && log.contains(QStringLiteral("acknowledgement for unknown id 0")); }));
    EXPECT_EQ(calls, 1);
}

} // namespace
