/*
 * Adapters for the tables pass balance, picture and sound requests on to the app's own objects.
 * The balance is kept in the saved login inside UIManager; a change is stored there first and then
 * pushed straight to the lobby and the game selection. Sounds and vibration are silently dropped
 * while there is no sound manager.
 */
#include "app/table_services.h"

#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "shell/image_download.h"
#include "shell/sound/sound_manager.h"
#include "shell/ui_manager.h"

QString AppWallet::OwnPlayerId() const { return ui_.assetOfGame.SavedLoginData.PlayerId; }

double AppWallet::Balance() const { return ui_.assetOfGame.SavedLoginData.chips; }

void AppWallet::AddToBalance(double chips)
{
    double& balance = ui_.assetOfGame.SavedLoginData.chips;
    balance += chips;
    // Both screens get the stored total, not the change: with 200 saved and -50 passed in, each
    // receives 150.
    lobby_.SetChips(balance);
    gameSelection_.SetChips(balance);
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
