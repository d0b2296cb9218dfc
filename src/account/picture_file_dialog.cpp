#include "account/picture_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

PictureFileDialog::PictureFileDialog(QObject* parent) : QObject(parent) {}

// A pick still open when the app ends is never answered: its caller may be gone already.
PictureFileDialog::~PictureFileDialog() = default;

QStringList PictureFileDialog::nameFilters() const
{
    return {QStringLiteral("Pictures (%1)").arg(PictureFiles::Patterns().join(u' '))};
}

QUrl PictureFileDialog::startFolder() const
{
    // The pictures folder where the desktop has one, else the home folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

void PictureFileDialog::PickImage(Picked done)
{
    if (pending_) {
        done(QImage());
        return;
    }
    pending_ = std::move(done);
    emit openChanged();
}

void PictureFileDialog::FileChosen(const QUrl& file)
{
    if (!pending_)
        return;
    // Only a file on this device: the dialog hands over file URLs, and nothing else is read.
    Finish(file.isLocalFile() ? PictureFiles::Read(file.toLocalFile()) : QImage());
}

void PictureFileDialog::Cancelled()
{
    if (pending_)
        Finish(QImage());
}

void PictureFileDialog::Finish(const QImage& picture)
{
    Picked done = std::move(pending_);
    pending_ = nullptr;
    emit openChanged();
    done(picture);
}
