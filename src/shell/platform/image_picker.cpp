#include "shell/platform/image_picker.h"

#include "core/log.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace {

// "Pictures (*.png *.jpg ...)" over every format the image plugins read.
QString PictureFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(u' '));
}

} // namespace

DesktopImagePicker::DesktopImagePicker(QObject* parent) : QObject(parent) {}

DesktopImagePicker::~DesktopImagePicker()
{
    // A dialog still open belongs to no one after this; its answer must not reach a caller
    // that may be gone.
    if (dialog_) {
        dialog_->disconnect(this);
        dialog_->deleteLater();
    }
}

void DesktopImagePicker::PickImage(Picked done)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!noDialogLogged_) {
            noDialogLogged_ = true;
            Log::Debug(QString::fromLatin1(kNoDialogLine));
        }
        done(QImage());
        return;
    }
    if (dialog_) {
        dialog_->raise();
        done(QImage());
        return;
    }
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Choose a picture"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   PictureFilter());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog_ = dialog;
    connect(dialog, &QFileDialog::finished, this, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        const bool chosen = result == QDialog::Accepted && !files.isEmpty();
        done(chosen ? ReadPicture(files.constFirst()) : QImage());
    });
    dialog->open();
}

QImage DesktopImagePicker::ReadPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        Log::Debug(QStringLiteral("Image picker: not a readable picture file"));
        return {};
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        Log::Debug(QStringLiteral("Image picker: the file is not a picture: ") + reader.errorString());
    return picture;
}
