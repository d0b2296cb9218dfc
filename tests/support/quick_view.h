#pragma once
// A QML file in a real Qt Quick window for the view tests: opened with the presenters it binds
// to, its items found by name, and frames grabbed once the window has drawn what was set.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

struct ViewSetup {
    QSize size{1280, 720};
    QColor color;                             // the window's colour, when valid
    bool rootFollowsView = true;              // the root item takes the window's size
    QVariantMap initialProperties;            // required properties of the root
    std::function<void(QQmlEngine&)> prepare; // e.g. image providers, warning hooks
};

// A screen or component of the app's QML module, as the app loads it: "LobbyScreen" is
// qrc:/qt/qml/Quillmark/Views/LobbyScreen.qml.
QUrl ViewFile(const QString& type);

// Opens `source` (a file of the app's QML module, or a test's own QML file that imports it)
// and shows the window; null with the QML errors in `why` when it does not load.
std::unique_ptr<QQuickView> OpenView(const QUrl& source, const ViewSetup& setup, std::string* why);

// The window as drawn after everything set so far: asks for a frame, waits until it has been
// drawn, then grabs it. Saved to `path` when one is given.
QImage GrabFrame(QQuickView& view, const QString& path = {});

// The first item under `root` (itself included) with that object name, delegates included.
QQuickItem* FindItem(QQuickItem* root, const QString& objectName);

} // namespace qm::test
