// The quillmark executable: a QGuiApplication with the QML engine, one phone-landscape window.
//
// Options:
//   --screenshot FILE   save a frame as a PNG and quit (used by tests and reviews): the frame
//                       drawn --screenshot-delay milliseconds (default 800, so that opening
//                       fades have finished) after the first one
//   --report-startup    print the milliseconds from start to the first drawn frame
//   --server URL        the game server's base URL (default: QUILLMARK_SERVER_URL, else the
//                       practice server on this machine)
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

#include <algorithm>

#include "app/app_context.h"
#include "shell/platform/location_source.h"
#include "shell/scheduler.h"


int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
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

    if (parser.isSet(reportStartup)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [&sinceStart] {
                std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stdout);
            },
            Qt::SingleShotConnection);
    }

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
