// Measures the Socket.IO client against a running server (tests/peers/server.js):
//   receive  events per second pushed by the server ("blast")
//   send     events per second sent to the server, until the server has counted them all
//   rtt      acknowledgement round trips per second, one outstanding at a time
//   latency  round-trip time of acknowledged events sent at a fixed rate: median and p99
// and, for receive and send, the client's own CPU time per event. Prints one JSON object. bench/sio_bench.js measures the reference client the same way.
//
//   sio_bench URL [--events N] [--round-trips N] [--rate PER_S] [--seconds S] [--log]
// --log keeps the per-packet debug log on (written to a sink that drops it), as in the app.
#include "core/log.h"
#include "net/socketio/manager.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this process (all threads), in microseconds.
double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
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
    Log::SetSink([](const QString&) {});

    sio::Options options;
    options.logPackets = log;
    sio::Manager manager(QUrl(args[1]), options);
    sio::Socket* socket = manager.socket(QStringLiteral("/bench"));
    socket->on(QStringLiteral("connect"), [](const QJsonArray&) { Poke(); });
    if (!Wait([&] { return socket->connected(); }, 20000)) {
        std::fprintf(stderr, "sio_bench: could not connect to %s\n", qPrintable(args[1]));
        return 1;
    }
    const QJsonObject payload = Payload();

    // Warm-up: a few of each so that allocators and caches are in steady state.
    {
        int got = 0;
        socket->on(QStringLiteral("blast"), [&](const QJsonArray&) { ++got; Poke(); });
        socket->emitEvent(QStringLiteral("blast"), {1000, payload});
        Wait([&] { return got >= 1000; });
        socket->offAll(QStringLiteral("blast"));
    }

    // Receive: the server pushes `events` events.
    int received = 0;
    socket->on(QStringLiteral("blast"), [&](const QJsonArray& a) { received += a.at(0).isObject() ? 1 : 0; Poke(); });
    auto start = Clock::now();
    double cpu = CpuMicros();
    socket->emitEvent(QStringLiteral("blast"), {events, payload});
    Wait([&] { return received >= events; });
    const double receivePerS = received / Seconds(start);
    const double receiveCpu = (CpuMicros() - cpu) / received;
    socket->offAll(QStringLiteral("blast"));

    // Send: `events` events, then the server's count of what it has received.
    double before = -1;
    socket->emitEvent(QStringLiteral("count"), {}, [&](const QJsonArray& a) { before = a.at(0).toDouble(); Poke(); });
    Wait([&] { return before >= 0; });
    start = Clock::now();
    cpu = CpuMicros();
    for (int i = 0; i < events; ++i)
        socket->emitEvent(QStringLiteral("sink"), {payload});
    double after = -1;
    socket->emitEvent(QStringLiteral("count"), {}, [&](const QJsonArray& a) { after = a.at(0).toDouble(); Poke(); });
    Wait([&] { return after >= 0; });
    const double sendPerS = (after - before - 1) / Seconds(start);
    const double sendCpu = (CpuMicros() - cpu) / events;

    // Round trips, one at a time.
    int done = 0;
    std::function<void()> next = [&] {
        socket->emitEvent(QStringLiteral("echo"), {payload}, [&](const QJsonArray&) {
            if (++done < roundTrips)
                next();
            Poke();
        });
    };
    start = Clock::now();
    next();
    Wait([&] { return done >= roundTrips; });
    const double rttPerS = done / Seconds(start);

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
    Wait([&] { return int(latencies.size()) >= total; });
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    const double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, size_t(latencies.size() * 0.99))];

    std::printf("{\"client\":\"cpp\",\"receive_per_s\":%.0f,\"send_per_s\":%.0f,\"round_trips_per_s\":%.0f,"
                "\"latency_median_us\":%.1f,\"latency_p99_us\":%.1f,\"receive_cpu_us\":%.2f,\"send_cpu_us\":%.2f,\"log\":%s}\n",
        receivePerS, sendPerS, rttPerS, median, p99, receiveCpu, sendCpu, log ? "true" : "false");
    socket->disconnect();
    return 0;
}
