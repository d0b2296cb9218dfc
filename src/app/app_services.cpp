#include "app/app_services.h"

#include "core/constants.h"
#include "multitable/table_manager.h"
#include "shell/location/location_service.h"
#include "shell/platform/device_services.h"
#include "shell/image_download.h"
#include "shell/sound/sound_manager.h"
#include "shell/ui_manager.h"

QString AppWallet::OwnPlayerId() const { return ui_.assetOfGame.SavedLoginData.PlayerId; }

double AppWallet::Balance() const { return ui_.assetOfGame.SavedLoginData.chips; }

void AppWallet::AddToBalance(double chips)
{
    double& balance = ui_.assetOfGame.SavedLoginData.chips;
    balance += chips;
    emit balanceChanged(balance);
}

QString AppPictures::ServerBaseUrl() const { return Constants::PokerAPI::BaseUrl; }

void AppPictures::DownloadImage(const QUrl& url, std::function<void(const QImage&)> done)
{
    images_.DownloadImage(url, std::move(done));
}

void AppSounds::Play(HandSound sound)
{
    SoundManager* player = ui_.soundManager;
    if (!player)
        return;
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
    ui_.SetLoaidngOnProfilePic();
    UIManager* ui = &ui_;
    images_.DownloadImage(QUrl(url), [ui](const QImage& image) {
        ui->SetCustomProfilePicAsProfilePic(image);
        ui->ProfilePicLoaded();
    });
}

void AppAccountServices::SetCurrencyImages() { ui_.SetCurrencyImages(); }

void AppAccountServices::OpenUrl(const QString& url) { device_.OpenUrl(QUrl(url)); }

void AppAccountServices::QuitApplication() { device_.Quit(); }
