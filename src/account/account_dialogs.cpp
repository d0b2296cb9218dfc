/*
 * Checks what the player typed in a profile dialog, sends it through the shell's SocketGameManager
 * and carries a successful answer into the player's saved data and the screens. A confirm tap runs
 * its checks in order and stops at the first failure, which goes to the dialog's message line. The
 * request's callback holds a QPointer to the dialog, so an answer that arrives after the dialog is
 * destroyed is dropped. Answer handlers take the loader down before decoding, so an unreadable
 * answer leaves none behind.
 */
#include "account/account_dialogs.h"

#include "account/account_interfaces.h"
#include "account/profile_screen_panel.h"
#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

namespace M = Constants::Messages;

// Worded here, while the other validation messages come from Constants::Messages.
const QString kChipsAmountNotPositive = QStringLiteral("Chips amount should greater than 0");
const QString kChipsAmountNotANumber = QStringLiteral("Chips amount is not a number.");
const QString kTransferToYourself = QStringLiteral("You can not transfer chips to yourself.");

} // namespace

// --- AccountDialog -------------------------------------------------------------------------

AccountDialog::AccountDialog(ProfileScreenPanel& owner) : Screen(owner.scheduler()), owner_(owner) {}

UIManager& AccountDialog::ui() const
{
    return owner_.ui();
}

void AccountDialog::SetMessage(const QString& text)
{
    if (text == txtMessage_)
        return;
    txtMessage_ = text;
    emit messageChanged();
}

// Keeps the decoder's text in the log and shows the player only the general message. The dialog
// stays open unless the caller hides it, as OnTransferChipsDone does.
void AccountDialog::ShowUnreadable(QStringView operation, const QString& error)
{
    Log::Error(operation, error);
    ui().DisplayMessagePanel(M::SomethingWentWrong);
}

void AccountDialog::KeyboardOpen(double positionY)
{
    if (positionY == dialogY_)
        return;
    dialogY_ = positionY;
    emit positionChanged();
}

void AccountDialog::KeyboardClose()
{
    // 0 is also the starting value of dialogY_, so closing a keyboard that never moved the dialog
    // emits nothing.
    KeyboardOpen(0);
}

// --- ChangePasswordPanel -------------------------------------------------------------------

void ChangePasswordPanel::Set(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
}

void ChangePasswordPanel::OnShown()
{
    // An opening starts afresh: an answer that never came must not keep the button dead.
    inFlight_ = false;
    // Cleared directly rather than through Set, so that one signal covers the three fields.
    old_.clear();
    new_.clear();
    confirm_.clear();
    emit fieldsChanged();
    SetMessage(QString());
}

void ChangePasswordPanel::UpdatePasswordBtnTap()
{
    if (inFlight_)
        return;
    if (old_.isEmpty())
        return SetMessage(M::Login::PasswordEmpty);
    if (new_.isEmpty())
        return SetMessage(M::Register::NewPasswordEmpty);
    if (confirm_.isEmpty())
        return SetMessage(M::Register::ConfirmPasswordEmpty);
    // The confirmation is measured too, because nothing here compares it with the new password.
    // With the limit at 6, "abcdef" with "abcde" stops here, while "abcdef" with "abcdeg" is sent
    // and left to the server.
    if (new_.size() < M::Login::PasswordLength || confirm_.size() < M::Login::PasswordLength)
        return SetMessage(M::Login::MinPasswordLength);
    SetMessage(QString());
    if (!ui().SocketGameManager)
        return;
    QPointer<ChangePasswordPanel> self(this);
    // Copied now because the field can be edited while the answer is awaited; what gets remembered
    // must be the password that was sent.
    const QString confirmation = confirm_;
    // The order is new, confirmation, current. All three are QStrings, so a swap would compile
    // unnoticed. The flag takes the call's result, so a request that was not sent leaves the
    // button usable.
    inFlight_ = ui().SocketGameManager->GetplayerChangePassword(
        new_, confirm_, old_, [self, confirmation](const QJsonArray& args) {
            if (self)
                self->OnChangePasswordDone(args, confirmation);
        });
}

void ChangePasswordPanel::OnChangePasswordDone(const QJsonArray& args, const QString& confirmation)
{
    inFlight_ = false;
    ui().HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok())
        return ShowUnreadable(u"OnChangePasswordDone", decoded.error());
    const PokerEventResponse<>& answer = decoded.value();
    ui().DisplayMessagePanel(answer.message);
    if (!answer.isSuccess())
        return;
    // The remembered password follows: in memory, and in the credential store (through the save
    // record) when the player asked to be remembered.
    LoginSaved& saved = ui().assetOfGame.SavedLoginData;
    saved.password = confirmation;
    if (saved.isRememberMe) {
        if (SaveLoad* save = owner_.saveLoad()) {
            // The whole record is read, one field is replaced and the record is written back, so
            // the user name and the remember choice survive.
            LocalSaveData record = save->Record();
            record.password = confirmation;
            save->Save(record);
        }
    }
    // Reached on success only: after a refusal the dialog stays open with its fields as typed,
    // ready to be corrected.
    Hide();
}

// --- ChangeUsernamePanel -------------------------------------------------------------------

void ChangeUsernamePanel::setNewUsername(const QString& text)
{
    const QString lowered = text.toLower();
    if (lowered == name_)
        return;
    name_ = lowered;
    emit fieldsChanged();
}

void ChangeUsernamePanel::OnShown()
{
    if (!name_.isEmpty()) {
        name_.clear();
        emit fieldsChanged();
    }
    SetMessage(QString());
}

void ChangeUsernamePanel::UpdateUsernameBtnTap()
{
    if (name_.isEmpty())
        return SetMessage(M::Login::UsernameEmpty);
    // The comparison is exact while name_ is always lower case, so a saved "Bob" counts as
    // different from "bob" and the request goes out.
    if (name_ == ui().assetOfGame.SavedLoginData.Username) {
        Hide();
        return;
    }
    SetMessage(QString());
    if (!ui().SocketGameManager)
        return;
    QPointer<ChangeUsernamePanel> self(this);
    const QString username = name_;
    ui().SocketGameManager->ChangeUsername(username, [self, username](const QJsonArray& args) {
        if (self)
            self->OnChangeUsernameDone(args, username);
    });
}

void ChangeUsernamePanel::OnChangeUsernameDone(const QJsonArray& args, const QString& username)
{
    ui().HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok())
        return ShowUnreadable(u"OnChangeUsernameDone", decoded.error());
    const PokerEventResponse<>& answer = decoded.value();
    ui().DisplayMessagePanel(answer.message);
    if (!answer.isSuccess())
        return;
    // The name as it was sent: the field may have been edited since.
    ui().assetOfGame.SavedLoginData.Username = username;
    // The lobby header and the profile tab hold the name separately from the login data, so each
    // has to be told.
    owner_.header().ShowUsername(username);
    owner_.SetUsername(username);
    if (SaveLoad* save = owner_.saveLoad()) {
        // Written whatever isRememberMe says, unlike the password in OnChangePasswordDone.
        LocalSaveData record = save->Record();
        record.Username = username;
        save->Save(record);
    }
    Hide();
}

// --- TransferChipsPanel --------------------------------------------------------------------

void TransferChipsPanel::Set(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
}

void TransferChipsPanel::setReceiver(const QString& text)
{
    Set(receiver_, text.toLower());
}

void TransferChipsPanel::setChipsAmount(const QString& text)
{
    Set(amount_, text);
}

void TransferChipsPanel::setPassword(const QString& text)
{
    Set(password_, text);
}

void TransferChipsPanel::OnShown()
{
    inFlight_ = false;
    receiver_.clear();
    amount_.clear();
    password_.clear();
    emit fieldsChanged();
    SetMessage(QString());
}

// Surrounding spaces are dropped, so " 12.5 " gives 12.5. An infinity or NaN is refused even if
// the conversion accepts it. The sign is not judged here: "-5" comes back as -5 and is turned away
// by SubmitButtonTap.
std::optional<double> TransferChipsPanel::ReadAmount(const QString& text)
{
    bool ok = false;
    // A decimal point whatever the device language, as every amount of the app is written.
    const double amount = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

void TransferChipsPanel::SubmitButtonTap()
{
    if (inFlight_)
        return;
    if (receiver_.isEmpty())
        return SetMessage(M::Login::UsernameEmpty);
    if (amount_.isEmpty())
        return SetMessage(M::TransferChips::ChipsAmountEmpty);
    const std::optional<double> chips = ReadAmount(amount_);
    if (!chips)
        return SetMessage(kChipsAmountNotANumber);
    if (!(*chips > 0))
        return SetMessage(kChipsAmountNotPositive);
    // An empty password has no message of its own; its size of 0 fails this check.
    if (password_.size() < M::Login::PasswordLength)
        return SetMessage(M::Login::MinPasswordLength);
    if (receiver_ == ui().assetOfGame.SavedLoginData.Username)
        return SetMessage(kTransferToYourself);
    SetMessage(QString());
    if (!ui().SocketGameManager)
        return;
    ui().DisplayLoader(QString());
    QPointer<TransferChipsPanel> self(this);
    inFlight_ = ui().SocketGameManager->TransferChips(receiver_, *chips, password_, [self](const QJsonArray& args) {
        if (self)
            self->OnTransferChipsDone(args);
    });
    // An unsent request gets no answer, so OnTransferChipsDone would never take the loader down.
    if (!inFlight_)
        ui().HideLoader();
}

void TransferChipsPanel::OnTransferChipsDone(const QJsonArray& args)
{
    inFlight_ = false;
    ui().HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok()) {
        // Whether the chips moved is unknown: the refresh reads the balance as the server has it.
        ShowUnreadable(u"OnTransferChipsDone", decoded.error());
        refresh_.RefreshNow();
        Hide();
        return;
    }
    const PokerEventResponse<>& answer = decoded.value();
    if (answer.isSuccess())
        refresh_.RefreshNow(); // every screen that shows the balance follows
    ui().DisplayMessagePanel(answer.message);
    // Closes after a refusal too, unlike the other two dialogs, so a new attempt starts from empty
    // fields.
    Hide();
}
