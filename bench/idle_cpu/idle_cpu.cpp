// CPU and frames of the real app while nothing moves, or only one thing does.
//
//   build/bench/idle_cpu/idle_cpu [--seconds S] [--settle S] [--platform offscreen|xcb|xcb-gl|all]
//                                 [--no-sound] [--trace] [--only TEXT]
//
// The program runs itself once per platform as a child process: on the offscreen platform with
// the software renderer, and in a real X window (an Xvfb it starts, the xcb platform, GL on
// llvmpipe). Each child builds the app as main() does (AppContext, QQmlApplicationEngine,
// AppContext::MainWindowUrl()), drives it to each scene through its presenters, against the
// practice server (with and without bots) or the scripted socket.io server, waits `settle`
// seconds for the scene's own fades, then measures for `seconds`:
//   cpu     the app process's CPU time (user + system, all threads) per wall second
//   X       the X server's CPU time per second (xcb only: it receives every frame)
//   audio   the PulseAudio server's CPU time per second (null sink started here)
//   swaps/s frames swapped per second, renders: render passes in the whole window
//   ticks/s wake-ups of the app's Scheduler timer per second
// and, as the last column, the app's CPU as a share of the reference scene, the table redrawn
// whole 60 times a second in the same run (the machine is shared; ratios within one run are
// the figures to compare).
//
// --trace adds, per scene, every QML animation that is running (with its file, the item it
// belongs to and whether that item is visible) and every presenter signal raised at least
// once a second.
#include "app_driver.h"
#include "support/node_peer.h"
#include "support/practice_server.h"
#include "support/app_options.h"

#include "lobby/running_games.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "table/buyin_panel.h"
#include "table/game_panel.h"
#include "table/seats.h"
#include "shell/heap_trim.h"
#include "shell/render_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr char kReference[] = "reference: table redrawn at 60 Hz";

struct Settings {
    int seconds = 5;
    int settle = 2;
    bool sound = true;
    bool trace = false;
    bool memory = false; // print where the resident memory lies at the end of each scene
    QString only;        // measure only the scenes whose name contains this text
};

double SelfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// User + system CPU seconds of another process, from /proc; 0 when it cannot be read.
double ProcessCpuSeconds(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

qint64 PidFromEnv(const char* name)
{
    return qEnvironmentVariableIntValue(name);
}

bool IsAnimation(const QObject* o)
{
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass())
        if (qstrcmp(m->className(), "QQuickAbstractAnimation") == 0)
            return true;
    return false;
}

QString Describe(const QObject* o)
{
    QString text = QString::fromLatin1(o->metaObject()->className());
    if (QQmlContext* c = qmlContext(o)) {
        const QString id = c->nameForObject(o);
        if (!id.isEmpty())
            text += QStringLiteral(" id=") + id;
        text += QStringLiteral(" in ") + QFileInfo(c->baseUrl().path()).fileName();
    }
    if (!o->objectName().isEmpty())
        text += QStringLiteral(" \"") + o->objectName() + u'"';
    return text;
}

// Every running animation under `item`: "owner item -> animation, visible or not".
void RunningAnimations(QQuickItem* item, QStringList* out)
{
    std::function<void(QObject*)> scan = [&](QObject* o) {
        for (QObject* child : o->children()) {
            if (qobject_cast<QQuickItem*>(child))
                continue; // visited through the item tree
            if (IsAnimation(child) && child->property("running").toBool()) {
                out->append(QStringLiteral("%1 -> %2 (item %3)")
                                .arg(Describe(item), Describe(child),
                                     item->isVisible() ? QStringLiteral("visible") : QStringLiteral("HIDDEN")));
                continue;
            }
            scan(child);
        }
    };
    scan(item);
    for (QQuickItem* child : item->childItems())
        RunningAnimations(child, out);
}

// Counts every signal of the app's presenters (the objects the QML is given, and their
// descendants: seats, cards, tiles) while it lives.
class SignalCounter {
public:
    explicit SignalCounter(const QQmlApplicationEngine& engine, AppContext& context)
    {
        TableSeats& seats = *context.tableScreen().seats();
        for (int slot = 0; slot < seats.SeatCount(); ++slot) {
            PokerPlayer* seat = seats.seatView(slot);
            Watch(seat, QStringLiteral("seat%1").arg(slot));
            for (int i = 0; i < 4; ++i) {
                Watch(seat->card(i), QStringLiteral("seat%1/card%2").arg(slot).arg(i));
                Watch(seat->hiddenCard(i), QStringLiteral("seat%1/hiddenCard%2").arg(slot).arg(i));
                Watch(seat->showCard(i), QStringLiteral("seat%1/showCard%2").arg(slot).arg(i));
            }
        }
        int tile = 0;
        for (QObject* t : context.tableManager().MiniTables())
            Watch(t, QStringLiteral("tile%1").arg(tile++));
        static const char* const names[] = {"ui", "loginRegisterPanel", "lobbyPanel", "gameSelectionPanel",
                                            "gamePanel", "betPanel", "tableManager", "tableHand", "preBetPanel"};
        for (const char* name : names) {
            // The presenters are the window's properties, named as in Main.qml.
            QObject* root = engine.rootObjects().constFirst()->property(name).value<QObject*>();
            if (!root)
                continue;
            Watch(root, QString::fromLatin1(name));
            int n = 0;
            for (QObject* child : root->findChildren<QObject*>())
                Watch(child, QStringLiteral("%1/%2#%3").arg(QString::fromLatin1(name), QString::fromLatin1(child->metaObject()->className())).arg(n++));
        }
    }
    // "name.signal N/s" for every signal raised at least once a second.
    QStringList Busy(double seconds) const
    {
        QStringList out;
        for (const auto& [name, spy] : spies_)
            if (spy->count() >= seconds)
                out << QStringLiteral("%1 %2/s").arg(name).arg(double(spy->count()) / seconds, 0, 'f', 1);
        return out;
    }

private:
    void Watch(QObject* o, const QString& name)
    {
        const QMetaObject* m = o->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < m->methodCount(); ++i) {
            const QMetaMethod method = m->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            spies_.emplace_back(name + u'.' + QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(o, method));
        }
    }
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

// With --trace: what the items report through "qt.quick.dirty" while a scene is measured,
// counted per item and kind of change (addresses left out).
struct DirtyLog {
    static inline bool capturing = false;
    static inline std::map<QString, long> counts;
    static inline QtMessageHandler previous = nullptr;

    static void Install()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.quick.dirty.debug=true"));
        previous = qInstallMessageHandler(&DirtyLog::Handle);
    }
    // The item a line names, by its QML file, id and (for text) what it shows; the line is
    // written from inside the item's own update, so the address it prints is alive.
    static QString Key(const QString& text)
    {
        static const QRegularExpression item(QStringLiteral("(\\w+)\\(0x([0-9a-f]+)[,)]"));
        static const QRegularExpression change(QStringLiteral("\\) ?([A-Za-z|]+)\\s*$"));
        const QRegularExpressionMatch m = item.match(text);
        if (!m.hasMatch())
            return text.trimmed().left(120);
        auto* o = reinterpret_cast<QObject*>(quintptr(m.captured(2).toULongLong(nullptr, 16)));
        QString key = Describe(o);
        if (auto* i = qobject_cast<QQuickItem*>(o)) {
            const QVariant shown = i->property("text");
            if (shown.isValid())
                key += QStringLiteral(" text \"%1\"").arg(shown.toString().left(24));
            for (QQuickItem* p = i->parentItem(); p; p = p->parentItem())
                if (QQmlContext* c = qmlContext(p)) {
                    if (c->baseUrl() != (qmlContext(o) ? qmlContext(o)->baseUrl() : QUrl())) {
                        key += QStringLiteral(" under ") + QFileInfo(c->baseUrl().path()).fileName();
                        break;
                    }
                }
        }
        const QRegularExpressionMatch c = change.match(text);
        if (c.hasMatch())
            key += QStringLiteral(": ") + c.captured(1);
        return key;
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && qstrcmp(context.category, "qt.quick.dirty") == 0) {
            if (capturing)
                ++counts[Key(text)];
            return;
        }
        if (previous)
            previous(type, context, text);
    }
};

// One scene's figures; printed by the child as one tab-separated line for the parent.
struct Row {
    QString scene;
    double cpu = 0, xserver = 0, audio = 0, swapsPerSecond = 0, ticksPerSecond = 0;
    long renders = 0;
    double rssMb = 0;
};

// This process's resident memory in MB (VmRSS), 0 when it cannot be read.
double ResidentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// With --memory: where this process's resident memory lies, from /proc/self/smaps, as lines
// "what: RSS MB (anonymous MB)". The mappings are grouped: the malloc heap ([heap] and the
// anonymous maps, beside what malloc itself counts as in use and as free), the stacks, the
// font files, each shared library of at least 1 MB resident (the rest summed) and other files.
QStringList MemoryBreakdown()
{
    struct Sum {
        double rssKb = 0, anonKb = 0;
        int maps = 0;
    };
    std::map<QString, Sum> groups;
    std::map<QString, Sum> libraries;
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("memory: /proc/self/smaps unreadable")};
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$"));
    Sum* current = nullptr;
    Sum* library = nullptr;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            const QString path = m.captured(1).trimmed();
            library = nullptr;
            QString group;
            if (path.isEmpty())
                group = QStringLiteral("anonymous maps (malloc arenas, large blocks, thread stacks, JS heap)");
            else if (path == QLatin1String("[heap]"))
                group = QStringLiteral("[heap] (main malloc arena)");
            else if (path.startsWith(u'['))
                group = QStringLiteral("[stack], [vdso], [vvar]");
            else if (path.contains(QLatin1String("/fonts/")) || path.contains(QLatin1String("fontconfig")))
                group = QStringLiteral("fonts and the font cache");
            else if (path.contains(QLatin1String(".so"))) {
                group = QStringLiteral("shared libraries");
                library = &libraries[QFileInfo(path).fileName().section(QLatin1String(".so"), 0, 0)];
                ++library->maps;
            } else if (path.startsWith(QLatin1String("/memfd:")) || path.startsWith(QLatin1String("/dev/")))
                group = QStringLiteral("shared memory (memfd, /dev)");
            else
                group = QStringLiteral("other files (the program, locale data, caches)");
            current = &groups[group];
            ++current->maps;
            continue;
        }
        if (!current)
            continue;
        const bool rss = raw.startsWith("Rss:"), anon = raw.startsWith("Anonymous:");
        if (!rss && !anon)
            continue;
        const double kb = raw.mid(raw.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        (rss ? current->rssKb : current->anonKb) += kb;
        if (library)
            (rss ? library->rssKb : library->anonKb) += kb;
    }
    QStringList out;
    const auto mb = [](double kb) { return QString::number(kb / 1024.0, 'f', 1); };
    double total = 0;
    for (const auto& [name, sum] : groups)
        total += sum.rssKb;
    out << QStringLiteral("memory: resident %1 MB in all").arg(mb(total));
    for (const auto& [name, sum] : groups)
        out << QStringLiteral("memory: %1: %2 MB (anonymous %3 MB, %4 maps)")
                   .arg(name, mb(sum.rssKb), mb(sum.anonKb))
                   .arg(sum.maps);
    std::vector<std::pair<double, QString>> big;
    double smallKb = 0;
    for (const auto& [name, sum] : libraries) {
        if (sum.rssKb >= 1024)
            big.emplace_back(sum.rssKb, name);
        else
            smallKb += sum.rssKb;
    }
    std::sort(big.rbegin(), big.rend());
    for (const auto& [kb, name] : big)
        out << QStringLiteral("memory:   library %1: %2 MB").arg(name, mb(kb));
    out << QStringLiteral("memory:   %1 smaller libraries: %2 MB").arg(libraries.size() - big.size()).arg(mb(smallKb));
    // What malloc holds: in use, free inside its arenas (slack it has not given back), and in
    // blocks of their own (mmap); the number of arenas (one per thread that allocated, up to the
    // limit).
    const struct mallinfo2 info = mallinfo2();
    int arenas = 0;
    char* text = nullptr;
    size_t size = 0;
    if (FILE* stream = open_memstream(&text, &size)) {
        malloc_info(0, stream);
        std::fclose(stream);
        arenas = int(QByteArray(text, qsizetype(size)).count("<heap nr="));
        std::free(text);
    }
    out << QStringLiteral("memory: malloc: %1 MB in use, %2 MB free in %3 arenas, %4 MB in mmapped blocks")
               .arg(mb(double(info.uordblks) / 1024.0), mb(double(info.fordblks) / 1024.0))
               .arg(arenas)
               .arg(mb(double(info.hblkhd) / 1024.0));
    return out;
}

class Meter {
public:
    Meter(const Settings& settings, Scheduler& scheduler) : settings_(settings), scheduler_(scheduler) {}

    // Lets the scene settle (`settle` seconds, or at least `minSettle`), then measures it
    // (`perFrame`, when given, runs on a 60 Hz timer).
    void Measure(const QString& scene, e2e::RunningApp& app, const std::function<void()>& perFrame = {},
                 double minSettle = 0)
    {
        if (!settings_.only.isEmpty() && !scene.contains(settings_.only))
            return;
        QTest::qWait(int(std::max(double(settings_.settle), minSettle) * 1000));
        std::atomic<long> swaps{0}, renders{0};
        QQuickWindow* window = app.window;
        auto a = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&] { ++swaps; }, Qt::DirectConnection);
        auto b = QObject::connect(
            window, &QQuickWindow::afterRendering, window, [&] { ++renders; }, Qt::DirectConnection);
        std::optional<SignalCounter> counter;
        if (settings_.trace)
            counter.emplace(*app.engine, *app.context);
        QTimer drive;
        if (perFrame) {
            drive.setTimerType(Qt::PreciseTimer);
            QObject::connect(&drive, &QTimer::timeout, perFrame);
            drive.start(16);
        }
        const qint64 xPid = PidFromEnv("QM_BENCH_XSERVER_PID"), audioPid = PidFromEnv("QM_BENCH_AUDIO_PID");
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = SelfCpuSeconds(), x0 = ProcessCpuSeconds(xPid), audio0 = ProcessCpuSeconds(audioPid);
        const std::uint64_t ticks0 = scheduler_.TimerTicks();
        DirtyLog::counts.clear();
        DirtyLog::capturing = settings_.trace;
        QTest::qWait(settings_.seconds * 1000);
        DirtyLog::capturing = false;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        Row row;
        row.scene = scene;
        row.cpu = (SelfCpuSeconds() - cpu0) / seconds;
        row.xserver = (ProcessCpuSeconds(xPid) - x0) / seconds;
        row.audio = (ProcessCpuSeconds(audioPid) - audio0) / seconds;
        row.ticksPerSecond = double(scheduler_.TimerTicks() - ticks0) / seconds;
        drive.stop();
        QObject::disconnect(a);
        QObject::disconnect(b);
        row.swapsPerSecond = double(swaps.load()) / seconds;
        row.renders = renders.load();
        row.rssMb = ResidentMb();
        std::printf("ROW\t%s\t%.4f\t%.4f\t%.4f\t%.2f\t%ld\t%.2f\t%.1f\n", qPrintable(row.scene), row.cpu, row.xserver,
                    row.audio, row.swapsPerSecond, row.renders, row.ticksPerSecond, row.rssMb);
        if (settings_.memory)
            for (const QString& line : MemoryBreakdown())
                std::printf("TRACE\t%s\t%s\n", qPrintable(scene), qPrintable(line));
        if (settings_.trace) {
            QStringList animations;
            RunningAnimations(window->contentItem(), &animations);
            for (const QString& line : animations)
                std::printf("TRACE\t%s\tanimation: %s\n", qPrintable(scene), qPrintable(line));
            for (const QString& line : counter->Busy(seconds))
                std::printf("TRACE\t%s\tsignal: %s\n", qPrintable(scene), qPrintable(line));
            std::vector<std::pair<long, QString>> dirty;
            for (const auto& [text, n] : DirtyLog::counts)
                if (n >= seconds)
                    dirty.emplace_back(n, text);
            std::sort(dirty.rbegin(), dirty.rend());
            for (size_t i = 0; i < dirty.size() && i < 12; ++i)
                std::printf("TRACE\t%s\tdirty: %.1f/s %s\n", qPrintable(scene), double(dirty[i].first) / seconds,
                            qPrintable(dirty[i].second));
        }
        std::fflush(stdout);
    }

private:
    const Settings& settings_;
    Scheduler& scheduler_;
};

void Fail(const char* step, e2e::RunningApp* app = nullptr)
{
    std::printf("FAIL\t%s%s\n", step,
                app ? qPrintable(QStringLiteral(" (dialog: ") + app->ui().messagePanel()->txtTitle() + u')') : "");
    std::fflush(stdout);
}

AppContext::Options Options(const QTemporaryDir& data, const QString& url, const QString& name, const Settings& s)
{
    AppContext::Options options = qm::test::AppOptions(data, url, QStringLiteral("bench-idle-") + name);
    options.sound = s.sound; // the app as players run it, with its sound player
    return options;
}

QString Screenshots()
{
    return QStringLiteral(QM_BINARY_DIR "/screenshots/idle_cpu");
}

int FindRoom(LobbyPanel& lobby, const QString& name)
{
    TableDataModel* rows = lobby.cashRows();
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->at(i).data.roomName == name)
            return i;
    return -1;
}

// Opens the 6-seat "Starter" table from the lobby and waits until it is drawn.
bool OpenStarter(e2e::RunningApp& app)
{
    LobbyPanel& lobby = app.context->lobbyScreen();
    int row = -1;
    e2e::WaitFor([&] { return (row = FindRoom(lobby, QStringLiteral("Starter"))) >= 0; }); // the list may be refilling
    if (row < 0)
        return false;
    GamePanel& table = app.context->tableScreen();
    // A tap right after the lobby came back may fall in the shell's guard against double
    // taps; it is tapped again until the table opens.
    for (int attempt = 0; attempt < 5; ++attempt) {
        lobby.OnGameButtonTap(row);
        if (e2e::WaitFor([&] { return table.shown() && !lobby.shown(); }, 3000))
            return e2e::WaitFor([&] { return !app.ui().loader()->visible(); });
    }
    return false;
}

// The practice server without bots: the login screen, then a table where the player sits
// alone, so no hand ever starts.
void RunWithoutBots(const Settings& s, Meter& meter, Scheduler& scheduler)
{
    qm::test::PracticeServer server;
    if (!server.Start({QStringLiteral("--bots"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("1")}))
        return Fail(qPrintable(QStringLiteral("practice server: ") + server.errorText()));
    QTemporaryDir data;
    e2e::RunningApp app(scheduler, Options(data, server.BaseUrl(), QStringLiteral("alone"), s), Screenshots());
    if (!app.window)
        return Fail("window");
    app.window->resize(1280, 720);
    LoginRegisterPanel& login = app.context->loginScreen();
    if (!e2e::WaitFor([&] { return login.shown() && login.loginScreen()->shown(); }))
        return Fail("login screen", &app);
    meter.Measure(QStringLiteral("login screen"), app);
    // The loader over the login screen (as while the first connection is being made): its
    // spinner is all that moves.
    app.ui().DisplayLoader(QString());
    meter.Measure(QStringLiteral("login screen, loader shown (spinner)"), app);
    app.ui().HideLoader();

    std::string why;
    if (!app.EnterLobby(QStringLiteral("IdleAlone"), &why))
        return Fail(why.c_str());
    if (!OpenStarter(app))
        return Fail("table without bots", &app);
    GamePanel& table = app.context->tableScreen();
    TableSeats& seats = *table.seats();
    int freeSlot = -1;
    e2e::WaitFor([&] {
        for (int slot = 0; slot < seats.SeatCount() && freeSlot < 0; ++slot)
            if (seats.seatButtonShown(slot))
                freeSlot = slot;
        return freeSlot >= 0;
    });
    if (freeSlot < 0)
        return Fail("free seat", &app);
    seats.OnSeatButtonTap(freeSlot);
    if (!e2e::WaitFor([&] { return table.buyin()->shown(); }))
        return Fail("buy-in dialog", &app);
    table.buyin()->OnSelectBuyinButtonTap();
    if (!e2e::WaitFor([&] { return table.hasJoin() && seats.GetOwnPlayer() != nullptr; }))
        return Fail("seated", &app);
    meter.Measure(QStringLiteral("idle table, seated alone"), app);
    app.Shot("idle_table_alone.png", 0);

    // Back to the lobby keeping the seat: the tile and the running-game notice.
    LobbyPanel& lobby = app.context->lobbyScreen();
    table.BackButtonTap();
    if (!e2e::WaitFor([&] { return lobby.shown() && !table.shown(); }))
        return Fail("back to the lobby", &app);
    meter.Measure(QStringLiteral("lobby, seated at a table (tile)"), app);
    app.Shot("lobby_seated.png", 0);
    // "My Games": the server lists the table and the running-game notice appears.
    lobby.runningGames()->RefreshRunningTable(true);
    if (!e2e::WaitFor([&] { return lobby.runningGames()->noticeIconVisible(); }))
        return Fail("running-game notice", &app);
    // Measured once the notice has had time for its few pulses.
    meter.Measure(QStringLiteral("lobby, running-game notice"), app, {}, 5);
    app.Shot("lobby_notice.png", 0);

    // The shell's loader over the lobby: its spinner is the one thing that moves.
    app.ui().DisplayLoader(QString());
    meter.Measure(QStringLiteral("lobby, loader shown (spinner)"), app);
    if (!app.ui().loader()->visible())
        Fail("the loader went away during its scene");
    app.ui().HideLoader();
}

// The practice server with three bots at every table: watching them play, then the lobby
// with the table kept as a tile, then the lobby after leaving it.
void RunWithBots(const Settings& s, Meter& meter, Scheduler& scheduler)
{
    qm::test::PracticeServer server;
    if (!server.Start({QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("2")}))
        return Fail(qPrintable(QStringLiteral("practice server: ") + server.errorText()));
    QTemporaryDir data;
    e2e::RunningApp app(scheduler, Options(data, server.BaseUrl(), QStringLiteral("bots"), s), Screenshots());
    if (!app.window)
        return Fail("window");
    app.window->resize(1280, 720);
    std::string why;
    if (!app.EnterLobby(QStringLiteral("IdleWatcher"), &why))
        return Fail(why.c_str());
    if (!OpenStarter(app))
        return Fail("table with bots", &app);
    GamePanel& table = app.context->tableScreen();
    if (!e2e::WaitFor([&] { return table.seats()->GetActivePlayerCount() >= 3; }))
        return Fail("bots seated", &app);
    meter.Measure(QStringLiteral("table with 3 bots, watching"), app);
    app.Shot("table_bots.png", 0);

    LobbyPanel& lobby = app.context->lobbyScreen();
    table.BackButtonTap();
    if (!e2e::WaitFor([&] { return lobby.shown() && !table.shown(); }))
        return Fail("back to the lobby", &app);
    meter.Measure(QStringLiteral("lobby, the table kept as a tile"), app);
    app.Shot("lobby_tile.png", 0);

    TableManager& tiles = app.context->tableManager();
    if (tiles.MiniTables().isEmpty())
        return Fail("no tile for the table", &app);
    tiles.MiniTables().first()->OnMiniTableButtonTap();
    if (!e2e::WaitFor([&] { return table.shown() && !lobby.shown() && !tiles.touchLock(); }))
        return Fail("table from the tile", &app);
    table.LobbyButtonTap();
    if (app.ui().messagePanel()->visible())
        app.ui().messagePanel()->OnAffirmativeButtonTap();
    if (!e2e::WaitFor([&] { return lobby.shown() && !table.shown() && !app.ui().loader()->visible(); }))
        return Fail("leaving the table", &app);
    meter.Measure(QStringLiteral("lobby after leaving the table"), app);
    app.Shot("lobby_after.png", 0);

    // Seated at the bots' table, back in the lobby: the player's own turn there runs on its
    // tile (the tile's ring and pulse are what moves; the turn runs out unanswered).
    if (!OpenStarter(app))
        return Fail("the table again", &app);
    TableSeats& seats = *table.seats();
    int freeSlot = -1;
    e2e::WaitFor([&] {
        for (int slot = 0; slot < seats.SeatCount() && freeSlot < 0; ++slot)
            if (seats.seatButtonShown(slot))
                freeSlot = slot;
        return freeSlot >= 0;
    });
    if (freeSlot < 0)
        return Fail("free seat at the bots' table", &app);
    seats.OnSeatButtonTap(freeSlot);
    if (!e2e::WaitFor([&] { return table.buyin()->shown(); }))
        return Fail("buy-in dialog at the bots' table", &app);
    table.buyin()->OnSelectBuyinButtonTap();
    if (!e2e::WaitFor([&] { return table.hasJoin() && seats.GetOwnPlayer() != nullptr; }))
        return Fail("seated with the bots", &app);
    table.BackButtonTap();
    if (!e2e::WaitFor([&] { return lobby.shown() && !table.shown(); }))
        return Fail("back to the lobby, seated", &app);
    if (!e2e::WaitFor([&] {
            for (MiniTable* t : tiles.MiniTables())
                if (t->turnActive())
                    return true;
            return false;
        },
                      60000))
        return Fail("an own turn on the tile", &app);
    meter.Measure(QStringLiteral("lobby, own turn on the tile"), app);
    app.Shot("lobby_own_turn.png", 0);
}

// Nine tables of the practice server with three bots each, watched: eight of them kept as tiles
// (each opened from the lobby, then left for the lobby with its tile kept) and the ninth in
// front, the bots playing at all of them.
void RunNineTables(const Settings& s, Meter& meter, Scheduler& scheduler)
{
    if (!s.only.isEmpty() && !QStringLiteral("9 tables").contains(s.only))
        return;
    qm::test::PracticeServer server;
    if (!server.Start({QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("3")}))
        return Fail(qPrintable(QStringLiteral("practice server: ") + server.errorText()));
    QTemporaryDir data;
    e2e::RunningApp app(scheduler, Options(data, server.BaseUrl(), QStringLiteral("nine"), s), Screenshots());
    if (!app.window)
        return Fail("window");
    app.window->resize(1280, 720);
    std::string why;
    if (!app.EnterLobby(QStringLiteral("NineTables"), &why))
        return Fail(why.c_str());
    LobbyPanel& lobby = app.context->lobbyScreen();
    GamePanel& table = app.context->tableScreen();
    TableManager& tiles = app.context->tableManager();
    static const char* const names[] = {"Starter", "Heads-Up Duel", "Full Ring", "High Stakes",
                                        "Pot-Limit Hold'em", "Fixed-Limit Hold'em", "Omaha Classic", "Omaha Heads-Up",
                                        "Omaha No-Limit"};
    for (const char* name : names) {
        int row = -1;
        e2e::WaitFor([&] { return (row = FindRoom(lobby, QString::fromUtf8(name))) >= 0; });
        if (row < 0)
            return Fail(name, &app);
        // The server takes at most so many requests a second from one connection, and every tile
        // asks for its table's state: the tables are opened a little apart, and again after a
        // "Too many requests." answer.
        bool opened = false;
        for (int attempt = 0; attempt < 8 && !opened; ++attempt) {
            QTest::qWait(1500);
            if (app.ui().messagePanel()->visible())
                app.ui().messagePanel()->OnAffirmativeButtonTap();
            if (!lobby.shown())
                continue;
            lobby.OnGameButtonTap(row);
            opened = e2e::WaitFor([&] { return table.shown() && !lobby.shown(); }, 3000);
        }
        if (!opened || !e2e::WaitFor([&] { return !app.ui().loader()->visible(); }))
            return Fail(name, &app);
        if (name == names[std::size(names) - 1])
            break;
        table.BackButtonTap();
        if (!e2e::WaitFor([&] { return lobby.shown() && !table.shown() && !tiles.touchLock(); }))
            return Fail("back to the lobby", &app);
    }
    if (!e2e::WaitFor([&] { return tiles.MiniTables().size() >= 8 && table.seats()->GetActivePlayerCount() >= 2; }))
        return Fail("nine tables", &app);
    meter.Measure(QStringLiteral("9 tables with bots (1 + 8 tiles)"), app);
    app.Shot("nine_tables.png", 0);
}

// The scripted socket.io server: the table screen gets a room snapshot with six players and
// nothing after it; then one turn with a 600 s timer; the reference scene in between.
void RunScripted(const Settings& s, Meter& meter, Scheduler& scheduler)
{
    sio::test::NodePeer peer;
    if (!peer.start(QStringLiteral("game_peer.js")))
        return Fail(qPrintable(QStringLiteral("scripted server: ") + peer.errorText()));
    sio::Options controlOptions;
    controlOptions.query = {{QStringLiteral("control"), QStringLiteral("1")}};
    controlOptions.logPackets = false;
    sio::Manager control(peer.url(), controlOptions);
    sio::Socket* controlSocket = control.socket(QStringLiteral("/control"));
    if (!e2e::WaitFor([&] { return controlSocket->connected(); }))
        return Fail("control connection");
    const auto ask = [&](const QString& event, const QJsonArray& args) {
        bool done = false;
        QJsonArray answer;
        controlSocket->emitEvent(event, args, [&](const QJsonArray& a) {
            answer = a;
            done = true;
        });
        e2e::WaitFor([&] { return done; });
        return answer;
    };
    const auto push = [&](const QString& event, const QString& json) {
        ask(QStringLiteral("push"), QJsonArray{QStringLiteral("/table_1"), event, QJsonDocument::fromJson(json.toUtf8()).object()});
    };

    QTemporaryDir data;
    e2e::RunningApp app(scheduler, Options(data, peer.url().toString(), QStringLiteral("scripted"), s), Screenshots());
    if (!app.window)
        return Fail("window");
    app.window->resize(1280, 720);
    if (!e2e::WaitFor([&] { return app.context->connection().RootSocket()->connected(); }))
        return Fail("connection to the scripted server");

    // Straight onto the table screen (the scripted server has no lobby), watching.
    app.context->loginScreen().Hide();
    GamePanel& table = app.context->tableScreen();
    RoomsListing::Room room;
    room.roomId = QStringLiteral("R1");
    room.roomName = QStringLiteral("Scripted");
    room.namespaceString = QStringLiteral("table_1");
    room.maxPlayers = 6;
    room.pokerGameType = QStringLiteral("texas");
    room.pokerGameFormat = QStringLiteral("cash");
    room.smallBlind = 1;
    room.bigBlind = 2;
    table.SetRoomDataAndPlay(room);
    table.Show();
    const bool subscribed = e2e::WaitFor([&] {
        for (const QJsonValue& v : ask(QStringLiteral("frames"), {}).at(0).toArray())
            if (v.toString().contains(QLatin1String("SubscribeRoom")))
                return true;
        return false;
    });
    if (!subscribed)
        return Fail("SubscribeRoom");
    push(QStringLiteral("OnSubscribeRoom"),
         QStringLiteral(R"({"roomId":"R1","tableNumber":"7","smallBlindChips":1,"bigBlindChips":2,
            "gameHistory":{"cards":["AS","KD","2C"],"totalTablePotAmount":60,"PlayerSidePot":{"mainPot":60,"sidePot":[]}}})"));
    QStringList entries;
    for (int seat = 0; seat < 6; ++seat)
        entries << QStringLiteral(R"({"id":"p%1","seatIndex":%1,"username":"player_%1","chips":%2,"betAmount":%3,"status":"Playing","avatar":%4})")
                       .arg(seat)
                       .arg(1000 + 37 * seat)
                       .arg(seat % 3 == 0 ? 10 : 0)
                       .arg(seat);
    push(QStringLiteral("playerInfoList"),
         QStringLiteral(R"({"roomId":"R1","dealerPlayerId":"p4","playerInfo":[%1]})").arg(entries.join(u',')));
    if (!e2e::WaitFor([&] { return table.seats()->GetActivePlayerCount() >= 6; }))
        return Fail("the pushed players", &app);
    meter.Measure(QStringLiteral("idle table, pushed snapshot"), app);
    app.Shot("idle_table_snapshot.png", 0);

    QQuickItem* screen = app.window->findChild<QQuickItem*>(QStringLiteral("tableScreen"));
    bool flip = false;
    meter.Measure(QString::fromLatin1(kReference), app, [&] {
        if (screen)
            screen->setOpacity((flip = !flip) ? 0.999 : 1.0);
    });
    if (screen)
        screen->setOpacity(1.0);

    push(QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"p3","timer":600,"maxTimer":600})"));
    PokerPlayer* acting = table.seats()->GetPlayerById(QStringLiteral("p3"));
    if (!e2e::WaitFor([&] { return acting && acting->turnTimerShown(); }))
        return Fail("the pushed turn", &app);
    meter.Measure(QStringLiteral("turn ring (one 600 s turn)"), app);
    app.Shot("turn_ring.png", 0);
}

int RunChild(const Settings& s)
{
    Scheduler scheduler{Scheduler::Clock::Real};
    Meter meter(s, scheduler);
    RunWithoutBots(s, meter, scheduler);
    RunWithBots(s, meter, scheduler);
    RunScripted(s, meter, scheduler);
    RunNineTables(s, meter, scheduler);
    return 0;
}

// --- The parent: helper servers, one child per platform, the table -----------------------------

struct Helper {
    std::unique_ptr<QProcess> process;
    qint64 pid() const { return process ? process->processId() : 0; }
    ~Helper()
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }
};

bool WaitForFile(const QString& path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Xvfb on the first free display from :71; its display name, or empty.
QString StartXvfb(Helper& x)
{
    for (int n = 71; n < 120; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        x.process = std::make_unique<QProcess>();
        x.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        x.process->setStandardOutputFile(QProcess::nullDevice());
        x.process->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                                  QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!x.process->waitForStarted(5000))
            return {};
        if (WaitForFile(QStringLiteral("/tmp/.X11-unix/X%1").arg(n), 5000))
            return QStringLiteral(":%1").arg(n);
        x.process.reset();
    }
    return {};
}

// A PulseAudio server with a null sink in `runtimeDir`, as the test command starts one.
bool StartPulse(Helper& pulse, const QString& runtimeDir)
{
    pulse.process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    pulse.process->setProcessEnvironment(env);
    pulse.process->setStandardOutputFile(QProcess::nullDevice());
    pulse.process->setStandardErrorFile(QProcess::nullDevice());
    pulse.process->start(QStringLiteral("pulseaudio"),
                         {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                          QStringLiteral("--disable-shm=yes"), QStringLiteral("--load=module-null-sink sink_name=null"),
                          QStringLiteral("--load=module-native-protocol-unix")});
    if (!pulse.process->waitForStarted(5000))
        return false;
    return WaitForFile(runtimeDir + QStringLiteral("/pulse/native"), 5000);
}

struct Platform {
    QString name;
    std::vector<Row> rows;
    QStringList notes;
};

void RunPlatform(const QString& name, const Settings& s, const QString& runtimeDir, qint64 audioPid, const QString& logFile,
                 Platform* out)
{
    out->name = name;
    Helper x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (name.startsWith(QLatin1String("xcb"))) {
        const QString display = StartXvfb(x);
        if (display.isEmpty()) {
            out->notes << QStringLiteral("Xvfb did not start");
            return;
        }
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        env.remove(QStringLiteral("QSG_RHI_BACKEND"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        // "xcb": the renderer the app chooses itself (the software one on llvmpipe); "xcb-gl":
        // OpenGL forced, as the app drew before it chose.
        if (name == QLatin1String("xcb-gl"))
            env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
        env.insert(QStringLiteral("QM_BENCH_XSERVER_PID"), QString::number(x.pid()));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.remove(QStringLiteral("DISPLAY"));
    }
    if (!runtimeDir.isEmpty()) {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QM_BENCH_AUDIO_PID"), QString::number(audioPid));
    }
    QStringList args{QStringLiteral("--child"), QStringLiteral("--seconds"), QString::number(s.seconds),
                     QStringLiteral("--settle"), QString::number(s.settle)};
    if (!s.sound)
        args << QStringLiteral("--no-sound");
    if (s.trace)
        args << QStringLiteral("--trace");
    if (s.memory)
        args << QStringLiteral("--memory");
    if (!s.only.isEmpty())
        args << QStringLiteral("--only") << s.only;
    QString program = QCoreApplication::applicationFilePath();
    // A private D-Bus session: the credential store finds no keyring and says so, instead of
    // starting a session bus of its own on the X display.
    if (!QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        program = QStringLiteral("dbus-run-session");
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(logFile, QIODevice::Append);
    const auto readLines = [&] {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            const QStringList f = line.split(u'\t');
            if (f.value(0) == QLatin1String("ROW") && f.size() >= 9) {
                Row r;
                r.scene = f[1];
                r.cpu = f[2].toDouble();
                r.xserver = f[3].toDouble();
                r.audio = f[4].toDouble();
                r.swapsPerSecond = f[5].toDouble();
                r.renders = f[6].toLong();
                r.ticksPerSecond = f[7].toDouble();
                r.rssMb = f[8].toDouble();
                out->rows.push_back(r);
                std::fprintf(stderr, "  [%s] %s: cpu %.1f %%\n", qPrintable(name), qPrintable(r.scene), 100 * r.cpu);
            } else if (f.value(0) == QLatin1String("TRACE") && f.size() >= 3) {
                out->notes << QStringLiteral("%1: %2").arg(f[1], f.mid(2).join(u' '));
            } else if (f.value(0) == QLatin1String("FAIL")) {
                out->notes << QStringLiteral("FAILED: ") + f.mid(1).join(u' ');
            }
        }
    };
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, readLines);
    child.start(program, args);
    if (!child.waitForStarted(10000)) {
        out->notes << QStringLiteral("the child did not start");
        return;
    }
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    readLines();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        out->notes << QStringLiteral("the child ended with %1; see %2").arg(child.exitCode()).arg(logFile);
}

void PrintPlatform(const Platform& p)
{
    const char* title = p.name == QLatin1String("xcb")      ? "xcb (Xvfb, llvmpipe), the renderer the app chooses"
                        : p.name == QLatin1String("xcb-gl") ? "xcb (Xvfb), OpenGL on llvmpipe forced"
                                                            : "offscreen, software renderer";
    std::printf("\n%s\n", title);
    std::printf("%-40s %8s %8s %8s %9s %8s %8s %8s %8s\n", "scene", "cpu %", "X %", "audio %", "swaps/s", "renders",
                "ticks/s", "RSS MB", "x ref");
    double reference = 0;
    for (const Row& r : p.rows)
        if (r.scene == QLatin1String(kReference))
            reference = r.cpu;
    for (const Row& r : p.rows) {
        char ratio[32] = "-";
        if (reference > 0)
            std::snprintf(ratio, sizeof ratio, "%.3f", r.cpu / reference);
        std::printf("%-40s %8.1f %8.1f %8.1f %9.1f %8ld %8.1f %8.1f %8s\n", qPrintable(r.scene), 100 * r.cpu,
                    100 * r.xserver, 100 * r.audio, r.swapsPerSecond, r.renders, r.ticksPerSecond, r.rssMb, ratio);
    }
    for (const QString& note : p.notes)
        std::printf("  %s\n", qPrintable(note));
}

int RunParent(const Settings& s, const QStringList& platforms)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Helper pulse;
    QString runtimeDir;
    if (s.sound && StartPulse(pulse, runtime.path()))
        runtimeDir = runtime.path();
    else if (s.sound)
        std::fprintf(stderr, "idle_cpu: no PulseAudio server; the sound player plays to no device\n");
    const QString logFile = QDir::temp().filePath(QStringLiteral("idle_cpu.log"));
    QFile::remove(logFile);
    std::vector<Platform> results;
    for (const QString& platform : platforms) {
        std::fprintf(stderr, "idle_cpu: %s ...\n", qPrintable(platform));
        results.emplace_back();
        RunPlatform(platform, s, runtimeDir, pulse.pid(), logFile, &results.back());
    }
    std::printf("idle_cpu: %d s per scene after %d s to settle; sound %s; app log in %s\n", s.seconds, s.settle,
                runtimeDir.isEmpty() ? "off" : "on (null sink)", qPrintable(logFile));
    for (const Platform& p : results)
        PrintPlatform(p);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Settings s;
    bool child = false;
    QStringList platforms{QStringLiteral("offscreen"), QStringLiteral("xcb"), QStringLiteral("xcb-gl")};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--child")
            child = true;
        else if (a == "--seconds" && hasValue)
            s.seconds = std::max(1, atoi(argv[++i]));
        else if (a == "--settle" && hasValue)
            s.settle = std::max(0, atoi(argv[++i]));
        else if (a == "--no-sound")
            s.sound = false;
        else if (a == "--trace")
            s.trace = true;
        else if (a == "--memory")
            s.memory = true;
        else if (a == "--only" && hasValue)
            s.only = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--platform" && hasValue) {
            const QByteArray p = argv[++i];
            platforms = p == "all" ? platforms : QStringList{QString::fromLatin1(p)};
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--settle S] [--platform offscreen|xcb|xcb-gl|all] [--no-sound] [--trace] [--memory] [--only TEXT]\n",
                         argv[0]);
            return 2;
        }
    }
    if (child) {
        if (s.trace)
            DirtyLog::Install();
        LimitAllocatorArenas(); // as main() does, before any thread starts
        QGuiApplication app(argc, argv);
        // The renderer as main() chooses it, before any window exists.
        const RenderBackend::Decision renderer = RenderBackend::ChooseForThisProcess();
        if (renderer.choice == RenderBackend::Choice::Software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        RenderBackend::KeepRasterFillsOnOneWorkerIfSoftware(renderer);
        std::printf("TRACE\trenderer\t%s (%s)\n",
                    renderer.choice == RenderBackend::Choice::Software ? "software" : "as configured",
                    renderer.reason.constData());
        return RunChild(s);
    }
    QCoreApplication app(argc, argv);
    return RunParent(s, platforms);
}
