/*
 * Fills the profile tab from the server's answer and opens and closes its four dialogs. Showing
 * the tab sends a request whose callback decodes the answer; that path, the balance and name
 * setters and a change of the shell's picture all end in SetProfile, which compares before it
 * signals. The dialogs are members that report their shown state back here, where it is folded
 * into one flag for the view. The two optional buttons don't wait for the answer: they follow the
 * saved login data and the shell's transfer right.
 */
#include "account/profile_screen_panel.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/profile.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
// This client is never the browser build, whose store is the hosting page's.
constexpr bool kBrowserBuild = false;
} // namespace

QString ProfileScreenPanel::BalanceText(double chips)
{
    return QStringLiteral("Balance : ") + MyExtension::ConvertToCommaSeparatedValue(chips);
}

// The Screen base is built before the members, so a dialog may already ask this object for its
// scheduler in its own constructor. The picture starts as the shell's, so the tab has one before
// the first answer.
ProfileScreenPanel::ProfileScreenPanel(UIManager& ui, SaveLoad* saveLoad, ImagePicker& picker,
                                       LobbyHeader& header, ProfileRefresh& refresh, QObject* parent)
    : Screen(ui.scheduler(), parent),
      ui_(ui),
      saveLoad_(saveLoad),
      header_(header),
      avatar_(*this, picker),
      password_(*this),
      username_(*this),
      transfer_(*this, refresh),
      pictureSource_(ui.profilePicSource())
{
    // The dialogs are members: QML must never take them over. Each opening and closing guards
    // the taps, as a new screen does.
    for (Screen* dialog : {static_cast<Screen*>(&avatar_), static_cast<Screen*>(&password_),
                           static_cast<Screen*>(&username_), static_cast<Screen*>(&transfer_)}) {
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
        ui.WatchForTapGuard(dialog);
        connect(dialog, &Screen::shownChanged, this, &ProfileScreenPanel::FollowDialogs);
    }
    connect(&ui, &UIManager::profilePicChanged, this, &ProfileScreenPanel::FollowShellPicture);
}

ProfileScreenPanel::~ProfileScreenPanel() = default;

void ProfileScreenPanel::OnShown()
{
    CloseDialogs();
    // Name, e-mail and balance of the last showing stay on view while the new answer is awaited;
    // only the e-mail row is hidden, until OnProfileDone brings it back.
    SetProfile(txtUsername_, txtEmail_, false, txtBalance_, pictureSource_);

    if (ui_.SocketGameManager) {
        // The answer may arrive after the tab is destroyed; the guarded pointer is then null and
        // the answer is dropped.
        QPointer<ProfileScreenPanel> self(this);
        ui_.SocketGameManager->GetProfile([self](const QJsonArray& args) {
            if (self)
                self->OnProfileDone(args);
        });
    }

    const LoginSaved& saved = ui_.assetOfGame.SavedLoginData;
    const bool addChips = !saved.isCash && !kBrowserBuild && saved.isInAppPurchaseAllowed;
    const bool transfer = ui_.isChipsTransferAllowed;
    // One signal serves both buttons, so a change of either flag is enough to send it.
    if (addChips != addChipsVisible_ || transfer != transferVisible_) {
        addChipsVisible_ = addChips;
        transferVisible_ = transfer;
        emit buttonsChanged();
    }
}

void ProfileScreenPanel::OnHidden()
{
    // The dialogs live inside the tab: none stays open behind a hidden tab.
    CloseDialogs();
}

// A dialog that closes here reports through shownChanged to FollowDialogs, so the open flag needs
// no reset of its own.
void ProfileScreenPanel::CloseDialogs()
{
    avatar_.Hide();
    password_.Hide();
    username_.Hide();
    transfer_.Hide();
}

// Reads all four dialogs again instead of asking which one changed. When one closes while another
// is still open, the result stays true and nothing is signalled.
void ProfileScreenPanel::FollowDialogs()
{
    const bool open = avatar_.shown() || password_.shown() || username_.shown() || transfer_.shown();
    if (open == dialogOpen_)
        return;
    dialogOpen_ = open;
    emit dialogOpenChanged();
}

void ProfileScreenPanel::OnProfileDone(const QJsonArray& args)
{
    // Comes before the checks, so the loader also goes away on the paths that end in a message.
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<Profile>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnProfileDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const PokerEventResponse<Profile>& answer = decoded.value();
    if (!answer.isSuccess()) {
        ui_.DisplayMessagePanel(answer.message); // the texts stay as they were
        return;
    }
    const Profile& r = answer.result;
    // The built-in picture the server names, the first one for a number outside the set. While
    // the player's own picture is the shell's, it stays: the server's number is then only the
    // built-in choice kept for when the own picture goes.
    const int avatar = (r.avatar >= 0 && r.avatar < UIManager::kBuiltInAvatarCount) ? r.avatar : 0;
    // A ProfilePic() of -1 stands for the player's own picture, which is kept.
    const QString picture = ui_.ProfilePic() == -1 ? ui_.profilePicSource() : UIManager::AvatarSource(avatar);
    ui_.assetOfGame.SavedLoginData.chips = r.chips;
    SetProfile(r.username, r.email, !r.email.isEmpty(), BalanceText(r.chips), picture);
}

// Callers pass the current members for what they leave unchanged, so a parameter may refer to the
// very member it is written to. That works because each member is assigned from its own parameter
// alone; keep it so when adding a field.
void ProfileScreenPanel::SetProfile(const QString& username, const QString& email, bool emailRow,
                                    const QString& balance, const QString& picture)
{
    if (username == txtUsername_ && email == txtEmail_ && emailRow == emailRowVisible_ && balance == txtBalance_
        && picture == pictureSource_)
        return;
    txtUsername_ = username;
    txtEmail_ = email;
    emailRowVisible_ = emailRow;
    txtBalance_ = balance;
    pictureSource_ = picture;
    emit profileChanged();
}

void ProfileScreenPanel::SetChips(double chips)
{
    SetProfile(txtUsername_, txtEmail_, emailRowVisible_, BalanceText(chips), pictureSource_);
}

void ProfileScreenPanel::SetUsername(const QString& username)
{
    SetProfile(username, txtEmail_, emailRowVisible_, txtBalance_, pictureSource_);
}

void ProfileScreenPanel::FollowShellPicture()
{
    SetProfile(txtUsername_, txtEmail_, emailRowVisible_, txtBalance_, ui_.profilePicSource());
}

void ProfileScreenPanel::ChangeAvatarBtnTap(bool isOpen)
{
    if (!ui_.CheckProfilePicLoaded())
        return;
    isOpen ? avatar_.Show() : avatar_.Hide();
}

void ProfileScreenPanel::ChangePasswordBtnTap(bool isOpen)
{
    isOpen ? password_.Show() : password_.Hide();
}

void ProfileScreenPanel::ChangeUsernameBtnTap(bool isOpen)
{
    isOpen ? username_.Show() : username_.Hide();
}

void ProfileScreenPanel::TransferChips(bool isOpen)
{
    // Only opening needs the right: closing still works if the right has gone since the dialog
    // opened.
    if (isOpen && !ui_.isChipsTransferAllowed)
        return;
    isOpen ? transfer_.Show() : transfer_.Hide();
}
