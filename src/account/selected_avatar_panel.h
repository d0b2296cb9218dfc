#pragma once
// The picture chooser of the profile tab: one of the built-in pictures, or the player's own
// picture from the platform's image picker.
//
// Tapping a built-in picture highlights it and stores it in the saved login data at once; the
// confirm button sends it. The gallery button opens the image picker; a chosen picture is scaled
// to fit kCustomPictureMaxSide, encoded as PNG and Base64 and sent. The shell's profile picture
// (the lobby's, the game-selection screen's and the profile tab's) changes only after the
// server's "success".
#include "shell/screen.h"

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ImagePicker;
class ProfileScreenPanel;

class SelectedAvatarPnel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The built-in pictures, numbered from 0, as image sources.
    Q_PROPERTY(QStringList avatarSources READ avatarSources CONSTANT)
    // The picture the confirm button would send.
    Q_PROPERTY(int selectedAVatar READ selectedAVatar NOTIFY selectionChanged)
    // The built-in picture whose highlight is shown; -1 when none is (the own picture, or a
    // number outside the built-in set).
    Q_PROPERTY(int highlightedAvatar READ highlightedAvatar NOTIFY selectionChanged)

public:
    // An own picture is sent at most this many pixels wide and high (scaled down keeping its
    // proportions, never enlarged): a profile picture is drawn at most about 120 units wide, so
    // this stays sharp on a dense phone screen while its PNG stays far below the server's limits
    // (2 MB, 1024 pixels a side) and socket.io's 1 MB message.
    static constexpr int kCustomPictureMaxSide = 256;

    SelectedAvatarPnel(ProfileScreenPanel& owner, ImagePicker& picker);

    QStringList avatarSources() const;
    int selectedAVatar() const { return selectedAVatar_; }
    int highlightedAvatar() const;

    // The last own picture sent: as PNG bytes, and the same bytes in Base64.
    const QByteArray& encodedImage() const { return encodedImage_; }
    const QString& customPrfileBase64Key() const { return customPrfileBase64Key_; }

    // A tap on built-in picture `id`: it becomes the saved SelectedAvatar and the highlighted
    // one. A number outside the built-in set names no picture and is ignored.
    Q_INVOKABLE void ProfileImageSet(int id);
    // Sends the highlighted built-in picture ("playerProfilePic" with no own picture). The
    // chooser stays open.
    Q_INVOKABLE void SelectButtonTap();
    // Opens the image picker; a chosen picture is sent as the player's own. The chooser closes
    // when the server has taken it.
    Q_INVOKABLE void ChooseCustomProfile();

    // The picture as sent: scaled to fit kCustomPictureMaxSide (never enlarged), without alpha
    // premultiplication surprises (ARGB32), and its PNG bytes. Empty bytes when it cannot be
    // encoded.
    struct Encoded {
        QImage picture;
        QByteArray png;
    };
    static Encoded EncodePicture(const QImage& picked);

signals:
    void selectionChanged();

protected:
    void OnShown() override;

private:
    void Redraw();
    void OnPicked(const QImage& picture);
    void OnBuiltInPictureDone(const QJsonArray& args, int sent);
    void OnOwnPictureDone(const QJsonArray& args, const QImage& picture);

    ProfileScreenPanel& owner_;
    ImagePicker& picker_;
    int selectedAVatar_ = 0;
    QByteArray encodedImage_;
    QString customPrfileBase64Key_;
};
