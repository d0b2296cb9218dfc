// The quillmark executable: a QGuiApplication with the QML engine, one phone-landscape window.
//
// Options:
//   --screenshot FILE   save a frame as a PNG and quit (used by tests and reviews): the frame
//                       drawn --screenshot-delay milliseconds (default 800, so that opening
//                       fades have finished) after the first one
//   --report-startup    print the milliseconds from start to the first drawn frame, to the
//                       first frame with the login form drawn in full (at full opacity) and to
//                       the table screen made (in the background), and which scene-graph
//                       renderer was chosen and why
//   --server URL        the game server's base URL (default: QUILLMARK_SERVER_URL, else the
//                       practice server on this machine)
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTimer>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <memory>

#include "app/app_context.h"
#include "core/log.h"
#include "shell/heap_trim.h"
#include "shell/platform/location_source.h"
#include "shell/render_backend.h"
#include "shell/scheduler.h"

namespace {

// Whether `item` is drawn at full opacity: shown, and neither it nor a parent faded.
bool DrawnInFull(const QQuickItem* item)
{
    if (!item || !item->isVisible())
        return false;
    for (; item; item = item->parentItem())
        if (item->opacity() < 1.0)
            return false;
    return true;
}

// Prints the milliseconds from `sinceStart` to the first frame on screen, to the first frame
// that showed the login form in full, and to the table screen made.
void ReportStartup(QQuickWindow* window, const QElapsedTimer& sinceStart)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&sinceStart] {
            std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    // The form's state is read while the frame's scene is synchronised (the items are not
    // changing then), and reported once that frame is on screen. The login screen is made only
    // while it is shown (after the server address screen, with the Custom choice), so the form
    // is looked for until it is there, and followed only while it exists.
    auto form = std::make_shared<QPointer<QQuickItem>>();
    auto formInFrame = std::make_shared<std::atomic<bool>>(false);
    auto reported = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [window, form, formInFrame, reported] {
            if (*reported)
                return;
            if (form->isNull())
                *form = window->findChild<QQuickItem*>(QStringLiteral("loginPage"));
            *formInFrame = DrawnInFull(form->data());
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&sinceStart, formInFrame, reported] {
            if (!*formInFrame || reported->exchange(true))
                return;
            std::printf("login form drawn after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
        },
        Qt::DirectConnection);
    // The table screen is made in the background after the window loads; looked for until it is.
    auto* tablePoll = new QTimer(window);
    tablePoll->setInterval(5);
    QObject::connect(tablePoll, &QTimer::timeout, window, [window, tablePoll, &sinceStart] {
        if (!window->property("complete").toBool())
            return;
        tablePoll->stop();
        std::printf("table screen made after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        std::fflush(stdout);
    });
    tablePoll->start();
}

} // namespace


int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    LimitAllocatorArenas(); // before any thread starts
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillmark"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QM_APP_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save the first frame to <file> and quit."),
                                  QStringLiteral("file"));
    parser.addOption(screenshot);
    QCommandLineOption screenshotDelay(QStringLiteral("screenshot-delay"),
                                       QStringLiteral("Milliseconds after the first frame."),
                                       QStringLiteral("ms"), QStringLiteral("800"));
    parser.addOption(screenshotDelay);
    QCommandLineOption reportStartup(QStringLiteral("report-startup"),
                                     QStringLiteral("Print the milliseconds to the first frame."));
    parser.addOption(reportStartup);
    QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Base URL of the game server."),
                              QStringLiteral("url"));
    parser.addOption(server);
    const QCommandLineOption nmea = LocationSourceOptions::NmeaOption();
    parser.addOption(nmea);
    parser.process(app);

    // The renderer is chosen before the window exists: the software one where OpenGL would be
    // rasterised on the CPU anyway (it repaints only what changed).
    const RenderBackend::Decision renderer = RenderBackend::ChooseForThisProcess();
    if (renderer.choice == RenderBackend::Choice::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    RenderBackend::KeepRasterFillsOnOneWorkerIfSoftware(renderer);
    const QString rendererLine = QStringLiteral("renderer: %1 (%2; probe %3 ms)")
                                     .arg(renderer.choice == RenderBackend::Choice::Software
                                              ? QStringLiteral("software")
                                              : QStringLiteral("as configured"),
                                          QString::fromUtf8(renderer.reason))
                                     .arg(renderer.probeMs, 0, 'f', 1);
    Log::Debug(rendererLine);
    if (parser.isSet(reportStartup)) {
        std::printf("%s\n", qPrintable(rendererLine));
        std::fflush(stdout);
    }

    Scheduler scheduler(Scheduler::Clock::Real);
    AppContext::Options options;
    options.serverUrl = parser.value(server);
    options.nmeaFile = LocationSourceOptions::ChooseNmeaFile(parser.value(nmea));
    AppContext context(scheduler, options);

    QQmlApplicationEngine engine;
    context.ExposeTo(engine);
    engine.load(AppContext::MainWindowUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    context.Start();

    if (parser.isSet(reportStartup))
        ReportStartup(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()), sinceStart);

    if (parser.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        const QString file = parser.value(screenshot);
        const int delay = std::max(0, parser.value(screenshotDelay).toInt());
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [window, file, delay] {
                QTimer::singleShot(delay, window, [window, file] {
                    const bool ok = window->grabWindow().save(file);
                    QCoreApplication::exit(ok ? 0 : 1);
                });
            },
            Qt::SingleShotConnection);
    }
    return app.exec();
}
