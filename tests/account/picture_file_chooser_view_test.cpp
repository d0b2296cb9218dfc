// The window's own file dialog for the player's picture, offscreen on a QGuiApplication as the
// app runs: a pick opens the dialog in the window, its choice reaches the caller as a picture,
// and a cancel as nothing. A screenshot goes to <build>/screenshots/account/.
#include "account/picture_file_dialog.h"
#include "support/quick_view.h"

#include <QDir>
#include <QImage>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A button of the dialog on view: a file's entry (`property` "file") or a labelled button
// (`property` "text") whose value is `value`.
QQuickItem* DialogButton(QQuickItem* item, const char* property, const QVariant& value)
{
    if (item->isVisible() && item->inherits("QQuickAbstractButton") && item->property(property) == value)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = DialogButton(child, property, value))
            return found;
    return nullptr;
}

void Click(QQuickView& view, QQuickItem* item)
{
    QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The QML FileDialog inside the view (a QObject, not an item).
QObject* FileDialogIn(QQuickView& view)
{
    for (QObject* o : view.rootObject()->findChildren<QObject*>())
        if (o->inherits("QQuickFileDialog"))
            return o;
    return nullptr;
}

TEST(PictureFileChooserView, APickOpensTheDialogInTheWindowAndItsChoiceIsThePicture)
{
    QTemporaryDir dir;
    QImage green(48, 32, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = dir.filePath(QStringLiteral("me.png"));
    ASSERT_TRUE(green.save(file));

    PictureFileDialog picker;
    qm::test::ViewSetup setup;
    setup.initialProperties = {{QStringLiteral("picker"), QVariant::fromValue(&picker)}};
    std::string why;
    auto view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("PictureFileChooser")), setup, &why);
    ASSERT_TRUE(view) << why;
    QObject* dialog = FileDialogIn(*view);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->property("visible").toBool());

    std::optional<QImage> answer;
    picker.PickImage([&](const QImage& picture) { answer = picture; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(dialog->property("nameFilters").toStringList().constFirst().contains(QStringLiteral("*.png")));
    const QString shots = QStringLiteral(QM_BINARY_DIR "/screenshots/account");
    QDir().mkpath(shots);
    qm::test::GrabFrame(*view, shots + QStringLiteral("/picture-file-dialog.png"));

    // The player goes to the picture's folder and taps the file, then Open.
    ASSERT_TRUE(dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir.path())));
    QQuickItem* entry = nullptr;
    const QUrl url = QUrl::fromLocalFile(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = DialogButton(view->contentItem(), "file", url)); }, 5000))
        << "the dialog does not list the file";
    Click(*view, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("selectedFile").toUrl() == url; }, 5000));
    QQuickItem* open = DialogButton(view->contentItem(), "text", QStringLiteral("Open"));
    ASSERT_TRUE(open) << "the dialog has no Open button";
    Click(*view, open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(answer->size(), QSize(48, 32));
    EXPECT_FALSE(picker.open());
    EXPECT_FALSE(dialog->property("visible").toBool());

    // Another pick, cancelled: nothing.
    answer.reset();
    picker.PickImage([&](const QImage& picture) { answer = picture; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000));
    QQuickItem* cancel = DialogButton(view->contentItem(), "text", QStringLiteral("Cancel"));
    ASSERT_TRUE(cancel) << "the dialog has no Cancel button";
    Click(*view, cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(answer->isNull());
    EXPECT_FALSE(picker.open());
}

} // namespace
