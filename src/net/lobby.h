#pragma once
// Lobby: the one connection to the game server, for the whole life of the app.
//
// It opens the Socket.IO connection with its options and handshake query, keeps the root
// socket, the two tournament namespaces and the table socket (the namespace of the room on the
// table screen), reacts to the connection's life events and the server's notices, and after a
// reconnection re-announces the player and replays the table on screen. It is also the
// channel through which the request layer emits (RequestChannel).
//
// One instance is owned by the shell. ConnectToSocket() replaces the connection with a new one.
//
// Beyond the automatic reconnection the connection keeps a logged-in player logged in:
// - a rejoin the server refuses for now (any answer but success and the three that end it) is
//   asked again after the connection's own reconnection delay, as long as the player is logged
//   in, with the loader showing "Reconnecting..." meanwhile;
// - a namespace the server disconnects is joined again after that delay, and a root namespace
//   joined again re-announces the player as a reconnection does;
// - a request of a logged-in player answered "unauthorized" means the server no longer knows
//   the login: the player is taken to the login screen with the server's message, once (later
//   such answers of that login go nowhere; requests of the login screen get theirs as sent).
//   Such answers that come in while a rejoin is under way belong to requests the server saw
//   before the player was announced again; they are sent again once the rejoin succeeds.
// - the session token of the login answer (if the server gave one) is kept in memory only and
//   sent with the rejoin; a new connection forgets it.
#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "net/connection_host.h"
#include "net/connection_state.h"
#include "net/connection_ui.h"
#include "net/socket_game_manager.h"

namespace sio {
class Backoff;
class Manager;
class Socket;
class Timer;
class TimerSource;
struct Options;
} // namespace sio

// The server choice, a build setting. Each choice but Custom selects a fixed base URL (a
// deployment setting); Custom connects to the address stored under "CUSTOM_URL".
enum class SERVER {
    Practice,
    Custom
};

struct ServerSettings {
    SERVER server = SERVER::Practice;
    // Base URL of the non-custom choice: scheme, host, optional port, no trailing slash.
    QString baseUrl;

    // PokerAPI.BaseUrl: empty for Custom.
    QString BaseUrl() const { return server == SERVER::Custom ? QString() : baseUrl; }
    // The connection address: the custom address given (the "CUSTOM_URL" preference) or the
    // base URL, followed by "/socket.io/".
    QString SocketAddress(const QString& customUrl = {}) const;

    // The practice server on this machine, or QUILLMARK_SERVER_URL when set.
    static QString DefaultBaseUrl();
};

// Fixed facts of the connection.
struct ConnectionSettings {
    QString deviceId; // the platform's unique device identifier, sent with the handshake
    // Lets a test shorten the reconnection timings; the app leaves them as they are.
    std::function<void(sio::Options&)> adjustOptions;
    // The clock of every timer of the connection, the rejoin's retries included (the app's
    // Scheduler); empty: Qt timers.
    std::shared_ptr<sio::TimerSource> timers;
};

class Lobby : public QObject, public RequestChannel, public ConnectionState {
    Q_OBJECT
public:
    // Connection event names bound on the root socket.
    static inline const QString SOCKET_EVENT_CONNECT = QStringLiteral("connect");
    static inline const QString SOCKET_EVENT_RECONNECT = QStringLiteral("reconnect");
    static inline const QString SOCKET_EVENT_RECONNECTING = QStringLiteral("reconnecting");
    static inline const QString SOCKET_EVENT_RECONNECT_ATTEMPT = QStringLiteral("reconnect_attempt");
    static inline const QString SOCKET_EVENT_RECONNECT_FAILED = QStringLiteral("reconnect_failed");
    static inline const QString SOCKET_EVENT_DISCONNECT = QStringLiteral("disconnect");
    static inline const QString SOCKET_EVENT_ForceLogout = QStringLiteral("forceLogOut");
    static inline const QString SOCKET_EVENT_Maintenance = QStringLiteral("maintenanceServer");
    static inline const QString SOCKET_EVENT_AdminNotification = QStringLiteral("adminNotification");

    static inline const QString kRegularTournamentNamespace = QStringLiteral("/cash_regular_texas");
    static inline const QString kSngTournamentNamespace = QStringLiteral("/cash_sng_texas");

    // Connection options of this client.
    static constexpr int kReconnectionAttempts = 600;
    static constexpr double kReconnectionDelayMs = 60000;
    static constexpr double kReconnectionDelayMaxMs = 5000;
    static constexpr double kRandomizationFactor = 0.5;
    static constexpr int kTimeoutMs = 30000;

    // The status of an answer to a connection the server does not know as logged in.
    static inline const QString kUnauthorized = QStringLiteral("unauthorized");
    // Shown when such an answer brings no message of its own.
    static inline const QString kSessionEnded = QStringLiteral("Your session has ended. Please log in again.");
    // Unauthorized answers held during a rejoin, at most.
    static constexpr int kMaxHeldRequests = 64;

    // `ui` and `host` outlive the connection.
    Lobby(ConnectionUi& ui, ConnectionHost& host, ServerSettings server, ConnectionSettings settings = {},
          QObject* parent = nullptr);
    ~Lobby() override;

    // The request layer used by the rejoin; set once by the shell.
    void SetRequests(SocketGamemanager* requests) { requests_ = requests; }

    // Opens the connection (closing an earlier one first).
    void ConnectToSocket();
    // Closes the connection; the sockets are gone until the next ConnectToSocket().
    void Close();

    sio::Manager* socketManager() const { return socketManager_.get(); }
    sio::Socket* RootSocket() const;
    // The root socket exists and is connected.
    bool Open() const override;
    sio::Socket* RegTournamentSocket() const { return regTournamentSocket_; }
    sio::Socket* SNGTournamentSocket() const { return sngTournamentSocket_; }
    sio::Socket* CashSocket() const { return cashSocket_; }
    void SetCashSocket(sio::Socket* socket) { cashSocket_ = socket; }
    const QString& deviceUniqueID() const { return deviceUniqueID_; }
    const ServerSettings& server() const { return server_; }

    // Writing a namespace name (without the slash) makes the table socket that namespace's
    // socket; reading gives the table socket's namespace with its slash.
    void SetSocketNamespace(const QString& name);
    QString SocketNamespace() const;

    // The rejoin after a reconnection, and the replay of the table on screen.
    void ReconnectPlayerCall();
    void GetReconnectGameCall();
    // The session token of the current login, from the login answer (empty when the server
    // gives none); kept until the next login or the next ConnectToSocket().
    void SetSessionToken(const QString& token) { sessionToken_ = token; }
    const QString& SessionToken() const { return sessionToken_; }
    // True while a rejoin waits for its next try after the server refused it for now.
    bool RejoinRetryPending() const;
    // Closes the message dialog: the OK action of the connection's dialogs.
    void OnLoginScreenTap();

    // RequestChannel
    void Emit(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
              AckCallback ack) override;

private:
    struct HeldRequest {
        RequestRoute route;
        QString event;
        QByteArray argsJson;
        AckCallback ack;
        QString message;   // the server's message with the refusal
        Json::Args answer; // the refusal itself
    };

    bool LoaderAllowed() const;
    // A player is logged in and not on the login screen.
    bool LoggedIn() const;
    void Bind(const QString& event, void (Lobby::*handler)(const QJsonArray&));
    qint64 NextDelayMs();
    void JoinNamespacesAgain();
    // Ends the rejoin: held requests are sent again when the player was announced again,
    // otherwise the login is over.
    void EndRejoin(bool resumed);
    void StopRejoin();
    // Takes an "unauthorized" answer to a request sent while the player was logged in; false
    // for any other answer, which goes to the caller.
    bool TakeUnauthorized(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                          const AckCallback& ack, const Json::Args& args, bool sentLoggedIn);
    void SessionEnded(const QString& message);
    void Send(const RequestRoute& route, const QString& event, const QByteArray& argsJson, AckCallback ack);

    void OnConnect(const QJsonArray& args);
    void OnReConnect(const QJsonArray& args);
    void OnReConnecting(const QJsonArray& args);
    void OnReConnectAttempt(const QJsonArray& args);
    void OnReConnectFailed(const QJsonArray& args);
    void OnDisconnect(const QJsonArray& args);
    void OnForceLogout(const QJsonArray& args);
    void OnMaintenanceServer(const QJsonArray& args);
    void OnAdminNotification(const QJsonArray& args);
    void OnGetReconnectDone(const QJsonArray& args);
    void OnConnectError(const QJsonArray& args);

    ConnectionUi& ui_;
    ServerSettings server_;
    ConnectionHost& host_;
    ConnectionSettings settings_;
    SocketGamemanager* requests_ = nullptr;
    QString deviceUniqueID_;
    std::unique_ptr<sio::Manager> socketManager_;
    sio::Socket* regTournamentSocket_ = nullptr;
    sio::Socket* sngTournamentSocket_ = nullptr;
    sio::Socket* cashSocket_ = nullptr;

    QString sessionToken_;
    // Delays of the rejoin's retries and of joining namespaces again: the reconnection's own.
    std::unique_ptr<sio::Backoff> backoff_;
    std::unique_ptr<sio::Timer> rejoinTimer_;    // the next "ReconnectPlayer" after a refusal
    std::unique_ptr<sio::Timer> namespaceTimer_; // joining again the namespaces the server disconnected
    bool rejoining_ = false;                     // from a lost root namespace until the rejoin ends
    bool announceOnConnect_ = false;             // the server disconnected the root namespace
    bool retryLoaderShown_ = false;
    std::vector<HeldRequest> held_;
};
