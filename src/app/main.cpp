// The quillmark executable: a QGuiApplication with the QML engine, one phone-landscape window.
//
// Options:
//   --screenshot FILE   save the first drawn frame as a PNG and quit (used by tests and reviews)
//   --server URL        the game server's base URL (default: QUILLMARK_SERVER_URL, else the
//                       practice server on this machine)
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#include "app/app_context.h"
#include "core/format.h"
#include "shell/scheduler.h"
#include "shell/ui_manager.h"

int main(int argc, char** argv)
{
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
    QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Base URL of the game server."),
                              QStringLiteral("url"));
    parser.addOption(server);
    parser.process(app);

    Scheduler scheduler(Scheduler::Clock::Real);
    AppContext::Options options;
    options.serverUrl = parser.value(server);
    AppContext context(scheduler, options);

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("ui"), &context.ui());
    engine.rootContext()->setContextProperty(QStringLiteral("appVersionLabel"),
                                             Utility::Instance().GetApplicationVersionWithOS());
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    context.Start();

    if (parser.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        const QString file = parser.value(screenshot);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window, file] {
            // Grab on the next turn of the event loop, once the swapped frame is complete.
            QTimer::singleShot(0, window, [window, file] {
                const bool ok = window->grabWindow().save(file);
                QCoreApplication::exit(ok ? 0 : 1);
            });
        }, Qt::SingleShotConnection);
    }
    return app.exec();
}
