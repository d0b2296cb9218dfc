/*
 * Coordinates what lies over and between the screens: two message dialogs, the loader with its
 * timeout, a short guard against taps after the view changes, and the profile and currency
 * pictures. Signals from screens and dialogs all lead to GuardTaps(). A loader that runs too long
 * ends in a message whose OK button calls RejoinUser(), which closes the connection, returns to
 * the login screen and connects again. Delayed work is filed in the scheduler under owner tags, so
 * one group can be cancelled without touching the other.
 */
#include "shell/ui_manager.h"

#include "core/constants.h"
#include "net/lobby.h"

UIManager::UIManager(Scheduler& scheduler, const NetworkReachability* network, QObject* parent)
    : QObject(parent), scheduler_(scheduler), network_(network)
{
    connect(&messagePanel_, &UtilityMessagePanel::changed, this,
            [this] { OnDialogChanged(messagePanel_, messagePanelSeen_); });
    connect(&messagePanelInfo_, &UtilityMessagePanel::changed, this,
            [this] { OnDialogChanged(messagePanelInfo_, messagePanelInfoSeen_); });
}

UIManager::~UIManager()
{
    // The scheduled callbacks capture `this` and the tags are addresses of members, so both groups
    // must be cancelled before the object goes.
    scheduler_.CancelOwner(&tapGuardOwner_);
    scheduler_.CancelOwner(&loaderTimeoutsOwner_);
}

double UIManager::DialogScale() const
{
    // The login screen is laid out at a smaller scale; the dialog over it is drawn twice as large.
    return IsShown(LoginRegisterScreen) ? 2.0 : 1.0;
}

void UIManager::DisplayMessagePanel(const QString& message, Action playerAction)
{
    if (message.isEmpty())
        return;
    UtilityMessagePanel::Content c;
    c.title = message;
    c.ok = true;
    c.okLabel = Constants::MessageTitle::DefaultOkButtonTitle;
    // A given action replaces the default close rather than adding to it.
    c.onOk = playerAction ? std::move(playerAction) : Action([this] { HidePopup(); });
    messagePanel_.Show(std::move(c), DialogScale());
}

void UIManager::DisplayConfirmationPanel(const QString& message, Action affirmativeAction,
                                         Action negativeAction)
{
    UtilityMessagePanel::Content c;
    c.title = message;
    c.affirmative = c.negative = true;
    c.affirmativeLabel = Constants::MessageTitle::DefaultAffirmativeButtonTitle;
    c.negativeLabel = Constants::MessageTitle::DefaultNegativeButtonTitle;
    c.onAffirmative = [this, yes = std::move(affirmativeAction)] {
        // Taken before the action runs, for comparison afterwards: if the generation was 5 and the
        // action shows a notice, the number differs and the notice stays open.
        const quint64 shown = messagePanel_.generation();
        if (yes)
            yes();
        // Closing after the action must not hide a message the action itself just showed
        // (a no-network notice, say), or the player would never see it.
        if (messagePanel_.generation() == shown)
            HidePopup();
    };
    c.onNegative = negativeAction ? std::move(negativeAction) : Action([this] { HidePopup(); });
    messagePanel_.Show(std::move(c), DialogScale());
}

void UIManager::DisplayConfirmationPanel(const QString& message, const QString& positiveButtonTitle,
                                         const QString& negativeButtonTitle, Action affirmativeAction,
                                         Action negativeAction)
{
    UtilityMessagePanel::Content c;
    c.title = message;
    c.affirmative = c.negative = true;
    c.affirmativeLabel = positiveButtonTitle;
    c.negativeLabel = negativeButtonTitle;
    // Both actions are passed on as given. Unlike the overload above, this one adds no
    // HidePopup(), neither after the affirmative action nor in place of a missing one.
    c.onAffirmative = std::move(affirmativeAction);
    c.onNegative = std::move(negativeAction);
    messagePanel_.Show(std::move(c), DialogScale());
}

void UIManager::DisplayMessagePanelOnly(const QString& message)
{
    UtilityMessagePanel::Content c;
    c.title = message;
    // Has no buttons and uses the second panel, so HidePopup() does not close it; that takes
    // HidemessagePanelInfoPopup().
    messagePanelInfo_.Show(std::move(c), DialogScale());
}

void UIManager::HidePopup()
{
    messagePanel_.Hide();
}

void UIManager::HidemessagePanelInfoPopup()
{
    messagePanelInfo_.Hide();
}

void UIManager::DisplayLoader(const QString& message)
{
    loader_.Show(message);
    scheduler_.After(&loaderTimeoutsOwner_, kLoaderTimeoutSeconds, [this] { OnLoaderTimeout(); });
}

void UIManager::HideLoader()
{
    // Cancels every pending timeout, so none can report a lost server after the loader has gone.
    scheduler_.CancelOwner(&loaderTimeoutsOwner_);
    loader_.Hide();
}

bool UIManager::HasInternetConnection()
{
    // Without a reachability source the device counts as online. A false result also has a visible
    // effect: the notice below is already on display.
    if (!network_ || network_->NetworkReachable())
        return true;
    DisplayMessagePanel(Constants::Messages::NoInternetConnection);
    return false;
}

void UIManager::OnLoaderTimeout()
{
    // When offline this call shows a notice whose OK merely closes it. The message below replaces
    // it, so that OK leads to RejoinUser() in both cases.
    const bool online = HasInternetConnection();
    HideLoader();
    DisplayMessagePanel(online ? Constants::Messages::DisconnectedServer
                               : Constants::Messages::NoInternetConnection,
                        [this] { RejoinUser(); });
}

void UIManager::RegisterScreen(Screen* screen)
{
    // Kept free of duplicates, so Reset() hides each screen once. A null screen is passed on too,
    // as WatchForTapGuard() makes its own check.
    if (screen && !screens_.contains(screen))
        screens_.append(screen);
    WatchForTapGuard(screen);
}

// --- Tap guard -----------------------------------------------------------------------------------

void UIManager::GuardTaps()
{
    // Restarts the delay, so the guard ends kTapGuardSeconds after the latest change, not the
    // first. The signal is sent only when the flag flips, however many changes fall within one
    // guard period.
    scheduler_.CancelOwner(&tapGuardOwner_);
    scheduler_.After(&tapGuardOwner_, kTapGuardSeconds, [this] {
        tapGuard_ = false;
        emit tapGuardChanged();
    });
    if (!tapGuard_) {
        tapGuard_ = true;
        emit tapGuardChanged();
    }
}

void UIManager::WatchForTapGuard(Screen* screen)
{
    // A second connection to the same screen would run GuardTaps() twice for each change.
    if (!screen || tapGuarded_.contains(screen))
        return;
    tapGuarded_.append(screen);
    connect(screen, &Screen::shownChanged, this, &UIManager::GuardTaps);
}

void UIManager::OnDialogChanged(const UtilityMessagePanel& dialog, quint64& shownGeneration)
{
    // Opened, replaced by another message, or closed; a change of nothing on view is no change.
    const quint64 now = dialog.visible() ? dialog.generation() : 0;
    // Opening is 0 to 7, replacement 7 to 8 and closing 8 to 0, and each starts the guard. A
    // change while hidden compares 0 with 0 and is ignored.
    if (now == shownGeneration)
        return;
    shownGeneration = now;
    GuardTaps();
}

void UIManager::SetScreens(Screen* login, Screen* gameSelection, Screen* lobby, Screen* game)
{
    LoginRegisterScreen = login;
    GameSelectionScreen = gameSelection;
    LobbyScreeen = lobby;
    GameScreeen = game;
    for (Screen* s : {login, gameSelection, lobby, game})
        RegisterScreen(s);
}

void UIManager::Reset()
{
    // A QPointer turns null when its screen is destroyed, hence the check. as_const keeps the loop
    // from detaching the list.
    for (const QPointer<Screen>& screen : std::as_const(screens_))
        if (screen)
            screen->Hide();
    HidePopup();
    HidemessagePanelInfoPopup();
    HideLoader();
    if (LoginRegisterScreen)
        LoginRegisterScreen->Show();
    isLogOut = false;
}

void UIManager::RejoinUser()
{
    // The old connection is closed before the screens are reset, and the new one starts only once
    // the login screen is back and isLogOut is false.
    if (connection)
        connection->Close();
    Reset();
    if (connection)
        connection->ConnectToSocket();
}

QString UIManager::AvatarSource(int avatar)
{
    // Valid numbers run from 0 to kBuiltInAvatarCount - 1; others, including the -1 that marks a
    // custom picture, get the default picture.
    if (avatar < 0 || avatar >= kBuiltInAvatarCount)
        return DefaultPictureSource();
    return QStringLiteral("qrc:/assets/avatars/%1.svg").arg(avatar);
}

void UIManager::SetProfilePic(int v)
{
    profilePic_ = v;
    assetOfGame.SavedLoginData.SelectedAvatar = v;
    emit profilePicChanged();
    ProfilePicLoaded();
}

void UIManager::SetCustomProfilePicAsProfilePic(const QImage& image)
{
    cutomProfilePic_ = image;
    ++customPictureGeneration_;
    SetProfilePic(-1);
}

void UIManager::SetLoaidngOnProfilePic()
{
    profilepicLoaded_ = false;
    emit profilePicChanged();
}

void UIManager::ProfilePicLoaded()
{
    profilepicLoaded_ = true;
    emit profilePicChanged();
}

QString UIManager::profilePicSource() const
{
    // A custom picture that has not been set gives an empty source, not the default avatar.
    if (profilePic_ == -1)
        return cutomProfilePic_.isNull() ? QString()
                                         : QStringLiteral("image://profile/%1").arg(customPictureGeneration_);
    return AvatarSource(profilePic_);
}

void UIManager::SetCurrencyImages()
{
    switch (currencyType) {
    case CurrencyType::coin: currencySource_ = QStringLiteral("qrc:/assets/currency/coin.svg"); break;
    case CurrencyType::cash: currencySource_ = QStringLiteral("qrc:/assets/currency/cash.svg"); break;
    // An unlisted currency clears the picture, so the previous one does not linger.
    default: currencySource_.clear(); break;
    }
    emit currencyChanged();
}
