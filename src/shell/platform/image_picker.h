#pragma once
// The platform's image picker: the player chooses one picture (a phone's gallery, a desktop's
// file dialog) or nothing. The screens that use it never learn which platform answered.
//
// The desktop's picker is the window's own file dialog (PictureFileDialog, in the account
// screens, drawn by the QML); this file holds what every desktop picker shares: reading a
// picture file, and a picker that answers with one given file without asking (a run that has
// no one to choose, such as the journeys).
#include <QImage>
#include <QString>

#include <functional>

class ImagePicker {
public:
    // Called exactly once per PickImage(): with the chosen picture, or with a null image when the
    // player chose nothing or the choice could not be read. May be called later, from the event
    // loop (the player takes their time), never from another thread.
    using Picked = std::function<void(const QImage& picture)>;

    virtual ~ImagePicker() = default;
    virtual void PickImage(Picked done) = 0;
};

namespace PictureFiles {

// Files larger than this are not read: no picture worth sending is that large, and decoding one
// would hold hundreds of megabytes.
inline constexpr qint64 kMaxFileBytes = 40 * 1024 * 1024;

// The picture in a file, turned upright as its orientation tag says; a null image when the file
// is missing, too large or not a picture.
QImage Read(const QString& path);

// The file name patterns of every picture format the image plugins read ("*.png", "*.jpg" ...).
QStringList Patterns();

} // namespace PictureFiles

// Answers every pick with the picture in one file, read at each pick (a null image when it
// cannot be read), without showing anything.
class FixedFileImagePicker final : public ImagePicker {
public:
    explicit FixedFileImagePicker(QString path) : path_(std::move(path)) {}
    void PickImage(Picked done) override { done(PictureFiles::Read(path_)); }
    const QString& path() const { return path_; }

private:
    QString path_;
};
