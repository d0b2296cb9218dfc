/*
 * Thin adapters answer the questions of the screens, the connection and the requests by passing
 * them on to the app's own objects. The wallet and the request context read the same saved login
 * in UIManager, so a value written there is what the next request or balance query sees. The
 * connection host and the request context also hold pointers that Attach() fills and Detach()
 * clears; without them they give neutral answers or do nothing. The content-panel adapter works
 * the other way round: the lobby's signals drive it, and it shows or hides panels in response.
 */
#include "app/app_services.h"

#include "account/login_register_panel.h"
#include "core/constants.h"
#include "lobby/lobby_panel.h"
#include "shell/background_event_manager.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "shell/storage/preferences.h"
#include "table/table_screen.h"
#include "history/full_game_history_panel.h"
#include "shell/location/location_service.h"
#include "shell/platform/device_services.h"
#include "shell/image_download.h"
#include "shell/sound/sound_manager.h"
#include "shell/ui_manager.h"

QString AppWallet::OwnPlayerId() const { return ui_.assetOfGame.SavedLoginData.PlayerId; }

double AppWallet::Balance() const { return ui_.assetOfGame.SavedLoginData.chips; }

void AppWallet::AddToBalance(double chips)
{
    // The reference makes the addition land in the saved login itself, not in a copy. The signal
    // carries the new total, not the amount: 100 saved and 25 added emits 125. A negative amount
    // lowers the balance, and no floor is applied here.
    double& balance = ui_.assetOfGame.SavedLoginData.chips;
    balance += chips;
    emit balanceChanged(balance);
}

void AppWallet::SetBalance(double chips)
{
    ui_.assetOfGame.SavedLoginData.chips = chips;
    // Emitted even when the new balance equals the old one, so listeners must accept a repeated
    // value.
    emit balanceChanged(chips);
}

QString AppPictures::ServerBaseUrl() const { return Constants::PokerAPI::BaseUrl; }

void AppPictures::DownloadImage(const QUrl& url, std::function<void(const QImage&)> done)
{
    images_.DownloadImage(url, std::move(done));
}

void AppSounds::Play(HandSound sound)
{
    // The pointer is read anew at each call, so a sound manager set or cleared later is respected.
    // With none, the sound is dropped rather than queued.
    SoundManager* player = ui_.soundManager;
    if (!player)
        return;
    // There is no default case: a value without a case here plays nothing.
    switch (sound) {
    case HandSound::Attention: player->AttentionSoundOnce(); break;
    case HandSound::CardDealt: player->Card_DealtClickOnce(); break;
    case HandSound::Check: player->CheckClickOnce(); break;
    case HandSound::Call: player->CallClickOnce(); break;
    case HandSound::Raise: player->RaiseClickOnce(); break;
    case HandSound::Fold: player->FoldClickOnce(); break;
    case HandSound::ChipsToPot: player->chips_moved_to_potClickOnce(); break;
    case HandSound::ChipsFromPot: player->chips_moved_from_potClickOnce(); break;
    }
}

void AppSounds::Vibrate()
{
    if (SoundManager* player = ui_.soundManager)
        player->Vibrate();
}

QStringList AppLobbyTables::PlayingTables() const { return tiles_.playingTableList(); }

int AppLobbyTables::MaxTableLimit() const { return tiles_.maxTableLimit(); }

void AppLobbyTables::AddMiniTable(const RoomsListing::Room& room) { tiles_.AddMiniTable(room); }

void AppLobbyTables::RemoveAllMiniTables() { tiles_.RemoveAllMiniTableData(); }

void AppLobbyTables::PlaceMiniTableStrip(double left, double top)
{
    tiles_.MiniTablePosition(left, top);
    tiles_.HideAddTableButton();
}

void AppAccountServices::ReportIpAddress(const QString& reason) { location_.SendIPAddress(reason); }

void AppAccountServices::SetProfilePic(int v) { ui_.SetProfilePic(v); }

void AppAccountServices::DownloadProfilePicture(const QString& url)
{
    // The loading state is set before the request goes out, so a callback that ran at once would
    // still find it set and end it. This method ends it only from that callback.
    ui_.SetLoaidngOnProfilePic();
    // The callback captures the UIManager pointer instead of this, so it does not depend on the
    // adapter's lifetime. The UIManager itself must still exist when the picture arrives.
    UIManager* ui = &ui_;
    images_.DownloadImage(QUrl(url), [ui](const QImage& image) {
        // The picture is in place before loading is declared over, so the end of loading goes with
        // the new picture and not the old one.
        ui->SetCustomProfilePicAsProfilePic(image);
        ui->ProfilePicLoaded();
    });
}

void AppAccountServices::SetCurrencyImages() { ui_.SetCurrencyImages(); }

void AppAccountServices::OpenUrl(const QString& url) { device_.OpenUrl(QUrl(url)); }

void AppAccountServices::QuitApplication() { device_.Quit(); }

// --- The connection's questions ----------------------------------------------------------------

void AppConnectionHost::Attach(LoginRegisterPanel& login, IPLocationService& location, TableScreen& table,
                               TableManager& tiles)
{
    // The pointers are borrowed, not owned. Taking references means all four are set together and
    // none is null after this call.
    login_ = &login;
    location_ = &location;
    table_ = &table;
    tiles_ = &tiles;
}

void AppConnectionHost::Detach()
{
    // Only the attached objects are forgotten. The shell and the preferences stay, so the screen
    // checks, ResetToLogin() and CustomUrl() work as before.
    login_ = nullptr;
    location_ = nullptr;
    table_ = nullptr;
    tiles_ = nullptr;
}

bool AppConnectionHost::LoginScreenShown() const { return ui_.IsShown(ui_.LoginRegisterScreen); }

bool AppConnectionHost::TableScreenShown() const { return ui_.IsShown(ui_.GameScreeen); }

// Zero stands for both no waiting loader and no login screen attached. A count set while detached
// is lost: setting 2 and then reading gives 0, not 2.
int AppConnectionHost::LoginLoaderCount() const { return login_ ? login_->loginPageFocusCounter : 0; }

void AppConnectionHost::SetLoginLoaderCount(int count)
{
    if (login_)
        login_->loginPageFocusCounter = count;
}

void AppConnectionHost::ResetToLogin() { ui_.Reset(); }

void AppConnectionHost::ReconnectResetData()
{
    // Before Attach() there is no table data to reset, so the call is skipped, not remembered for
    // later.
    if (table_)
        table_->reconnectResetData();
}

void AppConnectionHost::ReSubscribeMiniTables()
{
    if (tiles_)
        tiles_->ReSubscribeMiniTables();
}

void AppConnectionHost::RemoveAllMiniTables()
{
    if (tiles_)
        tiles_->RemoveAllMiniTableData();
}

void AppConnectionHost::ReportIpAddress(const QString& reason)
{
    if (location_)
        location_->SendIPAddress(reason);
}

QString AppConnectionHost::CustomUrl() const { return preferences_.CustomUrl(); }

// --- What requests carry -----------------------------------------------------------------------

void AppRequestContext::Attach(const IPLocationService& location, const TableScreen& table)
{
    // Both are kept as pointers to const: requests read the location and the table but cannot
    // change them through this object.
    location_ = &location;
    table_ = &table;
}

void AppRequestContext::Detach()
{
    location_ = nullptr;
    table_ = nullptr;
}

// Read from the saved login at each call, so a request made after another login carries the new id
// without this object being told.
QString AppRequestContext::PlayerId() const { return ui_.assetOfGame.SavedLoginData.PlayerId; }

QString AppRequestContext::FcmRegistrationToken() const { return ui_.assetOfGame.SavedLoginData.fcmRegistrationToken; }

QString AppRequestContext::DeviceId() const { return device_.DeviceUniqueIdentifier(); }

QString AppRequestContext::Timezone() const { return preferences_.Timezone(); }

std::pair<double, double> AppRequestContext::Location() const
{
    if (!location_)
        return {0, 0};
    // Latitude comes first, then longitude; callers rely on this order because the pair does not
    // name its parts.
    return {location_->locationCordinates.latitude, location_->locationCordinates.longitude};
}

QString AppRequestContext::TableNamespace() const { return connection_.SocketNamespace(); }

// The table's state is asked each time, so the id follows the table in front. With no table
// attached the id is a null QString, which also counts as empty.
QString AppRequestContext::TableId() const { return table_ ? table_->state().TableId() : QString(); }

bool AppRequestContext::NetworkReachable() const { return device_.NetworkReachable(); }

void AppRequestContext::ShowMessage(const QString& message) { ui_.DisplayMessagePanel(message); }

// --- The account area's questions --------------------------------------------------------------

void AppLobbyHeader::ShowUsername(const QString& username) { lobby_.SetUsername(username); }

void AppProfileRefresh::RefreshNow() { refresher_.RefreshNow(); }

AppLobbyContentPanels::AppLobbyContentPanels(LobbyPanel& lobby, Screen& account, Screen& news, Screen& settings)
    : lobby_(lobby), account_(account), news_(news), settings_(settings)
{
    // Two signals matter: one panel can replace another while the lobby stays on view, and the
    // lobby itself can appear or go. They report only later changes, so the constructor ends with
    // one direct Follow() to match the present state.
    connect(&lobby, &LobbyPanel::stateChanged, this, &AppLobbyContentPanels::Follow);
    connect(&lobby, &Screen::shownChanged, this, &AppLobbyContentPanels::Follow);
    Follow();
}

void AppLobbyContentPanels::Follow()
{
    // A hidden lobby counts as having no open panel, whatever its menu last opened. When it is
    // shown again, the same panel name is read once more and that panel returns.
    const QString open = lobby_.shown() ? lobby_.openPanel() : QString();
    const std::pair<Screen*, const QString*> panels[] = {
        {&account_, &LobbyPanel::kAccountPanel},
        {&news_, &LobbyPanel::kNewsPanel},
        {&settings_, &LobbyPanel::kSettingsPanel},
    };
    // The others go first, so two panels are never shown at once.
    for (const auto& [panel, name] : panels)
        if (open != *name)
            panel->Hide();
    // Follow() runs on either signal, so a panel already on view gets Show() again. With news
    // open, account and settings are hidden in the first loop and news is shown here.
    for (const auto& [panel, name] : panels)
        if (open == *name)
            panel->Show();
}

// --- AppPreviousHandSheet --------------------------------------------------------------------

void AppPreviousHandSheet::ShowPreviousHand(const GameHistory& record)
{
    sheet_.SetData(record);
}

void AppPreviousHandSheet::ClosePreviousHand()
{
    sheet_.ClosePanel();
}
