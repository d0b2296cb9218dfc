#pragma once
// What the screens need of the rest of the app, answered by the app's own objects: the wallet
// (the saved login's balance; the screens that show it follow its signal), the players'
// pictures (the image download, resolved against the server's address), the sounds (the sound
// player; none in a run without audio) and the tables as the lobby uses them (the table screen
// and the mini-table row); and what the connection and the requests need of the app (the
// screens on view, the login screen's loader counter, the saved login, the device, the
// preferences, the location and the table in front).
#include "account/account_interfaces.h"
#include "account/account_services.h"
#include "lobby/lobby_interfaces.h"
#include "net/connection_host.h"
#include "net/socket_game_manager.h"
#include "table/table_interfaces.h"

#include <QObject>

class BackgroundEventManager;
class DeviceServices;
class IPLocationService;
class ImageDownloader;
class Lobby;
class LoginRegisterPanel;
class LobbyPanel;
class Screen;
class Preferences;
class TableManager;
class TableScreen;
class UIManager;

// The connection is made before the screens it asks about: until Attach() it sees the shell
// only (no screen on view but the shell's own, no mini tables, no table); Detach() returns to
// that before the screens go.
class AppConnectionHost final : public ConnectionHost {
public:
    AppConnectionHost(UIManager& ui, Preferences& preferences) : ui_(ui), preferences_(preferences) {}
    void Attach(LoginRegisterPanel& login, IPLocationService& location, TableScreen& table, TableManager& tiles);
    void Detach();

    bool LoginScreenShown() const override;
    bool TableScreenShown() const override;
    int LoginLoaderCount() const override;
    void SetLoginLoaderCount(int count) override;
    void ResetToLogin() override;
    void ReconnectResetData() override;
    void ReSubscribeMiniTables() override;
    void RemoveAllMiniTables() override;
    void ReportIpAddress(const QString& reason) override;
    QString CustomUrl() const override;

private:
    UIManager& ui_;
    Preferences& preferences_;
    LoginRegisterPanel* login_ = nullptr;
    IPLocationService* location_ = nullptr;
    TableScreen* table_ = nullptr;
    TableManager* tiles_ = nullptr;
};

// What every request carries: the saved login's ids, the device, the "timezone" preference,
// the connection's table namespace; the last location and the table in front once attached.
class AppRequestContext final : public RequestContext {
public:
    AppRequestContext(UIManager& ui, DeviceServices& device, Preferences& preferences, const Lobby& connection)
        : ui_(ui), device_(device), preferences_(preferences), connection_(connection)
    {
    }
    void Attach(const IPLocationService& location, const TableScreen& table);
    void Detach();

    QString PlayerId() const override;
    QString FcmRegistrationToken() const override;
    QString DeviceId() const override;
    QString Timezone() const override;
    std::pair<double, double> Location() const override;
    QString TableNamespace() const override;
    QString TableId() const override;
    bool NetworkReachable() const override;
    void ShowMessage(const QString& message) override;

private:
    UIManager& ui_;
    DeviceServices& device_;
    Preferences& preferences_;
    const Lobby& connection_;
    const IPLocationService* location_ = nullptr;
    const TableScreen* table_ = nullptr;
};

class AppWallet final : public QObject, public Wallet {
    Q_OBJECT
public:
    explicit AppWallet(UIManager& ui) : ui_(ui) {}
    QString OwnPlayerId() const override;
    double Balance() const override;
    // The saved balance changes, and every view of it is told.
    void AddToBalance(double chips) override;
    void SetBalance(double chips) override;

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

// The lobby header's user name, after a user-name change on the profile tab.
class AppLobbyHeader final : public LobbyHeader {
public:
    explicit AppLobbyHeader(LobbyPanel& lobby) : lobby_(lobby) {}
    void ShowUsername(const QString& username) override;

private:
    LobbyPanel& lobby_;
};

// One round of the background profile refresh at once (after a chip transfer).
class AppProfileRefresh final : public ProfileRefresh {
public:
    explicit AppProfileRefresh(BackgroundEventManager& refresher) : refresher_(refresher) {}
    void RefreshNow() override;

private:
    BackgroundEventManager& refresher_;
};

// The lobby's content panels of the account area follow the lobby: the one its menu opened is
// shown while the lobby is, the others are hidden (the account, news and settings panels).
class AppLobbyContentPanels final : public QObject {
    Q_OBJECT
public:
    AppLobbyContentPanels(LobbyPanel& lobby, Screen& account, Screen& news, Screen& settings);

private:
    void Follow();

    LobbyPanel& lobby_;
    Screen& account_;
    Screen& news_;
    Screen& settings_;
};

class FullGameHistoryPanel;

// The table screen's previous-hand button shows its record on the hand history's replay sheet.
class AppPreviousHandSheet final : public PreviousHandSheet {
public:
    explicit AppPreviousHandSheet(FullGameHistoryPanel& sheet) : sheet_(sheet) {}
    void ShowPreviousHand(const GameHistory& record) override;
    void ClosePreviousHand() override;

private:
    FullGameHistoryPanel& sheet_;
};
