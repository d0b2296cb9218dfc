#pragma once
// The desktop's image picker: the window's own file dialog (a QML FileDialog bound to this
// object), so the player's own picture can be chosen in an app that runs without widgets.
//
// PickImage() opens the dialog (`open` becomes true); the view hands the chosen file to
// FileChosen() or reports Cancelled(), and the caller gets the picture read from that file, or
// nothing. One pick at a time: a pick while the dialog is open is answered at once with nothing.
#include "shell/platform/image_picker.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class PictureFileDialog : public QObject, public ImagePicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The dialog is on view, waiting for the player's choice.
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    // "Pictures (*.png *.jpg ...)": every format the image plugins read.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    // Where the dialog starts: the player's pictures folder, or the home folder without one.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    explicit PictureFileDialog(QObject* parent = nullptr);
    ~PictureFileDialog() override;

    bool open() const { return static_cast<bool>(pending_); }
    QStringList nameFilters() const;
    QUrl startFolder() const;

    void PickImage(Picked done) override;

    // The dialog's answers. A file that is not a local picture file gives nothing.
    Q_INVOKABLE void FileChosen(const QUrl& file);
    Q_INVOKABLE void Cancelled();

signals:
    void openChanged();

private:
    void Finish(const QImage& picture);

    Picked pending_;
};
