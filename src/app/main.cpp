// The quillmark executable: a QGuiApplication with the QML engine, one phone-landscape window.
//
// Options:
//   --screenshot FILE   save the first drawn frame as a PNG and quit (used by tests and reviews)
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#include "core/format.h"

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
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("appVersionLabel"),
                                             Utility::Instance().GetApplicationVersionWithOS());
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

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
