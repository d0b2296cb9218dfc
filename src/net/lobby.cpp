#include "net/lobby.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/notices.h"
#include "net/socketio/backoff.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "net/socketio/timer_source.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A packet as written to the log: secrets masked like those of request lines.
QString PacketText(const QJsonArray& args)
{
    return Log::MaskSecrets(QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
}

} // namespace

// --- Server address --------------------------------------------------------------------------

QString ServerSettings::SocketAddress(const QString& customUrl) const
{
    const QString base = server == SERVER::Custom ? customUrl : baseUrl;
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

Lobby::Lobby(ConnectionUi& ui, ConnectionHost& host, ServerSettings server, ConnectionSettings settings,
             QObject* parent)
    : QObject(parent), ui_(ui), server_(std::move(server)), host_(host), settings_(std::move(settings))
{
    // The rejoin's retries and the namespaces joined again run on the connection's own clock.
    if (!settings_.timers)
        settings_.timers = std::make_shared<sio::QtTimerSource>();
    rejoinTimer_ = settings_.timers->singleShot(this, [this] {
        // The player left (a logout, a reset to the login screen): nothing to rejoin any more.
        if (!socketManager_ || !LoggedIn()) {
            StopRejoin();
            return;
        }
        ReconnectPlayerCall();
    });
    namespaceTimer_ = settings_.timers->singleShot(this, [this] { JoinNamespacesAgain(); });
}

bool Lobby::RejoinRetryPending() const
{
    return rejoinTimer_->isActive();
}

Lobby::~Lobby()
{
    requests_ = nullptr; // may be gone already; nothing is sent while closing
    Close();
}

sio::Socket* Lobby::RootSocket() const
{
    return socketManager_ ? socketManager_->socket(QStringLiteral("/")) : nullptr;
}

bool Lobby::Open() const
{
    const sio::Socket* root = RootSocket();
    return root && root->connected();
}

void Lobby::ConnectToSocket()
{
    Close();
    deviceUniqueID_ = settings_.deviceId;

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
    options.timers = settings_.timers;
    if (settings_.adjustOptions)
        settings_.adjustOptions(options);
    // A new connection carries no login yet.
    sessionToken_.clear();
    backoff_ = std::make_unique<sio::Backoff>(options.reconnectionDelay != 0 ? options.reconnectionDelay : 1000,
                                              options.reconnectionDelayMax != 0 ? options.reconnectionDelayMax : 5000,
                                              options.randomizationFactor, options.random);

    Log::Debug(QStringLiteral("Base url = ") + server_.BaseUrl());
    socketManager_ = std::make_unique<sio::Manager>(QUrl(server_.SocketAddress(host_.CustomUrl())), options);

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
    Bind(QStringLiteral("connect_error"), &Lobby::OnConnectError);

    Log::Debug(QStringLiteral("URL: ") + socketManager_->engineUrl().toString());
}

void Lobby::Close()
{
    cashSocket_ = nullptr;
    regTournamentSocket_ = nullptr;
    sngTournamentSocket_ = nullptr;
    if (socketManager_) {
        // The manager may be closed from inside one of its own callbacks (a logout tapped
        // while an event is dispatched); it is deleted once control is back in the event loop.
        sio::Manager* manager = socketManager_.release();
        manager->close();
        manager->deleteLater();
    }
    StopRejoin();
    namespaceTimer_->stop();
    announceOnConnect_ = false;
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
    return host_.LoginLoaderCount() <= 0;
}

namespace {

QString PlayerIdOf(const SocketGamemanager* requests)
{
    return requests ? requests->Context().PlayerId() : QString();
}

} // namespace

bool Lobby::LoggedIn() const
{
    const bool onLogin = host_.LoginScreenShown();
    return !onLogin && !PlayerIdOf(requests_).isEmpty();
}

qint64 Lobby::NextDelayMs()
{
    return backoff_ ? backoff_->duration() : qint64(kReconnectionDelayMaxMs);
}

void Lobby::OnLoginScreenTap()
{
    ui_.HidePopup();
}

// --- Connection events -------------------------------------------------------------------------

void Lobby::OnConnect(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("-- Connected --"));
    host_.BindTournamentInvitations(RootSocket());
    ui_.HideLoader();
    ui_.HidePopup();
    // The root namespace joined again after the server had disconnected it: the server has
    // forgotten the player, as after a lost connection, so the player is announced again.
    if (announceOnConnect_)
        OnReConnect(args);
}

void Lobby::OnReConnect(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-Connect..."));
    announceOnConnect_ = false;
    namespaceTimer_->stop();
    ui_.HideLoader();
    ui_.HidePopup();
    const bool onLogin = host_.LoginScreenShown();
    if (!onLogin && LoaderAllowed()) {
        ReconnectPlayerCall();
        host_.SetLoginLoaderCount(0);
    } else {
        EndRejoin(false); // nobody is announced: the server does not know the player now
    }
    host_.ReportIpAddress(QStringLiteral("reconnect"));
}

void Lobby::OnReConnecting(const QJsonArray&)
{
    Log::Debug(QStringLiteral("Re-Connecting..."));
    if (LoaderAllowed()) {
        ui_.HideLoader();
        ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
    } else {
        host_.SetLoginLoaderCount(host_.LoginLoaderCount() - 1);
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
    StopRejoin();
    const bool online = ui_.HasInternetConnection();
    ui_.HideLoader();
    ui_.DisplayMessagePanel(online ? Constants::Messages::DisconnectedServer
                                   : Constants::Messages::NoInternetConnection,
                            [this] { OnLoginScreenTap(); });
}

void Lobby::OnDisconnect(const QJsonArray& args)
{
    Log::Debug(QStringLiteral("-- Disconnected --"));
    if (LoaderAllowed())
        ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
    // A retry of the rejoin waits for the connection: the reconnection starts the rejoin anew.
    rejoinTimer_->stop();
    if (LoggedIn())
        rejoining_ = true;
    // The server left the namespace (socket.io's disconnect of a socket, or of them all): the
    // client library does not reconnect by itself then. It is handled like a lost connection:
    // joined again after the reconnection delay, and the player announced again on connect.
    if (args.at(0).toString() == u"io server disconnect" && socketManager_) {
        announceOnConnect_ = true;
        namespaceTimer_->start(int(NextDelayMs()));
    }
}

void Lobby::OnConnectError(const QJsonArray&)
{
    // The root namespace was refused while joining it again: try again after the delay. A
    // connection that could not be made is the library's own reconnection to retry.
    if (announceOnConnect_ && socketManager_ && !socketManager_->reconnecting() && !namespaceTimer_->isActive())
        namespaceTimer_->start(int(NextDelayMs()));
}

void Lobby::JoinNamespacesAgain()
{
    if (!socketManager_)
        return;
    // Asking the manager for a namespace's socket joins it again when it is not active.
    RootSocket();
    regTournamentSocket_ = socketManager_->socket(kRegularTournamentNamespace);
    sngTournamentSocket_ = socketManager_->socket(kSngTournamentNamespace);
    if (cashSocket_ && !cashSocket_->active())
        cashSocket_->connect();
}

void Lobby::OnForceLogout(const QJsonArray& args)
{
    if (Log::Enabled())
        Log::Debug(QStringLiteral("-- OnForceLogout --") + PacketText(args));
    StopRejoin();
    const QJsonObject notice = args.isEmpty() ? QJsonObject() : args.last().toObject();
    const QString playerId = notice.value(QStringLiteral("playerId")).toString();
    (void)playerId; // read for the log only; the notice is for this connection's player
    host_.ResetToLogin();
    host_.RemoveAllMiniTables();
    if (notice.contains(Constants::PokerAPI::KeyMessage))
        ui_.DisplayMessagePanel(notice.value(Constants::PokerAPI::KeyMessage).toString(),
                                [this] { OnLoginScreenTap(); });
}

void Lobby::OnMaintenanceServer(const QJsonArray& args)
{
    if (Log::Enabled())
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
    if (Log::Enabled())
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
    rejoinTimer_->stop();
    if (!requests_)
        return;
    rejoining_ = true;
    QPointer<Lobby> self(this);
    requests_->GetReconnect(sessionToken_, [self](const QJsonArray& args) {
        if (self)
            self->OnGetReconnectDone(args);
    });
}

void Lobby::OnGetReconnectDone(const QJsonArray& args)
{
    if (Log::Enabled())
        Log::Debug(QStringLiteral("GetReconnect  : ") + PacketText(args));
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(args);
    if (!answer.ok()) {
        ui_.HideLoader();
        retryLoaderShown_ = false;
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        Log::Debug(QStringLiteral("exception  : ") + answer.error());
        // Whether the server knows the player is unclear: held answers go to their callers.
        std::vector<HeldRequest> held;
        held.swap(held_);
        rejoining_ = false;
        for (HeldRequest& h : held)
            if (h.ack)
                h.ack(h.answer);
        return;
    }
    const QString& message = answer->message;
    const bool final = answer->isSuccess() || message == u"forceLogout" || message == u"No Running Game Found!"
                       || message.isEmpty();
    if (!final) {
        // Refused for now (the server is busy, or asks to wait): asked again after the
        // connection's reconnection delay, never at once, as long as the player is logged in.
        // The loader shows meanwhile; its own timeout still offers a fresh start.
        if (!LoggedIn()) {
            ui_.HideLoader();
            StopRejoin();
            return;
        }
        if (!retryLoaderShown_) {
            ui_.HideLoader();
            ui_.DisplayLoader(QStringLiteral("Reconnecting..."));
            retryLoaderShown_ = true;
        }
        rejoinTimer_->start(int(NextDelayMs()));
        return;
    }
    ui_.HideLoader();
    retryLoaderShown_ = false;
    if (backoff_)
        backoff_->reset();
    if (answer->isSuccess()) {
        host_.ReSubscribeMiniTables();
        if (host_.TableScreenShown()) {
            Log::Debug(QStringLiteral("Rejoin game type: ")
                       + host_.SelectedGameType()
                       + QStringLiteral(" namespace: ") + SocketNamespace());
            GetReconnectGameCall();
        }
    }
    // No running game: the player is announced again all the same, only not seated.
    EndRejoin(answer->isSuccess() || message == u"No Running Game Found!");
}

void Lobby::EndRejoin(bool resumed)
{
    std::vector<HeldRequest> held;
    held.swap(held_);
    rejoining_ = false;
    if (held.empty() || !LoggedIn())
        return;
    if (!resumed) {
        SessionEnded(held.front().message);
        return;
    }
    for (HeldRequest& h : held) {
        if (Log::Enabled())
            Log::Request(h.event, QString::fromUtf8(h.argsJson));
        Emit(h.route, h.event, h.argsJson, std::move(h.ack));
    }
}

void Lobby::StopRejoin()
{
    rejoinTimer_->stop();
    rejoining_ = false;
    retryLoaderShown_ = false;
    held_.clear();
}

namespace {

// The status of an answer, all that is read of it to tell a refusal of the session.
struct AnswerStatus {
    QString status;
    static constexpr auto fields = std::tuple{Json::Field{"status", &AnswerStatus::status}};
};

// True when the answer's last element is an object whose "status" is `status`. Every answer
// passes here, a lobby list of megabytes too, so an answer whose text cannot hold that status
// (not the word, and no escape that could spell it) is not read any further.
bool HasStatus(const Json::Args& args, const QString& status)
{
    const QByteArrayView text = args.text();
    if (!text.contains('\\') && !text.contains(QByteArrayView(status.toLatin1())))
        return false;
    const auto answer = Json::DecodePacketText<AnswerStatus>(args);
    return answer.ok() && answer->status == status;
}

} // namespace

bool Lobby::TakeUnauthorized(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                             const AckCallback& ack, const Json::Args& args, bool sentLoggedIn)
{
    if (!HasStatus(args, kUnauthorized))
        return false;
    // A request of the login screen, or of no login at all: the caller reads the refusal.
    if (!sentLoggedIn)
        return false;
    const auto answer = Json::DecodePacketText<PokerEventResponse<>>(args);
    const QString message = answer.ok() ? answer->message : QString();
    Log::Debug(QStringLiteral("Unauthorized answer to ") + event + QStringLiteral(" : ") + message);
    if (!LoggedIn())
        return true; // the login this request belonged to is over; the login screen says so
    if (rejoining_) {
        // Sent before the player was announced again: tried once more after the rejoin.
        if (held_.size() < size_t(kMaxHeldRequests))
            held_.push_back(HeldRequest{route, event, argsJson, ack, message, args});
        return true;
    }
    SessionEnded(message);
    return true;
}

void Lobby::SessionEnded(const QString& message)
{
    Log::Debug(QStringLiteral("-- Session ended --") + message);
    StopRejoin();
    host_.ResetToLogin();
    host_.RemoveAllMiniTables();
    ui_.DisplayMessagePanel(message.isEmpty() ? kSessionEnded : message, [this] { OnLoginScreenTap(); });
}

void Lobby::GetReconnectGameCall()
{
    ui_.DisplayLoader(QString());
    host_.ReconnectResetData();
    if (requests_)
        requests_->GetReconnectGame({});
    host_.ReSubscribeMiniTables();
}

// --- RequestChannel ----------------------------------------------------------------------------

void Lobby::Emit(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                 AckCallback ack)
{
    if (!ack) {
        Send(route, event, argsJson, {});
        return;
    }
    QPointer<Lobby> self(this);
    const bool sentLoggedIn = LoggedIn();
    AckCallback guarded = [self, route, event, argsJson, ack = std::move(ack), sentLoggedIn](const Json::Args& args) {
        if (self && self->TakeUnauthorized(route, event, argsJson, ack, args, sentLoggedIn))
            return;
        ack(args);
    };
    Send(route, event, argsJson, std::move(guarded));
}

void Lobby::Send(const RequestRoute& route, const QString& event, const QByteArray& argsJson, AckCallback ack)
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
    // A namespace the server left is joined again when it is next used (the manager does so
    // for the namespaces it is asked for; the table socket is kept here).
    if (!socket->active())
        socket->connect();
    if (!socket->emitEventText(event, argsJson, std::move(ack)))
        Log::Error(event, QStringLiteral("the socket refused the request"));
}
