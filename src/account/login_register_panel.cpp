/*
 * Takes the player from the first screen into the app: logging in, registering, or asking for help
 * with a forgotten password, each on its own page of one owning panel that switches between them.
 * A tap checks the fields, sends a request and sets an in-flight flag from the send call's result;
 * the answer handler clears that flag before it decodes. A successful login copies the answer into
 * the shell's saved login data, the connection and the save file, then hands over to the game
 * selection screen through the scheduler. Whenever the login page is shown it refills itself from
 * the saved login data, so that data must be up to date before a page switches back to it.
 */
#include "account/login_register_panel.h"

#include "account/player_login_response.h"
#include "core/constants.h"
#include "core/format.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/image_download.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QUrl>

namespace {

namespace M = Constants::Messages;

// These two are codes the server sends in the message field, compared exactly in OnLoginDone. If
// the spelling here differs from the server's, the bare code ends up in the message dialog instead
// of opening its question.
const QString kUpdateApp = QStringLiteral("updateApp");
const QString kAlreadyLogin = QStringLiteral("alreadyLogin");
const QString kUpdateMessage = QStringLiteral("Please update the game from app store");
const QString kUpdateButton = QStringLiteral("Update");
const QString kExitGameButton = QStringLiteral("Exit Game");
const QString kAlreadyLoginMessage = QStringLiteral(
    "Same player is already logged in from another device, are you sure you want to login?");
const QString kLoginButton = QStringLiteral("Login");
const QString kCancelButton = QStringLiteral("Cancel");

// The compact form has no line breaks between the values, so a logged packet stays on one line.
QString PacketText(const QJsonArray& args)
{
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

// Store addresses the update dialog may open: web pages and the phone stores' own schemes.
bool IsStoreAddress(const QString& address)
{
    // An empty address is invalid to QUrl. One without a scheme, such as "store/app", is valid but
    // has an empty scheme, so the list below refuses it.
    const QUrl url(address);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http" || scheme == u"market"
           || scheme == u"itms-apps" || scheme == u"itms-appss";
}

} // namespace

// Accepts word characters, dots and hyphens before the @, then one name without dots, then one or
// more endings of two or three word characters. "host.co.uk" passes as "host", ".co" and ".uk";
// "host.info" fails because its ending has four letters. With the Unicode option, \w also takes
// letters outside ASCII, such as "é".
bool IsValidEmail(const QString& email)
{
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression re(
        QStringLiteral(R"(^([\w\.\-]+)@([\w\-]+)((\.(\w){2,3})+)$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (email.isEmpty())
        return false;
    const QRegularExpressionMatch m = re.match(email);
    // "$" also matches before a final line break; the whole text has to match.
    return m.hasMatch() && m.capturedEnd(0) == email.size();
}

QString LowerCapsFunction(const QString& text)
{
    return text.toLower();
}

// --- LoginRegisterPanel ------------------------------------------------------------------

LoginRegisterPanel::LoginRegisterPanel(UIManager& ui, SaveLoad* saveLoad, AccountServices& services, QObject* parent)
    : Screen(ui.scheduler(), parent),
      ui_(ui),
      saveLoad_(saveLoad),
      services_(services),
      login_(*this),
      register_(*this),
      forgot_(*this),
      txtAppVersion_(Utility::Instance().GetApplicationVersionWithOS())
{
    // The pages are members: QML must never take them over. A page that replaces another under
    // the finger guards the taps as a new screen does.
    for (Screen* page : {static_cast<Screen*>(&login_), static_cast<Screen*>(&register_),
                         static_cast<Screen*>(&forgot_)}) {
        QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
        ui.WatchForTapGuard(page);
    }
}

LoginRegisterPanel::~LoginRegisterPanel() = default;

void LoginRegisterPanel::OnShown()
{
    txtAppVersionVisible_ = true;
    backgroundImage_ = configuredBackground_;
    emit changed();
    // Takes the same route as a page's cancel tap, so each showing of the panel starts on the
    // login page, whichever page was open when it was hidden.
    OnCommonCancelButtonTap();
}

void LoginRegisterPanel::OnHidden()
{
    txtAppVersionVisible_ = false;
    emit changed();
    // Hiding the pages as well makes the next showing run their own show steps again
    // (the login page refills its fields from the saved login data).
    login_.Hide();
    register_.Hide();
    forgot_.Hide();
}

void LoginRegisterPanel::OnCommonCancelButtonTap()
{
    ShowPage(login_);
}

// The other pages are hidden first, so their OnHidden clean-up, such as dropping an error line, is
// requested before the wanted page runs its show steps.
void LoginRegisterPanel::ShowPage(Screen& page)
{
    for (Screen* p : {static_cast<Screen*>(&login_), static_cast<Screen*>(&register_),
                      static_cast<Screen*>(&forgot_)})
        if (p != &page)
            p->Hide();
    page.Show();
}

// --- LoginPanel --------------------------------------------------------------------------

LoginPanel::LoginPanel(LoginRegisterPanel& owner)
    : Screen(owner.scheduler()),
      owner_(owner),
      txtNewToPokerText_(QStringLiteral("New To ") + QStringLiteral(QM_PRODUCT_NAME) + QStringLiteral("?"))
{
}

void LoginPanel::setLoginUsername(const QString& text)
{
    // Lower-cased before the comparison: with "bob" held, "BOB" is no change and emits nothing.
    const QString lowered = LowerCapsFunction(text);
    if (lowered == username_)
        return;
    username_ = lowered;
    emit changed();
}

void LoginPanel::setLoginPassword(const QString& text)
{
    if (text == password_)
        return;
    password_ = text;
    emit changed();
}

void LoginPanel::setRememberMe(bool on)
{
    if (on == rememberMe_)
        return;
    rememberMe_ = on;
    emit changed();
}

void LoginPanel::SetMessage(const QString& text)
{
    if (text == txtMessage_)
        return;
    txtMessage_ = text;
    emit changed();
}

void LoginPanel::OnShown()
{
    ResetData();
}

// Brings the page to its starting state: with the saved remember flag on, the name and password
// come from the saved login data; with it off, both are empty. The members are assigned directly
// and announced by a single signal at the end.
void LoginPanel::ResetData()
{
    const LoginSaved& saved = owner_.ui().assetOfGame.SavedLoginData;
    // A showing starts afresh: an answer that never came (a reset after the loader's timeout)
    // must not keep the button dead.
    loginInFlight_ = false;
    txtMessage_.clear();
    rememberMe_ = saved.isRememberMe;
    if (rememberMe_) {
        // As held in the saved login data (as typed, after a restart); not an edit, so it is
        // shown unchanged.
        username_ = saved.Username;
        password_ = saved.password;
    } else {
        username_.clear();
        password_.clear();
    }
    emit changed();
    // The same unanswered request that could leave the flag set could also leave its loader up,
    // covering the fresh page.
    owner_.ui().HideLoader();
}

// Quits the application from the login page. The key is ignored while the loader is up, which
// covers a login in progress and also a second press, since the first press puts the loader up
// itself.
void LoginPanel::OnBackKeyPressed()
{
    // The key arrives as an event while the page is shown (nothing polls it every frame).
    if (!shown() || owner_.ui().loader()->visible())
        return;
    owner_.ui().DisplayLoader(QString());
    // Quitting is left to the scheduler, so it does not happen inside the handling of the key
    // event.
    scheduler().After(this, 0, [this] {
        owner_.services().QuitApplication();
    });
}

void LoginPanel::OnRegisterButtonTap()
{
    owner_.ShowPage(*owner_.registerScreen());
}

void LoginPanel::OnForgotPasswordButtonTap()
{
    owner_.ShowPage(*owner_.forgotpassword());
}

// Checks the fields and sends the login. forceLogin goes to the server as given; OnLoginDone calls
// this again with true once the player has agreed to log in despite another device. That second
// run repeats the checks and sends the fields as they then stand.
void LoginPanel::LoginButtonTap(bool forceLogin)
{
    namespace L = M::Login;
    // One login at a time: a second tap (or Enter) before the answer sends nothing.
    if (loginInFlight_)
        return;
    // A tap replaces what the line said before.
    SetMessage(QString());
    if (username_.isEmpty()) {
        SetMessage(L::UsernameEmpty);
        return;
    }
    if (password_.isEmpty()) {
        SetMessage(L::PasswordEmpty);
        return;
    }
    if (password_.size() < L::PasswordLength) {
        SetMessage(L::MinPasswordLength);
        return;
    }
    UIManager& ui = owner_.ui();
    // Tested after the fields, so a missing name or password is reported even without a network.
    // The other two pages test the connection first.
    if (!ui.HasInternetConnection() || !ui.SocketGameManager)
        return;
    ui.DisplayLoader(QString());
    QPointer<LoginPanel> self(this);
    // Lower-cased again because a remembered name reaches username_ through ResetData, not through
    // the setter: a saved "Bob" is shown as "Bob" and sent as "bob".
    const bool sent = ui.SocketGameManager->Login(username_.toLower(), password_, forceLogin,
                                                  [self](const QJsonArray& args) {
                                                      if (self)
                                                          self->OnLoginDone(args);
                                                  });
    if (!sent) // the request layer found no network after all: leave no loader up
        ui.HideLoader();
    // Set once Login has returned, so this counts on the answer coming later. A callback run
    // inside the call would clear the flag first, this line would set it again, and taps would be
    // ignored until the page is next shown.
    loginInFlight_ = sent;
}

void LoginPanel::OnLoginDone(const QJsonArray& args)
{
    UIManager& ui = owner_.ui();
    // Cleared ahead of the decoding, so that every way out of this handler, the unreadable answer
    // included, lets the player try again.
    loginInFlight_ = false;
    ui.HideLoader();
    auto decoded = Json::DecodePacket<PokerEventResponse<PlayerLoginResponse>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnLoginDone", decoded.error());
        ui.DisplayMessagePanel(M::SomethingWentWrong);
        return;
    }
    // Moved out of the decoder's result, which is why that one is not const. The reference r below
    // points into this local, so callbacks that run later must copy what they need, as storeUrl
    // does.
    const PokerEventResponse<PlayerLoginResponse> response = std::move(decoded).value();
    const PlayerLoginResponse& r = response.result;

    if (response.isSuccess()) {
        AccountServices& services = owner_.services();
        ui.IsMultipleTableAllowed = r.isMultipleTableAllowed;
        ui.isChipsTransferAllowed = r.isChipsTransferAllowed;

        LoginSaved& saved = ui.assetOfGame.SavedLoginData;
        saved.chips = r.chips;
        saved.PlayerId = r.playerId;
        // The connection keeps the token that resumes this login (or none) for its rejoin.
        if (ui.connection)
            ui.connection->SetSessionToken(r.sessionToken);
        saved.SelectedAvatar = r.profilePic;
        saved.isCash = r.isCash;
        saved.isInAppPurchaseAllowed = r.isInAppPurchaseAllowed;

        // Server data may only point at the server's own pictures.
        const std::optional<QUrl> pictureUrl =
            r.profilePicUrl.isEmpty() ? std::nullopt
                                      : ResolveServerPicture(Constants::PokerAPI::BaseUrl, r.profilePicUrl);
        // Only a refused address is logged; an account without a picture address is an ordinary
        // case.
        if (!r.profilePicUrl.isEmpty() && !pictureUrl)
            Log::Debug(QStringLiteral("Profile picture path refused: not on the server"));
        // The numbered built-in picture is the fallback for both a missing and a refused address.
        // SelectedAvatar has to be filled in before this point.
        if (pictureUrl)
            services.DownloadProfilePicture(pictureUrl->toString());
        else
            services.SetProfilePic(saved.SelectedAvatar);

        // The saved login data gets the name as the server spells it, while the save record below
        // gets the text of the field.
        saved.Username = r.username;
        saved.password = password_;
        saved.userUuid = r.tp_userUuid;
        saved.isRememberMe = rememberMe_;

        // Runs with the remember choice off as well, so that the save file learns of it and an
        // earlier "on" does not remain.
        if (owner_.saveLoad())
            owner_.saveLoad()->Save({username_, saved.password, saved.isRememberMe});

        // Must come before SetCurrencyImages, which puts in the symbol of the currency type set
        // here.
        ui.currencyType = saved.isCash ? UIManager::CurrencyType::cash : UIManager::CurrencyType::coin;
        services.SetCurrencyImages();
        services.ReportIpAddress(QStringLiteral("login"));

        // The loader taken down at the top goes up again, so it is showing while the change of
        // screens waits in the scheduler.
        ui.DisplayLoader(QString());
        LoginRegisterPanel* panel = &owner_;
        // Owned by the screen, so a reset in between cancels the hand-off.
        scheduler().After(panel, 0, [panel, &ui] {
            panel->Hide();
            if (ui.GameSelectionScreen)
                ui.GameSelectionScreen->Show();
        });
        return;
    }

    if (response.message == kUpdateApp) {
        const QString storeUrl = r.storeUrl;
        AccountServices* services = &owner_.services(); // outlives the dialog's answer
        ui.DisplayConfirmationPanel(
            kUpdateMessage, kUpdateButton, kExitGameButton,
            [storeUrl, services] {
                // The address comes from the server, so its scheme is checked before the platform
                // is asked to open it.
                if (!IsStoreAddress(storeUrl)) {
                    Log::Debug(QStringLiteral("Store address refused: ") + storeUrl);
                    return;
                }
                services->OpenUrl(storeUrl);
            },
            [services] { services->QuitApplication(); });
        return;
    }

    if (response.message == kAlreadyLogin) {
        QPointer<LoginPanel> self(this);
        ui.DisplayConfirmationPanel(
            kAlreadyLoginMessage, kLoginButton, kCancelButton,
            [self, &ui] {
                ui.HidePopup();
                // The page may be gone by the time the question is answered. The repeated tap gets
                // past its in-flight check because this handler cleared the flag before it opened
                // the dialog.
                if (self)
                    self->LoginButtonTap(true);
            },
            [&ui] { ui.HidePopup(); });
        return;
    }

    // Any other refusal is shown in the server's own words.
    ui.DisplayMessagePanel(response.message);
}

// --- RegisterPanel -----------------------------------------------------------------------

RegisterPanel::RegisterPanel(LoginRegisterPanel& owner) : Screen(owner.scheduler()), owner_(owner) {}

void RegisterPanel::Set(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    emit changed();
}

void RegisterPanel::OnShown()
{
    registerInFlight_ = false;
    scale_ = 1;
    name_.clear();
    username_.clear();
    email_.clear();
    password_.clear();
    confirm_.clear();
    txtError_.clear();
    emit changed();
}

void RegisterPanel::OnHidden()
{
    // The pending clearing of the line is cancelled with the page; clear it now instead.
    clearError_ = 0;
    if (!txtError_.isEmpty()) {
        txtError_.clear();
        emit changed();
    }
}

// Shows the line and has it cleared after kErrorSeconds. The earlier timer is cancelled first:
// otherwise an error shown one second before that timer ran out would vanish after one second. A
// clearError_ of 0 means no timer is pending, and Cancel is called with that value too.
void RegisterPanel::ShowError(const QString& text)
{
    txtError_ = text;
    emit changed();
    scheduler().Cancel(clearError_);
    clearError_ = scheduler().After(this, kErrorSeconds, [this] {
        // Reset so that a later Cancel does not name a timer that has already run.
        clearError_ = 0;
        txtError_.clear();
        emit changed();
    });
}

void RegisterPanel::OnCancelButtonTap()
{
    owner_.OnCommonCancelButtonTap();
}

void RegisterPanel::OnRegisterButtonTap()
{
    namespace R = M::Register;
    UIManager& ui = owner_.ui();
    // One registration at a time: a second tap before the answer sends nothing.
    if (registerInFlight_)
        return;
    if (!ui.HasInternetConnection())
        return;
    if (name_.isEmpty())
        return ShowError(R::FirstNameEmpty);
    if (username_.isEmpty())
        return ShowError(R::UsernameEmpty);
    // Covers the empty field too, since IsValidEmail returns false for empty text.
    if (!IsValidEmail(email_))
        return ShowError(R::EmailInvalid);
    if (password_.isEmpty())
        return ShowError(R::PasswordEmpty);
    if (password_.size() < M::Login::PasswordLength)
        return ShowError(R::MinPasswordLength);
    if (confirm_.isEmpty())
        return ShowError(R::ConfirmPasswordEmpty);
    // The two entries are compared here, before sending, whereas the password change dialog leaves
    // that to the server.
    if (password_ != confirm_)
        return ShowError(R::PasswordNotMatched);

    // Removes an error left from an earlier attempt together with its timer, which would otherwise
    // fire during the request.
    scheduler().Cancel(clearError_);
    clearError_ = 0;
    txtError_.clear();
    emit changed();
    if (!ui.SocketGameManager)
        return;
    ui.DisplayLoader(QString());
    QPointer<RegisterPanel> self(this);
    const bool sent = ui.SocketGameManager->RegisterPlayer(name_, username_, password_, email_,
                                                           [self](const QJsonArray& args) {
                                                               if (self)
                                                                   self->OnRegisterDone(args);
                                                           });
    if (!sent)
        ui.HideLoader();
    registerInFlight_ = sent;
}

void RegisterPanel::OnRegisterDone(const QJsonArray& args)
{
    UIManager& ui = owner_.ui();
    registerInFlight_ = false;
    // Logged before decoding, so that an answer the decoder rejects can still be read in the log.
    Log::Received(Constants::PokerEvents::Register, PacketText(args));
    ui.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnRegisterDone", decoded.error());
        ui.DisplayMessagePanel(M::SomethingWentWrong);
        return;
    }
    const PokerEventResponse<>& response = decoded.value();
    if (response.isSuccess()) {
        // The new account is not carried over to the login page, which fills its fields from the
        // saved login data as on any showing.
        owner_.OnCommonCancelButtonTap();
        ui.HidePopup();
        return;
    }
    ui.DisplayMessagePanel(response.message);
}

// --- forgetPasswordPanel -----------------------------------------------------------------

forgetPasswordPanel::forgetPasswordPanel(LoginRegisterPanel& owner) : Screen(owner.scheduler()), owner_(owner) {}

void forgetPasswordPanel::setValidEmail(const QString& t)
{
    if (t == email_)
        return;
    email_ = t;
    emit changed();
}

void forgetPasswordPanel::SetError(const QString& text)
{
    if (text == errorText_)
        return;
    errorText_ = text;
    emit changed();
}

void forgetPasswordPanel::OnHidden()
{
    // The pending clearing of the line is cancelled with the page; clear it now instead.
    clearError_ = 0;
    SetError(QString());
    // An answer that never came must not block the button on the next visit. The typed address is
    // not cleared here; that happens when the server reports success.
    submitInFlight_ = false;
}

void forgetPasswordPanel::OnCancelButtonTap()
{
    owner_.OnCommonCancelButtonTap();
}

void forgetPasswordPanel::OnSubmitButtonTap()
{
    UIManager& ui = owner_.ui();
    // No loader covers the page while the request is out: a second tap must not send again.
    if (submitInFlight_)
        return;
    if (!ui.HasInternetConnection())
        return;
    if (!IsValidEmail(email_)) {
        SetError(M::Register::EmailInvalid);
        // SetError emits nothing for a line that already says the same, so a second tap on a bad
        // address only restarts the time the line stays.
        scheduler().Cancel(clearError_);
        clearError_ = scheduler().After(this, kErrorSeconds, [this] {
            clearError_ = 0;
            SetError(QString());
        });
        return;
    }
    scheduler().Cancel(clearError_);
    clearError_ = 0;
    SetError(QString());
    if (!ui.SocketGameManager)
        return;
    QPointer<forgetPasswordPanel> self(this);
    // As on the other pages, the flag takes the send result, so a request that never left does not
    // lock the button.
    submitInFlight_ = ui.SocketGameManager->GetplayerForgotPassword(email_, [self](const QJsonArray& args) {
        if (self)
            self->OnForgotPasswordDone(args);
    });
}

void forgetPasswordPanel::OnForgotPasswordDone(const QJsonArray& args)
{
    UIManager& ui = owner_.ui();
    submitInFlight_ = false;
    Log::Received(Constants::PokerEvents::playerForgotPassword, PacketText(args));
    ui.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnForgotPasswordDone", decoded.error());
        ui.DisplayMessagePanel(M::SomethingWentWrong);
        return;
    }
    const PokerEventResponse<>& response = decoded.value();
    ui.DisplayMessagePanel(response.message);
    if (response.isSuccess()) {
        // In memory only: the save file keeps its copy until it is next written.
        ui.assetOfGame.SavedLoginData.password.clear();
        setValidEmail(QString());
        // Has to follow the clearing of the saved password: the login page refills itself from
        // that data when shown, and with the remember choice on it would otherwise offer the old
        // password again.
        owner_.OnCommonCancelButtonTap();
    }
}
