#include "app/app_context.h"

#include "multitable/table_manager.h"
#include "app/app_services.h"
#include "table/table_screen.h"

#include "account/login_register_panel.h"
#include "account/my_account_panel.h"
#include "account/news_panel.h"
#include "account/picture_file_dialog.h"
#include "account/settings_panel.h"
#include "history/full_game_history_panel.h"
#include "history/game_hand_history_panel.h"
#include "table/previous_hand_button.h"
#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/lobby_location.h"
#include "core/log.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "shell/background_event_manager.h"
#include "shell/heap_trim.h"
#include "shell/home_panel.h"
#include "shell/image_download.h"
#include "shell/scheduler_timer_source.h"
#include "shell/location/location_service.h"
#include "shell/platform/location_source.h"
#include "shell/platform/credential_store.h"
#include "shell/platform/device_services.h"
#include "shell/platform/image_picker.h"
#include "shell/platform/vibrator.h"
#include "shell/sound/sound_manager.h"
#include "shell/storage/preferences.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QQmlApplicationEngine>
#include <QPainter>
#include <QPainterPath>
#include <QQuickImageProvider>
#include <QQuickWindow>

#include <algorithm>
#include <initializer_list>

namespace {

// A picture as the round frames draw it: scaled to cover the requested square (or its own
// shorter side), centred, and cut to a circle with transparent corners, so a square photo does
// not spill over the ring around it.
QImage RoundPicture(const QImage& image, const QSize& requested)
{
    if (image.isNull())
        return image;
    int side = std::min(image.width(), image.height());
    if (requested.isValid())
        side = std::max(1, std::min(requested.width(), requested.height()));
    const QImage cover = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    painter.drawImage(QPoint((side - cover.width()) / 2, (side - cover.height()) / 2), cover);
    return round;
}

// "image://profile/<n>": the player's own picture, held by the shell.
class ProfilePictureProvider : public QQuickImageProvider {
public:
    explicit ProfilePictureProvider(UIManager& ui) : QQuickImageProvider(QQuickImageProvider::Image), ui_(ui) {}
    QImage requestImage(const QString&, QSize* size, const QSize& requested) override
    {
        const QImage image = ui_.cutomProfilePic();
        if (size)
            *size = image.size();
        return RoundPicture(image, requested);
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
        const QImage image = seat ? seat->picture() : QImage();
        if (size)
            *size = image.size();
        return RoundPicture(image, requested);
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
    ui_ = std::make_unique<UIManager>(scheduler_, device_.get());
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

    // The connection and the request layer; what they ask of the screens is answered once the
    // screens exist (Attach below).
    customServer_ = options.customServer;
    ServerSettings server;
    server.server = customServer_ ? SERVER::Custom : SERVER::Practice;
    server.baseUrl = options.serverUrl.isEmpty() ? ServerSettings::DefaultBaseUrl() : options.serverUrl;
    Constants::PokerAPI::BaseUrl = server.BaseUrl();
    connectionHost_ = std::make_unique<AppConnectionHost>(*ui_, *preferences_);
    lobby_ = std::make_unique<Lobby>(*ui_, *connectionHost_, server,
                                     ConnectionSettings{device_->DeviceUniqueIdentifier(), {}, std::make_shared<SchedulerTimerSource>(scheduler_)});
    ui_->connection = lobby_.get();
    requestContext_ = std::make_unique<AppRequestContext>(*ui_, *device_, *preferences_, *lobby_);
    requests_ = std::make_unique<SocketGamemanager>(*lobby_, *requestContext_);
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

    // Screens. The table screen as one unit and the row of mini tables beside it come first:
    // the lobby hands rooms to them. The two name each other, so the row is handed to the
    // screen once both exist. The views of the balance and the user name follow the wallet
    // and the profile refresh.
    accountServices_ = std::make_unique<AppAccountServices>(*ui_, *images_, *location_, *device_);
    login_ = std::make_unique<LoginRegisterPanel>(*ui_, saveLoad_.get(), *accountServices_);
    wallet_ = std::make_unique<AppWallet>(*ui_);
    pictures_ = std::make_unique<AppPictures>(*images_);
    sounds_ = std::make_unique<AppSounds>(*ui_);
    video_ = std::make_unique<TableVideo>(); // no table has a video call yet: its calls do nothing
    table_ = std::make_unique<TableScreen>(*ui_, scheduler_, *lobby_, *requests_, *wallet_, *pictures_, *sounds_,
                                           *video_);
    tables_ = std::make_unique<TableManager>(scheduler_, *lobby_, *requests_, *ui_, *wallet_, *table_, *sounds_);
    table_->UseMiniTables(tables_.get());
    connectionHost_->Attach(*login_, *location_, *table_, *tables_);
    requestContext_->Attach(*location_, *table_);
    lobbyTables_ = std::make_unique<AppLobbyTables>(*table_, *tables_);
    lobbyLocation_ = std::make_unique<LobbyDeviceLocation>(*location_);
    tournamentTabs_ = std::make_unique<TournamentTabs>(); // no tournament screens yet: nothing happens
    localClock_ = std::make_unique<LocalClock>();
    lobbyPanel_ = std::make_unique<LobbyPanel>(*ui_, *lobbyTables_, *lobbyLocation_, *tournamentTabs_, *localClock_);
    gameSelection_ = std::make_unique<GameSelectionPanel>(*ui_, *lobbyPanel_, saveLoad_.get());
    ui_->SetScreens(login_.get(), gameSelection_.get(), lobbyPanel_.get(), &table_->game());
    home_ = std::make_unique<HomePanel>(scheduler_, *preferences_);
    connect(home_.get(), &HomePanel::addressChosen, this, &AppContext::StartMain);
    profileRefresh_ = std::make_unique<BackgroundEventManager>(*ui_, *lobby_);
    connect(wallet_.get(), &AppWallet::balanceChanged, lobbyPanel_.get(), &LobbyPanel::SetChips);
    connect(wallet_.get(), &AppWallet::balanceChanged, gameSelection_.get(), &GameSelectionPanel::SetChips);
    connect(profileRefresh_.get(), &BackgroundEventManager::chipsChanged, lobbyPanel_.get(), &LobbyPanel::SetChips);
    connect(profileRefresh_.get(), &BackgroundEventManager::chipsChanged, gameSelection_.get(),
            &GameSelectionPanel::SetChips);
    connect(profileRefresh_.get(), &BackgroundEventManager::usernameChanged, lobbyPanel_.get(),
            &LobbyPanel::SetUsername);
    connect(profileRefresh_.get(), &BackgroundEventManager::usernameChanged, gameSelection_.get(),
            &GameSelectionPanel::SetUsername);

    // The account area: the account panel (profile, statistics, purchase history), news and
    // settings, shown as the lobby's menu opens them; the profile tab follows the refresh too.
    pictureDialog_ = std::make_unique<PictureFileDialog>();
    if (!options.pictureFile.isEmpty())
        fixedPicture_ = std::make_unique<FixedFileImagePicker>(options.pictureFile);
    ImagePicker& picker = fixedPicture_ ? static_cast<ImagePicker&>(*fixedPicture_) : *pictureDialog_;
    lobbyHeader_ = std::make_unique<AppLobbyHeader>(*lobbyPanel_);
    profileRefreshNow_ = std::make_unique<AppProfileRefresh>(*profileRefresh_);
    accountPanel_ = std::make_unique<MyAccountPanel>(*ui_, saveLoad_.get(), picker, *lobbyHeader_,
                                                     *profileRefreshNow_);
    newsPanel_ = std::make_unique<NewsPanel>(*ui_, *localClock_);
    settingsPanel_ = std::make_unique<SettingsPanel>(*ui_, *preferences_);
    contentPanels_ = std::make_unique<AppLobbyContentPanels>(*lobbyPanel_, *accountPanel_, *newsPanel_, *settingsPanel_);
    connect(profileRefresh_.get(), &BackgroundEventManager::chipsChanged, accountPanel_->profile(),
            &ProfileScreenPanel::SetChips);
    connect(profileRefresh_.get(), &BackgroundEventManager::usernameChanged, accountPanel_->profile(),
            &ProfileScreenPanel::SetUsername);

    // The hand history: the replay sheet, the list the lobby menu opens, and the table screen's
    // previous-hand button, which fills the same sheet.
    fullGameHistory_ = std::make_unique<FullGameHistoryPanel>(*ui_);
    handHistory_ = std::make_unique<GameHandHistoryPanel>(*ui_, *fullGameHistory_);
    previousHandSheet_ = std::make_unique<AppPreviousHandSheet>(*fullGameHistory_);
    previousHand_ = std::make_unique<PreviousHandButton>(*ui_, table_->state(), table_->game(), *previousHandSheet_);

    // The screens the window makes only while they are shown: a moment after one hides, what it
    // freed goes back to the system.
    heapTrim_ = std::make_unique<HeapTrim>(scheduler_);
    for (Screen* screen : std::initializer_list<Screen*>{home_.get(), login_.get(), gameSelection_.get(), lobbyPanel_.get(), accountPanel_.get(),
                                                         newsPanel_.get(), settingsPanel_.get(), handHistory_.get(),
                                                         fullGameHistory_.get(), fullGameHistory_->tableReplay()})
        heapTrim_->Watch(*screen);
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
    // The screens in the reverse order of their making: the lobby names the tables, the row's
    // tiles name the table screen.
    connectionHost_->Detach();
    requestContext_->Detach();
    previousHand_.reset(); // it follows the table screen
    home_.reset();
    profileRefresh_.reset();
    gameSelection_.reset();
    lobbyPanel_.reset();
    table_->UseMiniTables(nullptr);
    tables_.reset();
    table_.reset();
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

void AppContext::ExposeTo(QQmlApplicationEngine& engine)
{
    heapTrim_->SetEngine(&engine);
    connect(&engine, &QQmlApplicationEngine::objectCreated, this, &AppContext::OnWindowCreated);
    engine.addImageProvider(QStringLiteral("profile"), new ProfilePictureProvider(*ui_));
    engine.addImageProvider(QStringLiteral("seat"), new SeatPictureProvider(table_->game()));
    // Where the QML modules (the views and the presenters' types) lie in the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({
        {QStringLiteral("ui"), QVariant::fromValue(ui_.get())},
        {QStringLiteral("serverAddressPanel"), QVariant::fromValue(home_.get())},
        {QStringLiteral("loginRegisterPanel"), QVariant::fromValue(login_.get())},
        {QStringLiteral("gameSelectionPanel"), QVariant::fromValue(gameSelection_.get())},
        {QStringLiteral("lobbyPanel"), QVariant::fromValue(lobbyPanel_.get())},
        {QStringLiteral("gamePanel"), QVariant::fromValue(&table_->game())},
        {QStringLiteral("tableHand"), QVariant::fromValue(&table_->hand())},
        {QStringLiteral("betPanel"), QVariant::fromValue(&table_->bet())},
        {QStringLiteral("preBetPanel"), QVariant::fromValue(&table_->preBet())},
        {QStringLiteral("tableChat"), QVariant::fromValue(&table_->chat())},
        {QStringLiteral("tableExtras"), QVariant::fromValue(&table_->extras())},
        {QStringLiteral("tableManager"), QVariant::fromValue(tables_.get())},
        {QStringLiteral("accountPanel"), QVariant::fromValue(accountPanel_.get())},
        {QStringLiteral("newsPanel"), QVariant::fromValue(newsPanel_.get())},
        {QStringLiteral("settingsPanel"), QVariant::fromValue(settingsPanel_.get())},
        {QStringLiteral("pictureDialog"), QVariant::fromValue(pictureDialog_.get())},
        {QStringLiteral("handHistoryPanel"), QVariant::fromValue(handHistory_.get())},
        {QStringLiteral("fullGameHistoryPanel"), QVariant::fromValue(fullGameHistory_.get())},
        {QStringLiteral("previousHandButton"), QVariant::fromValue(previousHand_.get())},
    });
}

void AppContext::OnWindowCreated(QObject* root)
{
    // Each trim first lets the window drop the pictures no item shows any more (they are decoded
    // again when shown again).
    if (auto* window = qobject_cast<QQuickWindow*>(root))
        connect(heapTrim_.get(), &HeapTrim::releasingCaches, window, &QQuickWindow::releaseResources);
}

QUrl AppContext::MainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillmark/Views/Main.qml"));
}
