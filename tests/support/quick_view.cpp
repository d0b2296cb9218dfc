/*
 * Opens QML in a window, grabs its frames and finds items in it. OpenView applies the whole setup
 * before it loads the source, because loading creates the root item and evaluates its bindings.
 * The caller owns the view, and items found in it live no longer than it does.
 */
#include "support/quick_view.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace qm::test {

QUrl ViewFile(const QString& type)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillmark/Views/") + type + QStringLiteral(".qml"));
}

std::unique_ptr<QQuickView> OpenView(const QUrl& source, const ViewSetup& setup, std::string* why)
{
    auto view = std::make_unique<QQuickView>();
    // The app's QML modules lie in the resources of the test, as in the app's.
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (setup.color.isValid())
        view->setColor(setup.color);
    if (setup.prepare)
        setup.prepare(*view->engine());
    if (!setup.initialProperties.isEmpty())
        view->setInitialProperties(setup.initialProperties);
    if (setup.rootFollowsView)
        view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(setup.size);
    view->setSource(source);
    // On failure the errors go to why, which must not be null, and the view is destroyed on
    // return.
    if (view->status() != QQuickView::Ready) {
        QStringList errors;
        for (const auto& e : view->errors())
            errors << e.toString();
        *why = errors.join(u'\n').toStdString();
        return nullptr;
    }
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        *why = "the window was not exposed";
        return nullptr;
    }
    return view;
}

QImage GrabFrame(QQuickView& view, const QString& path)
{
    // The spy must listen before the update is requested, or the swap could pass unnoticed. The
    // wait lasts at most 5 seconds.
    QSignalSpy drawn(&view, &QQuickWindow::frameSwapped);
    view.update();
    drawn.wait(5000);
    QImage image = view.grabWindow();
    if (!path.isEmpty()) {
        QDir().mkpath(QFileInfo(path).path());
        image.save(path);
    }
    return image;
}

QQuickItem* FindItem(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    // Depth first, so a match deep in the first child wins over a later sibling. Goes by visual
    // children, since delegates need not be QObject children of the item that shows them.
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, objectName))
            return found;
    return nullptr;
}

} // namespace qm::test
