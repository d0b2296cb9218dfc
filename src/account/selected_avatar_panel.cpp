/*
 * Lets the player take a built-in picture or send one of their own. A tap on a built-in picture is
 * stored and highlighted at once but goes to the server only with the select button; an own
 * picture comes from the image picker, is shrunk if too large, encoded as PNG and sent as Base64
 * straight away. On both paths the shell's profile picture changes only after the server reports
 * success. The shell and the saved login data are reached through the owning profile tab.
 */
#include "account/selected_avatar_panel.h"

#include "account/profile_screen_panel.h"
#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/platform/image_picker.h"
#include "shell/ui_manager.h"

#include <QBuffer>
#include <QPointer>

#include <algorithm>

namespace {

bool IsBuiltIn(int avatar)
{
    return avatar >= 0 && avatar < UIManager::kBuiltInAvatarCount;
}

} // namespace

SelectedAvatarPnel::SelectedAvatarPnel(ProfileScreenPanel& owner, ImagePicker& picker)
    : Screen(owner.scheduler()), owner_(owner), picker_(picker)
{
}

// A source's position in the list is its picture number, the same number highlightedAvatar()
// gives.
QStringList SelectedAvatarPnel::avatarSources() const
{
    QStringList sources;
    for (int i = 0; i < UIManager::kBuiltInAvatarCount; ++i)
        sources << UIManager::AvatarSource(i);
    return sources;
}

// Gives -1, no highlight, when the stored number is outside the built-in set.
int SelectedAvatarPnel::highlightedAvatar() const
{
    return IsBuiltIn(selectedAVatar_) ? selectedAVatar_ : -1;
}

void SelectedAvatarPnel::OnShown()
{
    Redraw();
}

// Takes the number from the saved login data, which is the master copy; selectedAVatar_ follows it
// and the view is told only of a real change.
void SelectedAvatarPnel::Redraw()
{
    const int saved = owner_.ui().assetOfGame.SavedLoginData.SelectedAvatar;
    if (saved == selectedAVatar_)
        return;
    selectedAVatar_ = saved;
    emit selectionChanged();
}

void SelectedAvatarPnel::ProfileImageSet(int id)
{
    if (!IsBuiltIn(id))
        return;
    // Stored at once, before any confirmation: the next opening highlights it again.
    owner_.ui().assetOfGame.SavedLoginData.SelectedAvatar = id;
    Redraw();
}

void SelectedAvatarPnel::SelectButtonTap()
{
    UIManager& ui = owner_.ui();
    if (!ui.SocketGameManager)
        return;
    QPointer<SelectedAvatarPnel> self(this);
    // Copied for the answer: if 2 is sent and 5 is tapped before the answer comes, the shell still
    // gets 2.
    const int sent = selectedAVatar_;
    ui.SocketGameManager->GetplayerProfilePic(sent, QString(), [self, sent](const QJsonArray& args) {
        if (self)
            self->OnBuiltInPictureDone(args, sent);
    });
}

void SelectedAvatarPnel::OnBuiltInPictureDone(const QJsonArray& args, int sent)
{
    UIManager& ui = owner_.ui();
    ui.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnBuiltInPictureDone", decoded.error());
        ui.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    if (!decoded->isSuccess()) {
        ui.DisplayMessagePanel(decoded->message);
        return;
    }
    // The picture the server now has: the one sent, even when another was tapped meanwhile.
    ui.SetProfilePic(sent);
}

void SelectedAvatarPnel::ChooseCustomProfile()
{
    QPointer<SelectedAvatarPnel> self(this);
    picker_.PickImage([self](const QImage& picture) {
        if (self)
            self->OnPicked(picture);
    });
}

// Returns the picture together with its PNG bytes, so what is shown later has the same size as
// what was sent. Both are empty for a null picture or a failed encoding; the caller tests the
// bytes.
SelectedAvatarPnel::Encoded SelectedAvatarPnel::EncodePicture(const QImage& picked)
{
    if (picked.isNull())
        return {};
    QImage picture = picked;
    const int longest = std::max(picture.width(), picture.height());
    if (longest > kCustomPictureMaxSide) {
        // Computed here rather than by QImage::scaled, which can round a very thin picture's
        // short side down to nothing.
        const double f = double(kCustomPictureMaxSide) / longest;
        // Were the limit 100, a picture of 4000 x 10 would get f = 0.025: the width becomes 100,
        // the height 0.25 rounds to 0 and is lifted to 1.
        const QSize target(std::max(1, qRound(picture.width() * f)), std::max(1, qRound(picture.height() * f)));
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Brings every source format to 32 bits per pixel and keeps transparency where the picture has
    // an alpha channel.
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return {};
    return {picture, png};
}

void SelectedAvatarPnel::OnPicked(const QImage& picked)
{
    // Nothing chosen, or the chooser was closed while the picker was open.
    if (picked.isNull() || !shown())
        return;
    UIManager& ui = owner_.ui();
    // From here on, each way out that leaves no request running has to hide the loader itself;
    // otherwise OnOwnPictureDone does it.
    ui.DisplayLoader(QString());
    const Encoded encoded = EncodePicture(picked);
    if (encoded.png.isEmpty()) {
        ui.HideLoader();
        Log::Error(u"ChooseCustomProfile", QStringLiteral("the picture could not be encoded as PNG"));
        ui.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    encodedImage_ = encoded.png;
    customPrfileBase64Key_ = QString::fromLatin1(encoded.png.toBase64());
    if (!ui.SocketGameManager) {
        ui.HideLoader();
        return;
    }
    QPointer<SelectedAvatarPnel> self(this);
    // Held by the callback until the answer comes, so the shell gets this picture even if another
    // is picked meanwhile. The copy is cheap, as QImage shares its pixels.
    const QImage picture = encoded.picture;
    const bool sent = ui.SocketGameManager->GetplayerProfilePic(
        0, customPrfileBase64Key_, [self, picture](const QJsonArray& args) {
            if (self)
                self->OnOwnPictureDone(args, picture);
        });
    if (!sent)
        ui.HideLoader();
}

void SelectedAvatarPnel::OnOwnPictureDone(const QJsonArray& args, const QImage& picture)
{
    UIManager& ui = owner_.ui();
    ui.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnOwnPictureDone", decoded.error());
        ui.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    if (!decoded->isSuccess()) {
        ui.DisplayMessagePanel(decoded->message);
        return;
    }
    // The picture the server took (the one sent) is the player's own picture everywhere.
    ui.SetCustomProfilePicAsProfilePic(picture);
    // Closes only on success; after a failure the chooser stays open for another try.
    Hide();
}
