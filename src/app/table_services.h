#pragma once
// What the table screen and the mini tables need of the rest of the app, answered by the app's
// own objects: the wallet (the saved login's balance and the screens that show it), the
// players' pictures (the image download, resolved against the server's address) and the sounds
// (the sound player; none in a run without audio).
#include "table/table_interfaces.h"

class GameSelectionPanel;
class ImageDownloader;
class LobbyPanel;
class UIManager;

class AppWallet final : public Wallet {
public:
    AppWallet(UIManager& ui, LobbyPanel& lobby, GameSelectionPanel& gameSelection)
        : ui_(ui), lobby_(lobby), gameSelection_(gameSelection)
    {
    }
    QString OwnPlayerId() const override;
    double Balance() const override;
    // The saved balance changes, and the lobby and the game selection show the new one.
    void AddToBalance(double chips) override;

private:
    UIManager& ui_;
    LobbyPanel& lobby_;
    GameSelectionPanel& gameSelection_;
};

class AppPictures final : public Pictures {
public:
    explicit AppPictures(ImageDownloader& images) : images_(images) {}
    QString ServerBaseUrl() const override;
    void DownloadImage(const QUrl& url, std::function<void(const QImage&)> done) override;

private:
    ImageDownloader& images_;
};

class AppSounds final : public TableSounds {
public:
    explicit AppSounds(UIManager& ui) : ui_(ui) {}
    void Play(HandSound sound) override;
    void Vibrate() override;

private:
    UIManager& ui_;
};
