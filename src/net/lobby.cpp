#include "net/lobby.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/notices.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString PacketText(const QJsonArray& args)
{
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

} // namespace

// --- Server address --------------------------------------------------------------------------

QString ServerSettings::SocketAddress() const
{
    const QString base = server == SERVER::Custom ? (customUrl ? customUrl() : QString()) : baseUrl;
    return base + QStringLiteral("/socket.io/");
}

QString ServerSettings::DefaultBaseUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("QUILLMARK_SERVER_URL").trimmed();
    if (!fromEnvironment.isEmpty()) {
        QString url = fromEnvironment;
        while (url.endsWith(u'/'))
            url.chop(1);
        return url;
    }
    return QStringLiteral("http://127.0.0.1:3000");
}

// --- Lobby -------------------------------------------------------------------------------------

Lobby::Lobby(ConnectionUi& ui, ServerSettings server, LobbyHooks hooks, QObject* parent)
    : QObject(parent), ui_(ui), server_(std::move(server)), hooks_(std::move(hooks))
{
}

Lobby::~Lobby()
{
    Close();
}

sio::Socket* Lobby::RootSocket() const
{
    return socketManager_ ? socketManager_->socket(QStringLiteral("/")) : nullptr;
}

void Lobby::ConnectToSocket()
{
    Close();
    deviceUniqueID_ = hooks_.deviceId ? hooks_.deviceId() : QString();

    sio::Options options;
    options.autoConnect = true;
    options.reconnection = true;
    options.reconnectionAttempts = kReconnectionAttempts;
    options.reconnectionDelay = kReconnectionDelayMs;
    options.reconnectionDelayMax = kReconnectionDelayMaxMs;
    options.randomizationFactor = kRandomizationFactor;
    options.timeout = kTimeoutMs;
    options.query = {
        {QStringLiteral("__sails_io_sdk_version"), QStringLiteral("0.12.13")},
        {QStringLiteral("__sails_io_sdk_platform"), QStringLiteral("browser")},
        {QStringLiteral("__sails_io_sdk_language"), QStringLiteral("javascript")},
        {QStringLiteral("device_id"), deviceUniqueID_},
    };
    if (hooks_.adjustOptions)
        hooks_.adjustOptions(options);

    Log::Debug(QStringLiteral("Base url = ") + server_.BaseUrl());
    socketManager_ = std::make_unique<sio::Manager>(QUrl(server_.SocketAddress()), options);

    regTournamentSocket_ = socketManager_->socket(kRegularTournamentNamespace);
    sngTournamentSocket_ = socketManager_->socket(kSngTournamentNamespace);

    Bind(SOCKET_EVENT_CONNECT, &Lobby::OnConnect);
    Bind(SOCKET_EVENT_RECONNECT, &Lobby::OnReConnect);
    Bind(SOCKET_EVENT_RECONNECTING, &Lobby::OnReConnecting);
    Bind(SOCKET_EVENT_RECONNECT_ATTEMPT, &Lobby::OnReConnectAttempt);
    Bind(SOCKET_EVENT_RECONNECT_FAILED, &Lobby::OnReConnectFailed);
    Bind(SOCKET_EVENT_DISCONNECT, &Lobby::OnDisconnect);
    Bind(SOCKET_EVENT_ForceLogout, &Lobby::OnForceLogout);
    Bind(SOCKET_EVENT_Maintenance, &Lobby::OnMaintenanceServer);
    Bind(SOCKET_EVENT_AdminNotification, &Lobby::OnAdminNotification);

    Log::Debug(QStringLiteral("URL: ") + socketManager_->engineUrl().toString());
}

void Lobby::Close()
{
    cashSocket_ = nullptr;
    regTournamentSocket_ = nullptr;
    sngTournamentSocket_ = nullptr;
    if (!socketManager_)
        return;
    // The manager may be closed from inside one of its own callbacks (a logout tapped while
    // an event is dispatched); it is deleted once control is back in the event loop.
    sio::Manager* manager = socketManager_.release();
    manager->close();
    manager->deleteLater();
}

void Lobby::Bind(const QString& event, void (Lobby::*handler)(const QJsonArray&))
{
    RootSocket()->on(event, [this, handler](const QJsonArray& args) { (this->*handler)(args); });
}

void Lobby::SetSocketNamespace(const QString& name)
{
    if (!socketManager_)
        return;
    cashSocket_ = socketManager_->socket(QStringLiteral("/") + name);
}

QString Lobby::SocketNamespace() const
{
    return cashSocket_ ? cashSocket_->nsp() : QString();
}

bool Lobby::LoaderAllowed() const
{
    return !hooks_.loginPageFocusCounter || hooks_.loginPageFocusCounter() <= 0;
}

void Lobby::OnLoginScreenTap()
{
    ui_.HidePopup();
}

// --- Connection events -------------------------------------------------------------------------

void Lobby::OnConnect(const QJsonArray&)
{
    Log::Debug(QStringLiteral("-- Connected --"));
    if (hooks_.bindTournamentInvitations)
        hooks_.bindTournamentInvitations(RootSocket());
    ui_.HideLoader();
    ui_.HidePopup();
}

void Lobby::OnReConnect(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-Connect..."));
    ui_.HideLoader();
    ui_.HidePopup();
    const bool onLogin = hooks_.loginScreenShown && hooks_.loginScreenShown();
    if (!onLogin && LoaderAllowed()) {
        ReconnectPlayerCall();
        if (hooks_.loginPageFocusCounter)
            hooks_.loginPageFocusCounter() = 0;
    }
    if (hooks_.reportIpAddress)
        hooks_.reportIpAddress(QStringLiteral("reconnect"));
}

void Lobby::OnReConnecting(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-Connecting..."));
    if (LoaderAllowed()) {
        ui_.HideLoader();
        ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
    } else if (hooks_.loginPageFocusCounter) {
        --hooks_.loginPageFocusCounter();
    }
}

void Lobby::OnReConnectAttempt(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-Connect Attempt..."));
    if (LoaderAllowed())
        ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
}

void Lobby::OnReConnectFailed(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-ConnectFailed..."));
    const bool online = ui_.HasInternetConnection();
    ui_.HideLoader();
    ui_.DisplayMessagePanel(online ? Constants::Messages::DisconnectedServer
                                   : Constants::Messages::NoInternetConnection,
                            [this] { OnLoginScreenTap(); });
}

void Lobby::OnDisconnect(const QJsonArray&)
{
    Log::Debug(QStringLiteral("-- Disconnected --"));
    if (LoaderAllowed())
        ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
}

void Lobby::OnForceLogout(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("-- OnForceLogout --") + PacketText(args));
    const QJsonObject notice = args.isEmpty() ? QJsonObject() : args.last().toObject();
    const QString playerId = notice.value(QStringLiteral("playerId")).toString();
    (void)playerId; // read for the log only; the notice is for this connection's player
    if (hooks_.resetToLogin)
        hooks_.resetToLogin();
    if (hooks_.removeAllMiniTables)
        hooks_.removeAllMiniTables();
    if (notice.contains(Constants::PokerAPI::KeyMessage))
        ui_.DisplayMessagePanel(notice.value(Constants::PokerAPI::KeyMessage).toString(),
                                [this] { OnLoginScreenTap(); });
}

void Lobby::OnMaintenanceServer(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("-- OnMaintenanceServer --") + PacketText(args));
    const auto notice = Json::DecodePacket<MaintenaceResponse>(args);
    if (!notice.ok()) {
        Log::Error(u"OnMaintenanceServer", notice.error());
        return;
    }
    ui_.DisplayMessagePanel(notice->message);
}

void Lobby::OnAdminNotification(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("-- OnAdminNotification --") + PacketText(args));
    const auto notice = Json::DecodePacket<AdminNotificationResponse>(args);
    if (!notice.ok()) {
        Log::Error(u"OnAdminNotification", notice.error());
        return;
    }
    ui_.DisplayMessagePanel(notice->message);
}

// --- Rejoin ------------------------------------------------------------------------------------

void Lobby::ReconnectPlayerCall()
{
    if (!requests_)
        return;
    requests_->GetReconnect([this](const QJsonArray& args) { OnGetReconnectDone(args); });
}

void Lobby::OnGetReconnectDone(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("GetReconnect  : ") + PacketText(args));
    ui_.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!answer.ok()) {
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        Log::Debug(QStringLiteral("exception  : ") + answer.error());
        return;
    }
    if (answer->isSuccess()) {
        if (hooks_.reSubscribeMiniTables)
            hooks_.reSubscribeMiniTables();
        if (hooks_.tableScreenShown && hooks_.tableScreenShown()) {
            Log::Debug(QStringLiteral("Rejoin game type: ")
                       + (hooks_.selectedGameType ? hooks_.selectedGameType() : QString())
                       + QStringLiteral(" namespace: ") + SocketNamespace());
            GetReconnectGameCall();
        }
        return;
    }
    const QString& message = answer->message;
    // Any other failure is asked again at once; these three answers end the loop.
    if (message != u"forceLogout" && message != u"No Running Game Found!" && !message.isEmpty())
        ReconnectPlayerCall();
}

void Lobby::GetReconnectGameCall()
{
    ui_.DisplayLoader(QString());
    if (hooks_.reconnectResetData)
        hooks_.reconnectResetData();
    if (requests_)
        requests_->GetReconnectGame({});
    if (hooks_.reSubscribeMiniTables)
        hooks_.reSubscribeMiniTables();
}

// --- RequestChannel ----------------------------------------------------------------------------

void Lobby::Emit(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                 AckCallback ack)
{
    sio::Socket* socket = nullptr;
    if (socketManager_) {
        switch (route.kind) {
        case RequestRoute::Kind::Root: socket = RootSocket(); break;
        case RequestRoute::Kind::Table: socket = cashSocket_; break;
        case RequestRoute::Kind::Namespace: socket = socketManager_->socket(route.nsp); break;
        }
    }
    if (!socket) {
        Log::Error(event, QStringLiteral("no socket for this request; not sent"));
        return;
    }
    if (!socket->emitEventText(event, argsJson, std::move(ack)))
        Log::Error(event, QStringLiteral("the socket refused the request"));
}
