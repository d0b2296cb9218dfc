#pragma once
// What the screens need of the rest of the app, answered by the app's own objects: the wallet
// (the saved login's balance; the screens that show it follow its signal), the players'
// pictures (the image download, resolved against the server's address), the sounds (the sound
// player; none in a run without audio) and the tables as the lobby uses them (the table screen
// and the mini-table row).
#include "account/account_services.h"
#include "lobby/lobby_interfaces.h"
#include "table/table_interfaces.h"

#include <QObject>

class DeviceServices;
class IPLocationService;
class ImageDownloader;
class TableManager;
class UIManager;

class AppWallet final : public QObject, public Wallet {
    Q_OBJECT
public:
    explicit AppWallet(UIManager& ui) : ui_(ui) {}
    QString OwnPlayerId() const override;
    double Balance() const override;
    // The saved balance changes, and every view of it is told.
    void AddToBalance(double chips) override;

signals:
    void balanceChanged(double balance);

private:
    UIManager& ui_;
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

class AppLobbyTables final : public LobbyTables {
public:
    AppLobbyTables(TableInFront& table, TableManager& tiles) : table_(table), tiles_(tiles) {}
    void EnterTable(const RoomsListing::Room& room) override { table_.SetRoomDataAndPlay(room); }
    QStringList PlayingTables() const override;
    int MaxTableLimit() const override;
    void AddMiniTable(const RoomsListing::Room& room) override;
    void RemoveAllMiniTables() override;
    // The row over the lobby has no add-table button: the lobby is where tables are added.
    void PlaceMiniTableStrip(double left, double top) override;

private:
    TableInFront& table_;
    TableManager& tiles_;
};

// A login's steps outside the account screens: the IP report, the profile picture (built-in or
// downloaded), the currency pictures, and the store page or the end of the app.
class AppAccountServices final : public AccountServices {
public:
    AppAccountServices(UIManager& ui, ImageDownloader& images, IPLocationService& location, DeviceServices& device)
        : ui_(ui), images_(images), location_(location), device_(device)
    {
    }
    void ReportIpAddress(const QString& reason) override;
    void SetProfilePic(int v) override;
    void DownloadProfilePicture(const QString& url) override;
    void SetCurrencyImages() override;
    void OpenUrl(const QString& url) override;
    void QuitApplication() override;

private:
    UIManager& ui_;
    ImageDownloader& images_;
    IPLocationService& location_;
    DeviceServices& device_;
};
