// Requests a second that the connection (Lobby) sends while the server answers every
// "ReconnectPlayer" with a refusal that does not end the rejoin ("Too many requests."), and the
// CPU the app's process spends meanwhile.
//
//   rejoin_rate [seconds] [peer script]
//
// seconds: how long to watch (default 12); peer script: the scripted socket.io server (default
// tests/net/connection_peer.js). The connection runs with the app's own options (reconnection
// delay 60 s capped at 5 s, randomization 0.5), logged in, on no login screen. Counted: the
// "Emit ReconnectPlayer" lines of the debug log (one per request sent) after the first request.
#include "core/log.h"
#include "net/connection_ui.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "support/node_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

struct QuietUi : ConnectionUi {
    void DisplayLoader(const QString&) override {}
    void HideLoader() override {}
    void DisplayMessagePanel(const QString&, std::function<void()>) override {}
    void HidePopup() override {}
    bool HasInternetConnection() override { return true; }
};

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 12;
    const QString script = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QM_SOURCE_DIR "/tests/net/connection_peer.js");

    sio::test::NodePeer peer;
    if (!peer.start(script)) {
        std::fprintf(stderr, "rejoin_rate: %s\n", qPrintable(peer.errorText()));
        return 1;
    }
    sio::Options controlOptions;
    controlOptions.query = {{QStringLiteral("control"), QStringLiteral("1")}};
    controlOptions.logPackets = false;
    sio::Manager control(peer.url(), controlOptions);
    sio::Socket* controlSocket = control.socket(QStringLiteral("/control"));
    if (!QTest::qWaitFor([&] { return controlSocket->connected(); }, 15000))
        return 1;
    bool set = false;
    const QJsonArray refusal = QJsonDocument::fromJson(R"([{"status":"failed","result":null,"message":"Too many requests."}])").array();
    controlSocket->emitEvent(QStringLiteral("answerAlways"), QJsonArray{QStringLiteral("ReconnectPlayer"), refusal},
                             [&](const QJsonArray&) { set = true; });
    if (!QTest::qWaitFor([&] { return set; }, 15000))
        return 1;

    qint64 sent = 0;
    Log::SetSink([&](const QString& line) {
        if (line.startsWith(QStringLiteral("Emit ReconnectPlayer")))
            ++sent;
    });
    QuietUi ui;
    ConnectionHost nothingOnView;
    ServerSettings server;
    server.baseUrl = peer.url().toString();
    Lobby lobby(ui, nothingOnView, server, ConnectionSettings{QStringLiteral("bench-device"), {}, {}});
    struct BenchPlayer final : RequestContext {
        QString PlayerId() const override { return QStringLiteral("bench-player"); }
    } context;
    SocketGamemanager requests(lobby, context);
    lobby.SetRequests(&requests);
    lobby.ConnectToSocket();
    if (!QTest::qWaitFor([&] { return lobby.RootSocket()->connected(); }, 15000))
        return 1;

    lobby.ReconnectPlayerCall();
    const qint64 first = sent;
    const double cpu0 = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop watch;
    QTimer::singleShot(int(seconds * 1000), &watch, &QEventLoop::quit);
    watch.exec();
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = CpuSeconds() - cpu0;
    const qint64 more = sent - first;
    std::printf("rejoin refused for %.1f s: %lld requests after the first, %.1f requests/s; app CPU %.1f %% of a core\n",
                wall, static_cast<long long>(more), more / wall, 100 * cpu / wall);
    std::fflush(stdout);
    Log::SetSink([](const QString&) {}); // the connection's closing lines are not the figure's
    return 0;
}
