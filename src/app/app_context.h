#pragma once
// AppContext: builds the app's objects in their start-up order and wires them together.
//
// Order: the shell (UIManager) and the saved login (save file), then the connection and the
// request layer, the sound player and the profile refresh; Start() keeps the screen awake,
// opens the connection and shows the login screen. Everything lives as long as the process.
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#ifdef QM_SERVER_CHOICE_Custom
#define QM_DEFAULT_CUSTOM_SERVER true
#else
#define QM_DEFAULT_CUSTOM_SERVER false
#endif

class BackgroundEventManager;
class QQmlApplicationEngine;
class BetPanel;
class GamePanel;
class PreBetButtonsPanel;
class TableHand;
class TableScreen;
class AppWallet;
class AppAccountServices;
class AppConnectionHost;
class AppRequestContext;
class AppLobbyTables;
class LobbyDeviceLocation;
class TournamentTabs;
class LocalClock;
class AppPictures;
class AppSounds;
class TableVideo;
class TableManager;
class GameSelectionPanel;
class LobbyPanel;
class HomePanel;
class DeviceServices;
class ImageDownloader;
class IPLocationService;
class LocationSource;
class LoginRegisterPanel;
class KeychainCredentialStore;
class Lobby;
class Preferences;
class SaveLoad;
class Scheduler;
class SocketGamemanager;
class SoundManager;
class UIManager;
class Vibrator;
class AppLobbyContentPanels;
class AppLobbyHeader;
class AppProfileRefresh;
class FixedFileImagePicker;
class ImagePicker;
class PictureFileDialog;
class MyAccountPanel;
class NewsPanel;
class SettingsPanel;

class FullGameHistoryPanel;
class GameHandHistoryPanel;
class PreviousHandButton;
class AppPreviousHandSheet;
class HeapTrim;
class AppContext : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString dataFolder;                           // the private data folder (save file); empty: the platform's
        QString preferencesFile;                      // an INI file for the preferences; empty: the platform's store
        QString serverUrl;                            // base URL of the server; empty: the practice server default
        bool sound = true;                            // false: no sound player (tests without audio)
        QString nmeaFile;                             // an NMEA log replayed as the device location; empty: the device's
        bool customServer = QM_DEFAULT_CUSTOM_SERVER; // ask for the address first (the Custom choice)
        QString credentialService;                    // the credential store's service name; empty: the app's own
        QString pictureFile;                          // the picture chooser takes this file without a dialog; empty: the file dialog
    };

    explicit AppContext(Scheduler& scheduler, Options options, QObject* parent = nullptr);
    ~AppContext() override;

    // Keeps the screen awake, lets the app run in the background, opens the connection and
    // shows the login screen; with the Custom choice the server address screen comes first.
    void Start();

    // Prepares the engine for the window (MainWindowUrl()): the presenters become the window's
    // initial properties (its required properties, named as in Main.qml), the modules' import
    // path is set, and the pictures of the player and the seats are served ("image://profile/...",
    // "image://seat/..."). The engine's garbage is collected when memory is handed back after a
    // screen made on demand hides. Call it before loading the window.
    void ExposeTo(QQmlApplicationEngine& engine);
    // The app's window: Main.qml of the QML module Quillmark.Views, in the resources.
    static QUrl MainWindowUrl();

    Scheduler& scheduler() const { return scheduler_; }
    UIManager& ui() const { return *ui_; }
    Lobby& connection() const { return *lobby_; }
    SocketGamemanager& requests() const { return *requests_; }
    Preferences& preferences() const { return *preferences_; }
    DeviceServices& device() const { return *device_; }
    ImageDownloader& images() const { return *images_; }
    SoundManager* sound() const { return sound_.get(); }
    BackgroundEventManager& profileRefresh() const { return *profileRefresh_; }
    IPLocationService& location() const { return *location_; }
    LoginRegisterPanel& loginScreen() const { return *login_; }
    HomePanel& serverAddressScreen() const { return *home_; }
    LobbyPanel& lobbyScreen() const { return *lobbyPanel_; }
    GameSelectionPanel& gameSelectionScreen() const { return *gameSelection_; }
    TableScreen& table() const { return *table_; }
    GamePanel& tableScreen() const;
    BetPanel& betPanel() const;
    PreBetButtonsPanel& preBetPanel() const;
    TableManager& tableManager() const { return *tables_; }
    TableHand& tableHand() const;
    // The account area's panels, opened from the lobby menu.
    MyAccountPanel& accountPanel() const { return *accountPanel_; }
    NewsPanel& newsPanel() const { return *newsPanel_; }
    SettingsPanel& settingsPanel() const { return *settingsPanel_; }
    // The window's file dialog for the player's own picture.
    PictureFileDialog& pictureDialog() const { return *pictureDialog_; }
    // The hand history: the list opened from the lobby menu, the replay sheet (also opened by
    // the table's previous-hand button) and that button.
    GameHandHistoryPanel& handHistoryPanel() const { return *handHistory_; }
    FullGameHistoryPanel& fullGameHistoryPanel() const { return *fullGameHistory_; }
    PreviousHandButton& previousHandButton() const { return *previousHand_; }
    // What a screen let go is handed back to the system a moment after it hides.
    HeapTrim& heapTrim() const { return *heapTrim_; }

private:
    // The window made from MainWindowUrl(): its caches are let go with each heap trim.
    void OnWindowCreated(QObject* root);

    Scheduler& scheduler_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<KeychainCredentialStore> credentials_;
    std::unique_ptr<UIManager> ui_;
    std::unique_ptr<SaveLoad> saveLoad_;
    std::unique_ptr<Vibrator> vibrator_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<AppConnectionHost> connectionHost_;
    std::unique_ptr<Lobby> lobby_;
    std::unique_ptr<AppRequestContext> requestContext_;
    std::unique_ptr<SocketGamemanager> requests_;
    std::unique_ptr<ImageDownloader> images_;
    std::unique_ptr<BackgroundEventManager> profileRefresh_;
    std::unique_ptr<LocationSource> locationSource_;
    std::unique_ptr<IPLocationService> location_;
    std::unique_ptr<LoginRegisterPanel> login_;
    std::unique_ptr<HomePanel> home_;
    std::unique_ptr<LobbyPanel> lobbyPanel_;
    std::unique_ptr<GameSelectionPanel> gameSelection_;
    std::unique_ptr<AppAccountServices> accountServices_;
    std::unique_ptr<AppWallet> wallet_;
    std::unique_ptr<AppPictures> pictures_;
    std::unique_ptr<AppSounds> sounds_;
    std::unique_ptr<TableVideo> video_;
    std::unique_ptr<TableScreen> table_;
    std::unique_ptr<TableManager> tables_;
    std::unique_ptr<AppLobbyTables> lobbyTables_;
    std::unique_ptr<LobbyDeviceLocation> lobbyLocation_;
    std::unique_ptr<TournamentTabs> tournamentTabs_;
    std::unique_ptr<LocalClock> localClock_;
    std::unique_ptr<PictureFileDialog> pictureDialog_;
    std::unique_ptr<FixedFileImagePicker> fixedPicture_;
    std::unique_ptr<AppLobbyHeader> lobbyHeader_;
    std::unique_ptr<AppProfileRefresh> profileRefreshNow_;
    std::unique_ptr<MyAccountPanel> accountPanel_;
    std::unique_ptr<NewsPanel> newsPanel_;
    std::unique_ptr<SettingsPanel> settingsPanel_;
    std::unique_ptr<AppLobbyContentPanels> contentPanels_;
    std::unique_ptr<FullGameHistoryPanel> fullGameHistory_;
    std::unique_ptr<GameHandHistoryPanel> handHistory_;
    std::unique_ptr<AppPreviousHandSheet> previousHandSheet_;
    std::unique_ptr<PreviousHandButton> previousHand_;
    // Last, so it goes first: the screens it watches may hide as they go.
    std::unique_ptr<HeapTrim> heapTrim_;
    bool customServer_ = false;
    void StartMain();
};
