#pragma once
// The platform's image picker: the player chooses one picture (a phone's gallery, a desktop's
// file dialog) or nothing. The screens that use it never learn which platform answered.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QFileDialog;

class ImagePicker {
public:
    // Called exactly once per PickImage(): with the chosen picture, or with a null image when the
    // player chose nothing or the choice could not be read. May be called later, from the event
    // loop (the player takes their time), never from another thread.
    using Picked = std::function<void(const QImage& picture)>;

    virtual ~ImagePicker() = default;
    virtual void PickImage(Picked done) = 0;
};

// The desktop: a file dialog over the picture files the image plugins can read. The dialog is a
// widget, so it needs a QApplication; an app running on a QGuiApplication has nothing to show it
// with, and then the picker reports no picture and says why once in the log.
// One dialog at a time: a request while it is open is answered at once with no picture.
class DesktopImagePicker final : public QObject, public ImagePicker {
    Q_OBJECT
public:
    static constexpr char kNoDialogLine[] =
        "Image picker: no file dialog without a QApplication, no picture chosen";
    // Files larger than this are not read: no picture worth sending is that large, and decoding
    // one would hold hundreds of megabytes.
    static constexpr qint64 kMaxFileBytes = 40 * 1024 * 1024;

    explicit DesktopImagePicker(QObject* parent = nullptr);
    ~DesktopImagePicker() override;

    void PickImage(Picked done) override;

    // The picture in a file, turned upright as its orientation tag says; a null image when the
    // file is missing, too large or not a picture.
    static QImage ReadPicture(const QString& path);

private:
    QPointer<QFileDialog> dialog_;
    bool noDialogLogged_ = false;
};
