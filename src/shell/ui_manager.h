#pragma once
// UIManager: the app shell, one for the whole run.
//
// It offers every screen the message dialog, the confirmation dialog, the button-less
// information dialog and the loader with its 60-second timeout. Screens, start-up and the
// shared managers join it as they are built.
#include <QObject>

#include "core/vocabulary.h"
#include "net/connection_ui.h"
#include "shell/dialogs.h"
#include "shell/platform/network_reachability.h"
#include "shell/scheduler.h"
#include "shell/screen.h"
#include "shell/storage/login_saved.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class IPLocationService;
class ImageDownloader;
class Lobby;
class Preferences;
class SocketGamemanager;
class SoundManager;

// The logged-in player's record and the game's fixed assets, in one object.
struct AssetOfGame {
    LoginSaved SavedLoginData;
};

class UIManager : public QObject, public ConnectionUi {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(UtilityMessagePanel* messagePanel READ messagePanel CONSTANT)
    Q_PROPERTY(UtilityMessagePanel* messagePanelInfo READ messagePanelInfo CONSTANT)
    Q_PROPERTY(Loader* loader READ loader CONSTANT)
    // The profile picture shown in the lobby, the game-selection screen and the profile tab.
    Q_PROPERTY(QString profilePicSource READ profilePicSource NOTIFY profilePicChanged)
    Q_PROPERTY(bool profilepicLoaded READ CheckProfilePicLoaded NOTIFY profilePicChanged)
    // The currency symbol of every currency picture (chips, side pots, main pot).
    Q_PROPERTY(QString currencySource READ currencySource NOTIFY currencyChanged)
    // True for a moment after the front screen or a dialog changed: the window swallows taps.
    Q_PROPERTY(bool tapGuard READ tapGuard NOTIFY tapGuardChanged)

public:
    static constexpr double kLoaderTimeoutSeconds = 60;
    // How long taps are swallowed after the front screen or a dialog changed. A finger that taps
    // twice (a double tap, an impatient second tap) lifts again within about a tenth of a
    // second; its second tap must not land on whatever has just appeared under it.
    static constexpr double kTapGuardSeconds = 0.3;

    // `network` tells whether the device is online (none: always online); it outlives the shell.
    explicit UIManager(Scheduler& scheduler, const NetworkReachability* network = nullptr, QObject* parent = nullptr);
    ~UIManager() override;

    Scheduler& scheduler() const { return scheduler_; }
    UtilityMessagePanel* messagePanel() { return &messagePanel_; }
    UtilityMessagePanel* messagePanelInfo() { return &messagePanelInfo_; }
    Loader* loader() { return &loader_; }

    using CurrencyType = UIManagerCurrencyType;

    // --- Shared managers (set by the app's wiring; live as long as the process) ------------
    AssetOfGame assetOfGame;
    SocketGamemanager* SocketGameManager = nullptr;
    Lobby* connection = nullptr;
    SoundManager* soundManager = nullptr;
    Preferences* preferences = nullptr;
    IPLocationService* ipLocationService = nullptr;
    ImageDownloader* images = nullptr;

    // --- Screens ---------------------------------------------------------------------------
    QPointer<Screen> LoginRegisterScreen;
    QPointer<Screen> GameSelectionScreen;
    QPointer<Screen> LobbyScreeen;
    QPointer<Screen> GameScreeen;
    // Every screen and panel that Reset() hides (the four above are added by SetScreens()).
    // Their showing and hiding guards the taps (WatchForTapGuard).
    void RegisterScreen(Screen* screen);
    void SetScreens(Screen* login, Screen* gameSelection, Screen* lobby, Screen* game);
    bool IsShown(const Screen* screen) const { return screen && screen->shown(); }

    // --- Shell state read by several screens -------------------------------------------------
    GameType gameType = GameType::cash;
    GameType selectedGameType = GameType::cash;
    GameSpeed selectedGameSpeed = GameSpeed::regular;
    QString SelectedPlayerPerTable;
    bool IsMultipleTableAllowed = true;
    bool isChipsTransferAllowed = false;
    CurrencyType currencyType = CurrencyType::cash;
    bool isLogOut = false;

    // --- Pictures ----------------------------------------------------------------------------
    static constexpr int kBuiltInAvatarCount = 8;
    // The picture of a built-in avatar number (qrc:/assets/avatars/N.svg); the default picture
    // for a number outside the set.
    static QString AvatarSource(int avatar);
    static QString DefaultPictureSource() { return QStringLiteral("qrc:/assets/avatars/default.svg"); }

    // ProfilePic = v: -1 shows the player's own picture (empty until one exists), else built-in
    // picture v; the saved login's SelectedAvatar follows; the loading spinners are hidden.
    int ProfilePic() const { return profilePic_; }
    void SetProfilePic(int v);
    void SetCustomProfilePicAsProfilePic(const QImage& image);
    const QImage& cutomProfilePic() const { return cutomProfilePic_; }
    void SetLoaidngOnProfilePic();
    void ProfilePicLoaded();
    bool CheckProfilePicLoaded() const { return profilepicLoaded_; }
    // "image://profile/<n>" for the own picture, the avatar file otherwise, "" when none exists.
    QString profilePicSource() const;

    // Puts the symbol of `currencyType` into every currency picture (none for other values).
    void SetCurrencyImages();
    QString currencySource() const { return currencySource_; }

    // Hides every screen and dialog, then shows the login/register screen; isLogOut = false.
    void Reset();
    // Closes the connection, resets the screens and connects afresh.
    void RejoinUser();

    // Shows `message` with OK; OK runs `playerAction`, or closes the dialog when none is given.
    // An empty message is not shown at all.
    void DisplayMessagePanel(const QString& message, Action playerAction = {}) override;
    // "Yes" runs `affirmativeAction` then closes the dialog (unless the action showed a new
    // message in it); "No" runs `negativeAction`, or closes the dialog when none is given.
    void DisplayConfirmationPanel(const QString& message, Action affirmativeAction, Action negativeAction = {});
    // With the given labels; each button runs only its action.
    void DisplayConfirmationPanel(const QString& message, const QString& positiveButtonTitle,
                                  const QString& negativeButtonTitle, Action affirmativeAction,
                                  Action negativeAction);
    // The information dialog: the message without buttons.
    void DisplayMessagePanelOnly(const QString& message);
    void HidePopup() override;
    void HidemessagePanelInfoPopup();

    // Shows the loader and starts one more 60-second timeout.
    void DisplayLoader(const QString& message) override;
    // Cancels every running loader timeout and hides the loader.
    void HideLoader() override;

    // True with network reachability; otherwise shows "Internet connection not available."
    bool HasInternetConnection() override;

    // --- Tap guard ---------------------------------------------------------------------------
    // A tap lands on one control only: whenever the front screen or a modal dialog changes
    // (a screen or page shown or hidden, a dialog opened, replaced or closed), taps are
    // swallowed for kTapGuardSeconds, so a second tap of the same finger does not act on what
    // has just appeared under it. The view draws nothing for it: an overlay takes the taps
    // while tapGuard() is true. The message dialog and the information dialog guard
    // themselves; the loader does not (it takes every tap while it is shown).
    bool tapGuard() const { return tapGuard_; }
    // Starts (or restarts) the guard now.
    void GuardTaps();
    // Each show and hide of `screen` (a screen, a page, a panel) starts the guard.
    void WatchForTapGuard(Screen* screen);

signals:
    void profilePicChanged();
    void currencyChanged();
    void tapGuardChanged();

private:
    double DialogScale() const;
    void OnLoaderTimeout();
    void OnDialogChanged(const UtilityMessagePanel& dialog, quint64& shownGeneration);

    Scheduler& scheduler_;
    const NetworkReachability* network_;
    UtilityMessagePanel messagePanel_;
    UtilityMessagePanel messagePanelInfo_;
    Loader loader_;
    int loaderTimeoutsOwner_ = 0; // address names the owner of the loader's timeouts
    QList<QPointer<Screen>> screens_;
    int profilePic_ = 0;
    QImage cutomProfilePic_;
    int customPictureGeneration_ = 0; // changes the own picture's address so views reload it
    bool profilepicLoaded_ = true;
    QString currencySource_;
    bool tapGuard_ = false;
    int tapGuardOwner_ = 0; // its address owns the guard's end
    QList<QPointer<Screen>> tapGuarded_;
    // The dialogs' showing as last seen (0: hidden, else the generation shown).
    quint64 messagePanelSeen_ = 0, messagePanelInfoSeen_ = 0;
};
