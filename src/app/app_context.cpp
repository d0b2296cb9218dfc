#include "app/app_context.h"

#include "multitable/table_manager.h"
#include "app/table_services.h"
#include "table/table_screen.h"

#include "account/login_register_panel.h"
#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/location_hooks.h"
#include "core/log.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/background_event_manager.h"
#include "shell/home_panel.h"
#include "shell/image_download.h"
#include "shell/scheduler_timer_source.h"
#include "shell/location/location_service.h"
#include "shell/platform/location_source.h"
#include "shell/platform/credential_store.h"
#include "shell/platform/device_services.h"
#include "shell/platform/vibrator.h"
#include "shell/sound/sound_manager.h"
#include "shell/storage/preferences.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace {

// "image://profile/<n>": the player's own picture, held by the shell.
class ProfilePictureProvider : public QQuickImageProvider {
public:
    explicit ProfilePictureProvider(UIManager& ui) : QQuickImageProvider(QQuickImageProvider::Image), ui_(ui) {}
    QImage requestImage(const QString&, QSize* size, const QSize& requested) override
    {
        QImage image = ui_.cutomProfilePic();
        if (size)
            *size = image.size();
        if (!image.isNull() && requested.isValid())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }

private:
    UIManager& ui_;
};

// "image://seat/<slot>/<generation>": the downloaded picture of the table screen's seat view.
class SeatPictureProvider : public QQuickImageProvider {
public:
    explicit SeatPictureProvider(GamePanel& table) : QQuickImageProvider(QQuickImageProvider::Image), table_(table) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
    {
        bool ok = false;
        const int slot = id.section(QLatin1Char('/'), 0, 0).toInt(&ok);
        PokerPlayer* seat = ok ? table_.seats()->seatView(slot) : nullptr;
        QImage image = seat ? seat->picture() : QImage();
        if (size)
            *size = image.size();
        if (!image.isNull() && requested.isValid())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }

private:
    GamePanel& table_;
};

} // namespace

AppContext::AppContext(Scheduler& scheduler, Options options, QObject* parent)
    : QObject(parent), scheduler_(scheduler)
{
    device_ = std::make_unique<DesktopDeviceServices>();
    preferences_ = options.preferencesFile.isEmpty() ? std::make_unique<Preferences>()
                                                     : std::make_unique<Preferences>(options.preferencesFile);
    credentials_ = options.credentialService.isEmpty()
                       ? std::make_unique<KeychainCredentialStore>()
                       : std::make_unique<KeychainCredentialStore>(options.credentialService);

    // The shell first, then the save file, before anything connects.
    UIManager::Hooks hooks;
    hooks.networkReachable = [this] { return device_->NetworkReachable(); };
    hooks.loginScreenShown = [this] { return ui_->IsShown(ui_->LoginRegisterScreen); };
    ui_ = std::make_unique<UIManager>(scheduler_, hooks);
    ui_->preferences = preferences_.get();
    const QString folder = options.dataFolder.isEmpty() ? SaveLoad::DefaultFolder() : options.dataFolder;
    Log::Debug(QStringLiteral("App data folder: ") + folder);
    saveLoad_ = std::make_unique<SaveLoad>(ui_->assetOfGame.SavedLoginData, credentials_.get(), folder);
    saveLoad_->LoadGame();

    vibrator_ = std::make_unique<DesktopVibrator>();
    if (options.sound) {
        sound_ = std::make_unique<SoundManager>(*preferences_, *vibrator_);
        ui_->soundManager = sound_.get();
    } else {
        preferences_->EnsureDefaults();
    }

    customServer_ = options.customServer;
    ServerSettings server;
    server.server = customServer_ ? SERVER::Custom : SERVER::Practice;
    server.baseUrl = options.serverUrl.isEmpty() ? ServerSettings::DefaultBaseUrl() : options.serverUrl;
    server.customUrl = [this] { return preferences_->CustomUrl(); };
    Constants::PokerAPI::BaseUrl = server.BaseUrl();

    LobbyHooks lobbyHooks;
    lobbyHooks.deviceId = [this] { return device_->DeviceUniqueIdentifier(); };
    lobbyHooks.loginScreenShown = [this] { return ui_->IsShown(ui_->LoginRegisterScreen); };
    lobbyHooks.tableScreenShown = [this] { return ui_->IsShown(ui_->GameScreeen); };
    lobbyHooks.resetToLogin = [this] { ui_->Reset(); };
    lobbyHooks.loginPageFocusCounter = [this]() -> int& { return login_->loginPageFocusCounter; };
    lobbyHooks.reportIpAddress = [this](const QString& reason) { location_->SendIPAddress(reason); };
    lobbyHooks.reSubscribeMiniTables = [this] {
        if (tables_)
            tables_->ReSubscribeMiniTables();
    };
    lobbyHooks.removeAllMiniTables = [this] {
        if (tables_)
            tables_->RemoveAllMiniTableData();
    };
    lobbyHooks.reconnectResetData = [this] {
        if (table_)
            table_->reconnectResetData();
    };
    lobbyHooks.timers = std::make_shared<SchedulerTimerSource>(scheduler_);
    lobby_ = std::make_unique<Lobby>(*ui_, server, lobbyHooks);
    ui_->connection = lobby_.get();

    RequestContext context;
    context.playerId = [this] { return ui_->assetOfGame.SavedLoginData.PlayerId; };
    context.fcmRegistrationToken = [this] { return ui_->assetOfGame.SavedLoginData.fcmRegistrationToken; };
    context.deviceId = [this] { return device_->DeviceUniqueIdentifier(); };
    context.timezone = [this] { return preferences_->Timezone(); };
    context.location = [this] {
        return std::pair<double, double>{location_->locationCordinates.latitude,
                                         location_->locationCordinates.longitude};
    };
    context.tableNamespace = [this] { return lobby_->SocketNamespace(); };
    context.networkReachable = [this] { return device_->NetworkReachable(); };
    context.showMessage = [this](const QString& m) { ui_->DisplayMessagePanel(m); };
    requests_ = std::make_unique<SocketGamemanager>(*lobby_, context);
    lobby_->SetRequests(requests_.get());
    ui_->SocketGameManager = requests_.get();

    images_ = std::make_unique<ImageDownloader>(*ui_);
    ui_->images = images_.get();
    {
        QImage fallback;
        fallback.load(UIManager::DefaultPictureSource().mid(3)); // ":/assets/..." in the resources
        images_->SetDefaultPicture(fallback);
    }

    locationSource_ = CreateLocationSource(options.nmeaFile);
    location_ = std::make_unique<IPLocationService>(IPLocationService::DefaultFindIPAddressAPI(server.baseUrl),
                                                    *requests_, *preferences_, *locationSource_, scheduler_, *ui_);
    ui_->ipLocationService = location_.get();

    // Screens.
    LoginRegisterPanel::Hooks loginHooks;
    loginHooks.reportIpAddress = [this](const QString& reason) { location_->SendIPAddress(reason); };
    loginHooks.setProfilePic = [this](int v) { ui_->SetProfilePic(v); };
    loginHooks.downloadProfilePicture = [this](const QString& url) {
        ui_->SetLoaidngOnProfilePic();
        images_->DownloadImage(QUrl(url), [this](const QImage& image) {
            ui_->SetCustomProfilePicAsProfilePic(image);
            ui_->ProfilePicLoaded();
        });
    };
    loginHooks.setCurrencyImages = [this] { ui_->SetCurrencyImages(); };
    loginHooks.openUrl = [this](const QString& url) { device_->OpenUrl(QUrl(url)); };
    loginHooks.quitApplication = [this] { device_->Quit(); };
    login_ = std::make_unique<LoginRegisterPanel>(*ui_, saveLoad_.get(), loginHooks);
    LobbyPanelHooks lobbyPanelHooks;
    lobbyPanelHooks.saveGame = [this] { saveLoad_->SaveGame(); };
    // The multi-table manager is built with the table screen, below.
    lobbyPanelHooks.playingTables = [this] { return tables_->playingTableList(); };
    lobbyPanelHooks.maxTableLimit = [this] { return tables_->maxTableLimit(); };
    lobbyPanelHooks.addMiniTable = [this](const RoomsListing::Room& room) { tables_->AddMiniTable(room); };
    lobbyPanelHooks.removeAllMiniTables = [this] { tables_->RemoveAllMiniTableData(); };
    lobbyPanelHooks.placeMiniTableStrip = [this](double left, double top) {
        tables_->MiniTablePosition(left, top);
        tables_->HideAddTableButton();
    };
    lobbyPanel_ = std::make_unique<LobbyPanel>(*ui_, lobbyPanelHooks);
    UseLocationService(*lobbyPanel_, *location_);
    gameSelection_ = std::make_unique<GameSelectionPanel>(*ui_, *lobbyPanel_);

    // The table screen as one unit, and the row of mini tables beside it; the two name each
    // other, so the row is handed to the screen once both exist.
    wallet_ = std::make_unique<AppWallet>(*ui_, *lobbyPanel_, *gameSelection_);
    pictures_ = std::make_unique<AppPictures>(*images_);
    sounds_ = std::make_unique<AppSounds>(*ui_);
    // No table has a video call yet: the screen's calls to it do nothing.
    video_ = std::make_unique<TableVideo>();
    table_ = std::make_unique<TableScreen>(*ui_, scheduler_, *lobby_, *requests_, *wallet_, *pictures_, *sounds_,
                                           *video_);
    tables_ = std::make_unique<TableManager>(scheduler_, *lobby_, *requests_, *ui_, *wallet_, *table_, *lobbyPanel_,
                                             *sounds_);
    table_->UseMiniTables(tables_.get());
    lobbyPanel_->hooks().enterTable = [this](const RoomsListing::Room& room) { table_->SetRoomDataAndPlay(room); };
    ui_->SetScreens(login_.get(), gameSelection_.get(), lobbyPanel_.get(), &table_->game());
    home_ = std::make_unique<HomePanel>(scheduler_, *preferences_, [this] { StartMain(); });

    BackgroundEventManager::Hooks refreshHooks;
    refreshHooks.connectionOpen = [this] {
        sio::Socket* root = lobby_->RootSocket();
        return root && root->connected();
    };
    refreshHooks.showChips = [this](double chips) {
        lobbyPanel_->SetChips(chips);
        gameSelection_->SetChips(chips);
    };
    refreshHooks.showUsername = [this](const QString& name) {
        lobbyPanel_->SetUsername(name);
        gameSelection_->SetUsername(name);
    };
    profileRefresh_ = std::make_unique<BackgroundEventManager>(*ui_, refreshHooks);
}

GamePanel& AppContext::tableScreen() const { return table_->game(); }
BetPanel& AppContext::betPanel() const { return table_->bet(); }
PreBetButtonsPanel& AppContext::preBetPanel() const { return table_->preBet(); }
TableHand& AppContext::tableHand() const { return table_->hand(); }

AppContext::~AppContext()
{
    // The connection closes when the shell shuts down; the screens go before the shell.
    if (lobby_)
        lobby_->Close();
    home_.reset();
    // The row first: its tiles name the table screen.
    table_->UseMiniTables(nullptr);
    tables_.reset();
    table_.reset();
    gameSelection_.reset();
    lobbyPanel_.reset();
    login_.reset();
    location_.reset();
}

void AppContext::Start()
{
    if (customServer_) {
        home_->Show();
        return;
    }
    StartMain();
}

void AppContext::StartMain()
{
    if (customServer_) // the lookup follows the address just entered
        location_->FindIPAddressAPI = IPLocationService::DefaultFindIPAddressAPI(preferences_->CustomUrl());
    device_->SetKeepScreenAwake(true);
    device_->SetRunInBackground(true);
    lobby_->ConnectToSocket();
    ui_->Reset();
    profileRefresh_->Start();
}

void AppContext::ExposeTo(QQmlEngine& engine)
{
    engine.addImageProvider(QStringLiteral("profile"), new ProfilePictureProvider(*ui_));
    engine.addImageProvider(QStringLiteral("seat"), new SeatPictureProvider(table_->game()));
    QQmlContext* root = engine.rootContext();
    root->setContextProperty(QStringLiteral("ui"), ui_.get());
    root->setContextProperty(QStringLiteral("loginRegisterPanel"), login_.get());
    root->setContextProperty(QStringLiteral("serverAddressPanel"), home_.get());
    root->setContextProperty(QStringLiteral("lobbyPanel"), lobbyPanel_.get());
    root->setContextProperty(QStringLiteral("gameSelectionPanel"), gameSelection_.get());
    root->setContextProperty(QStringLiteral("gamePanel"), &table_->game());
    root->setContextProperty(QStringLiteral("betPanel"), &table_->bet());
    root->setContextProperty(QStringLiteral("tableManager"), tables_.get());
    root->setContextProperty(QStringLiteral("tableHand"), &table_->hand());
    root->setContextProperty(QStringLiteral("preBetPanel"), &table_->preBet());
}
