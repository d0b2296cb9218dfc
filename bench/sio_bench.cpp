// Measures the Socket.IO client against a running server (bench/peers/ws_server.js for the
// figures, tests/peers/server.js for a check against socket.io itself):
//   receive  events per second pushed by the server ("blast")
//   send     events per second sent to the server, until the server has counted them all
//   rtt      acknowledgement round trips per second, one outstanding at a time
//   latency  round-trip time of acknowledged events sent at a fixed rate: median and p99
// and, for receive, send and rtt, the client's own CPU time (user + system, getrusage) per event
// and the server's CPU time over the same phase, when the server reports it ("stats"). Checks
// what arrives (counts, payloads) and exits with 1 when something is missing or wrong. Prints
// one JSON object; bench/sio_bench.js measures the reference client the same way.
//
//   sio_bench URL [--events N] [--round-trips N] [--rate PER_S] [--seconds S] [--log]
// --log switches the per-packet debug log on (written to a sink that drops it); without it the
// log is off, as in a release build of the app, and nothing of its lines is built. Pushed events
// and acknowledgements are read as the app reads them: the record decoded from the arguments'
// text (the reference client's listeners get parsed objects).
#include "core/json/decode_text.h"
#include "core/log.h"
#include "net/socketio/manager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(const timeval& t)
{
    return double(t.tv_sec) * 1e6 + double(t.tv_usec);
}

// User + system CPU time of this process (all threads), in microseconds.
double CpuMicros()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Micros(usage.ru_utime) + Micros(usage.ru_stime);
}

// The system (kernel) part of it.
double SystemMicros()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Micros(usage.ru_stime);
}

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

QJsonObject Payload()
{
    // The size and shape of a typical pushed table event.
    return QJsonObject{{QStringLiteral("roomId"), QStringLiteral("room-7f3a")},
                       {QStringLiteral("playerId"), QStringLiteral("player-1234")},
                       {QStringLiteral("seatIndex"), 3},
                       {QStringLiteral("betAmount"), QStringLiteral("1500")},
                       {QStringLiteral("action"), 4},
                       {QStringLiteral("cards"), QJsonArray{QStringLiteral("AS"), QStringLiteral("KD")}},
                       {QStringLiteral("totalTablePotAmount"), 12750.5}};
}

// The payload as a record, as a presenter decodes it.
struct Pushed {
    QString roomId;
    QString playerId;
    int seatIndex = 0;
    QString betAmount;
    int action = 0;
    QStringList cards;
    double totalTablePotAmount = 0;
    static constexpr auto fields = std::tuple{
        Json::Field{"roomId", &Pushed::roomId},
        Json::Field{"playerId", &Pushed::playerId},
        Json::Field{"seatIndex", &Pushed::seatIndex},
        Json::Field{"betAmount", &Pushed::betAmount},
        Json::Field{"action", &Pushed::action},
        Json::Field{"cards", &Pushed::cards},
        Json::Field{"totalTablePotAmount", &Pushed::totalTablePotAmount},
    };
    bool operator==(const Pushed&) const = default;
};

// The payload's record when the arguments are exactly [payload].
std::optional<Pushed> Read(const Json::Args& args)
{
    auto decoded = Json::DecodePacketText<Pushed>(args);
    if (!decoded.ok())
        return std::nullopt;
    return std::move(decoded).value();
}

// Runs the event loop until `done` holds. The loop is woken by every callback (Poke), not
// polled, so that waiting adds no delay of its own to what is measured.
QEventLoop* g_loop = nullptr;
std::function<bool()> g_done;

void Poke()
{
    if (g_loop && g_done && g_done())
        g_loop->quit();
}

bool Wait(const std::function<bool()>& done, int ms = 120000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(ms);
    g_loop = &loop;
    g_done = done;
    loop.exec();
    g_loop = nullptr;
    g_done = nullptr;
    return done();
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "sio_bench: %s\n", what);
    std::exit(1);
}

// The server's CPU time in microseconds, or NaN when it does not tell ("stats" unknown to it).
double ServerCpu(sio::Socket& socket)
{
    bool answered = false;
    double cpu = std::nan("");
    socket.emitEvent(QStringLiteral("stats"), {}, [&](const QJsonArray& a) {
        const QJsonValue v = a.at(0).toObject().value(QLatin1String("cpu_us"));
        if (v.isDouble())
            cpu = v.toDouble();
        answered = true;
        Poke();
    });
    if (!Wait([&] { return answered; }, 20000))
        Fail("no answer to stats");
    return cpu;
}

// JSON number or null.
std::string Number(double v, int decimals)
{
    if (!std::isfinite(v))
        return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sio_bench URL [--events N] [--round-trips N] [--rate PER_S] [--seconds S] [--log]\n");
        return 2;
    }
    auto option = [&](const char* name, double fallback) {
        const int i = args.indexOf(QString::fromLatin1(name));
        return i > 0 && i + 1 < args.size() ? args[i + 1].toDouble() : fallback;
    };
    const int events = int(option("--events", 200000));
    const int roundTrips = int(option("--round-trips", 20000));
    const double rate = option("--rate", 1000);
    const double seconds = option("--seconds", 3);
    const bool log = args.contains(QStringLiteral("--log"));
    if (log)
        Log::SetSink([](const QString&) {});

    sio::Options options;
    options.logPackets = true; // the app's setting: the lines are built only while the log is on
    sio::Manager manager(QUrl(args[1]), options);
    sio::Socket* socket = manager.socket(QStringLiteral("/bench"));
    socket->on(QStringLiteral("connect"), [](const QJsonArray&) { Poke(); });
    if (!Wait([&] { return socket->connected(); }, 20000)) {
        std::fprintf(stderr, "sio_bench: could not connect to %s\n", qPrintable(args[1]));
        return 1;
    }
    const QJsonObject payload = Payload();
    const std::optional<Pushed> expected = Read(QJsonArray{payload});
    if (!expected)
        Fail("the payload does not decode");

    // Warm-up: some of each phase, so that allocators, caches and the server's compiled code are
    // in steady state before anything is measured.
    {
        const int warm = 5000;
        int got = 0;
        bool same = true;
        socket->on(QStringLiteral("blast"), [&](const Json::Args& a) {
            same = same && Read(a) == expected;
            ++got;
            Poke();
        });
        socket->emitEvent(QStringLiteral("blast"), {warm, payload});
        if (!Wait([&] { return got >= warm; }))
            Fail("the warm-up events did not all arrive");
        if (!same)
            Fail("a pushed event differs from the payload asked for");
        socket->offAll(QStringLiteral("blast"));
        for (int i = 0; i < warm; ++i)
            socket->emitEvent(QStringLiteral("sink"), {payload});
        int echoes = 0;
        for (int i = 0; i < warm / 5; ++i)
            socket->emitEvent(QStringLiteral("echo"), {payload}, [&](const QJsonArray&) { ++echoes; Poke(); });
        if (!Wait([&] { return echoes >= warm / 5; }))
            Fail("the warm-up acknowledgements did not all come back");
    }

    // Receive: the server pushes `events` events.
    int received = 0;
    std::optional<Pushed> last;
    socket->on(QStringLiteral("blast"), [&](const Json::Args& a) {
        std::optional<Pushed> record = Read(a);
        if (record && ++received == events)
            last = std::move(record);
        Poke();
    });
    double serverCpu = ServerCpu(*socket);
    auto start = Clock::now();
    double cpu = CpuMicros();
    socket->emitEvent(QStringLiteral("blast"), {events, payload});
    if (!Wait([&] { return received >= events; }))
        Fail("the pushed events did not all arrive");
    const double receiveS = Seconds(start);
    const double receiveCpu = (CpuMicros() - cpu) / received;
    const double serverReceiveCpu = ServerCpu(*socket) - serverCpu;
    if (last != expected)
        Fail("the last pushed event differs from the payload");
    socket->offAll(QStringLiteral("blast"));

    // Send: `events` events, then the server's count of what it has received.
    double before = -1;
    socket->emitEvent(QStringLiteral("count"), {}, [&](const QJsonArray& a) { before = a.at(0).toDouble(); Poke(); });
    if (!Wait([&] { return before >= 0; }))
        Fail("no answer to count");
    serverCpu = ServerCpu(*socket);
    start = Clock::now();
    cpu = CpuMicros();
    for (int i = 0; i < events; ++i)
        socket->emitEvent(QStringLiteral("sink"), {payload});
    double after = -1;
    socket->emitEvent(QStringLiteral("count"), {}, [&](const QJsonArray& a) { after = a.at(0).toDouble(); Poke(); });
    if (!Wait([&] { return after >= 0; }))
        Fail("no answer to the second count");
    const double sendS = Seconds(start);
    const double sendCpu = (CpuMicros() - cpu) / events;
    const double serverSendCpu = ServerCpu(*socket) - serverCpu;
    // Between the two counts: the "stats" request, the events and the second count.
    if (after - before != events + 2)
        Fail("the server did not count every event sent");

    // Round trips, one at a time.
    int done = 0;
    bool echoed = true;
    std::function<void()> next = [&] {
        socket->emitEvent(QStringLiteral("echo"), {payload}, [&](const Json::Args& a) {
            echoed = echoed && Read(a) == expected;
            if (++done < roundTrips)
                next();
            Poke();
        });
    };
    serverCpu = ServerCpu(*socket);
    start = Clock::now();
    const double system = SystemMicros();
    cpu = CpuMicros();
    next();
    if (!Wait([&] { return done >= roundTrips; }))
        Fail("the round trips did not all come back");
    const double rttS = Seconds(start);
    const double rttCpu = (CpuMicros() - cpu) / done;
    const double rttSystem = (SystemMicros() - system) / done;
    const double serverRttCpu = ServerCpu(*socket) - serverCpu;
    if (!echoed)
        Fail("an acknowledgement differs from what was sent");

    // Latency at a fixed rate: each event's send time to its acknowledgement.
    const int total = int(rate * seconds);
    std::vector<double> latencies;
    latencies.reserve(size_t(total));
    int sent = 0;
    QTimer pacer;
    pacer.setTimerType(Qt::PreciseTimer);
    start = Clock::now();
    QObject::connect(&pacer, &QTimer::timeout, [&] {
        const int due = std::min(total, int(Seconds(start) * rate) + 1);
        for (; sent < due; ++sent) {
            const auto t0 = Clock::now();
            socket->emitEvent(QStringLiteral("echo"), {payload}, [&latencies, t0](const QJsonArray&) {
                latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                Poke();
            });
        }
        if (sent >= total)
            pacer.stop();
    });
    pacer.start(1);
    if (!Wait([&] { return int(latencies.size()) >= total; }))
        Fail("the paced acknowledgements did not all come back");
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    const double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, size_t(latencies.size() * 0.99))];

    // Server CPU per event and its share of a core over the phase (NaN when it does not tell).
    const auto perEvent = [](double us, int n) { return us / n; };
    const auto busy = [](double us, double s) { return us / 1e6 / s; };
    std::printf("{\"client\":\"cpp\",\"log\":%s,\"receive_per_s\":%.0f,\"send_per_s\":%.0f,\"round_trips_per_s\":%.0f,"
                "\"latency_median_us\":%.1f,\"latency_p99_us\":%.1f,"
                "\"receive_cpu_us\":%.3f,\"send_cpu_us\":%.3f,\"rtt_cpu_us\":%.3f,\"rtt_system_us\":%.3f,"
                "\"server_receive_cpu_us\":%s,\"server_send_cpu_us\":%s,\"server_rtt_cpu_us\":%s,"
                "\"server_receive_busy\":%s,\"server_send_busy\":%s,\"server_rtt_busy\":%s}\n",
                log ? "true" : "false", received / receiveS, events / sendS, done / rttS, median, p99,
                receiveCpu, sendCpu, rttCpu, rttSystem,
                Number(perEvent(serverReceiveCpu, received), 3).c_str(), Number(perEvent(serverSendCpu, events), 3).c_str(),
                Number(perEvent(serverRttCpu, done), 3).c_str(),
                Number(busy(serverReceiveCpu, receiveS), 3).c_str(), Number(busy(serverSendCpu, sendS), 3).c_str(),
                Number(busy(serverRttCpu, rttS), 3).c_str());
    socket->disconnect();
    return 0;
}
