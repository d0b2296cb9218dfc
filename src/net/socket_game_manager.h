#pragma once
// SocketGamemanager: the one place where requests to the game server are built.
//
// Each operation gathers its payload values, writes the JSON object with the keys in the
// server's order, writes one debug line (passwords masked), and hands the event to the
// channel on the root namespace or on the table namespace. Operations that first test the
// network return false without sending when the platform reports no reachability (after the
// no-network message is shown); the acknowledgement is then never called. The layer keeps
// no state of its own: every value comes from the RequestContext at the time of the call.
#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <utility>

#include "core/json/args.h"
#include "core/vocabulary.h"

class JsonObjectWriter;

// The acknowledgement's arguments: their frame text (decode the last element with
// Json::DecodePacketText) and, for a callback written for `const QJsonArray&`, the array built
// from it on demand.
using AckCallback = std::function<void(const Json::Args& args)>;

// Where a request travels. Root is the manager's default socket; Table is the namespace of
// the room on the table screen; a mini table names its own namespace.
struct RequestRoute {
    enum class Kind {
        Root,
        Table,
        Namespace
    };
    Kind kind = Kind::Root;
    QString nsp; // Namespace only, e.g. "/room_7"

    static RequestRoute Root() { return {}; }
    static RequestRoute Table() { return {Kind::Table, {}}; }
    static RequestRoute Of(QString nsp) { return {Kind::Namespace, std::move(nsp)}; }
};

// Sends one event whose arguments are already JSON text (an array, "[{...}]" or "[null]").
class RequestChannel {
public:
    virtual ~RequestChannel() = default;
    virtual void Emit(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                      AckCallback ack) = 0;
};

// What requests carry beside their own arguments, asked at the time of each call: the app
// answers from the saved login, the device, the preferences, the location service, the
// connection and the table screen. Every answer has a default (empty text, 0/0, reachable,
// no message), so a test answers only what its requests carry.
class RequestContext {
public:
    virtual ~RequestContext() = default;
    virtual QString PlayerId() const { return {}; }             // the logged-in player's id, empty before login
    virtual QString FcmRegistrationToken() const { return {}; } // the saved push-registration token
    virtual QString DeviceId() const { return {}; }             // the platform's unique device identifier
    virtual QString Timezone() const { return {}; }             // the "timezone" preference
    // Latitude, longitude; 0, 0 when unknown.
    virtual std::pair<double, double> Location() const { return {0, 0}; }
    virtual QString TableNamespace() const { return {}; }  // namespace of the table socket, with its "/"
    virtual QString TableId() const { return {}; }         // Poker.TableId: the room of the table in front
    virtual bool NetworkReachable() const { return true; } // any reachability (mobile data or local)
    virtual void ShowMessage(const QString&) {}            // the shell's message dialog, default OK
    virtual QString ProductName() const { return QStringLiteral(QM_PRODUCT_NAME); }
};

class SocketGamemanager {
public:
    // Both outlive the request layer.
    SocketGamemanager(RequestChannel& channel, RequestContext& context);

    const RequestContext& Context() const { return context_; }

    // True when the platform reports network reachability; otherwise shows
    // "Internet connection not available." and returns false.
    bool HasInternetConnection() const;

    // --- Accounts -------------------------------------------------------------------------
    bool Login(const QString& username, const QString& password, bool forceLogin, AckCallback ack);
    bool RegisterPlayer(const QString& name, const QString& username, const QString& password,
                        const QString& email, AckCallback ack);
    bool GetplayerForgotPassword(const QString& Email, AckCallback ack);
    bool GetReconnect(AckCallback ack);
    // The same with the session token of the login answer after the two keys, when there is
    // one (`sessionToken`, masked in the log); without one the request is as above.
    bool GetReconnect(const QString& sessionToken, AckCallback ack);
    bool GetProfile(AckCallback ack);
    bool GetLeaderboard(AckCallback ack);
    bool GetPurchaseHistory(AckCallback ack);
    bool GetnewsBlog(AckCallback ack);
    bool GetplayerChangePassword(const QString& newPassword, const QString& verifyNewPassword,
                                 const QString& oldPassword, AckCallback ack);
    bool TransferChips(const QString& userId, double chips, const QString& password, AckCallback ack);
    bool ChangeUsername(const QString& newUsername, AckCallback ack);
    bool GetplayerProfilePic(int profilePicId, const QString& customProfileBase64Key, AckCallback ack);
    bool SendIPAddress(const QString& eventName, const QString& ipAddress, AckCallback ack);

    // --- Lobby ----------------------------------------------------------------------------
    bool GetCheckRunningGame(AckCallback ack);
    bool GetRunningGameList(AckCallback ack);
    bool GetStacks(AckCallback ack);
    bool SearchLobby(const QString& pokerGameType, const QString& tableSpeed, const QString& tableName,
                     const QString& limit, const QString& gametype, const QString& game,
                     const QString& stacks, const QString& maxPlayer, const QString& currencyType,
                     AckCallback ack);
    bool SearchTournamentLobby(const QString& pokerGameType, const QString& tableSpeed,
                               const QString& tableName, const QString& limit, const QString& gametype,
                               const QString& game, const QString& stacks, const QString& maxPlayer,
                               AckCallback ack);
    bool SearchSngLobby(const QString& pokerGameType, const QString& tableSpeed, const QString& tableName,
                        const QString& limit, const QString& gametype, const QString& game,
                        const QString& stacks, const QString& maxPlayer, AckCallback ack);
    bool PrivateRoomLogin(const QString& roomId, const QString& password, AckCallback ack);
    bool LocationTableValidation(const QString& roomId, double latitude, double longitude, AckCallback ack);
    bool GameHistoryList(int pageNo, AckCallback ack);
    bool GameHistory(const QString& gameId, AckCallback ack);

    // --- Tournaments ------------------------------------------------------------------------
    bool getTournamentInfo(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getSngTournamentInfo(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getTournamentPlayers(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getTournamentTables(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getTournamentPayout(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getTournamentBlinds(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getSngTournamentPlayers(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getSngTournamentTables(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getSngTournamentPayout(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getSngTournamentBlinds(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getRegisterTournament(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getUnRegisterTournament(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getRegisterSngTournament(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getUnRegisterSngTournament(const QString& tournamentId, const QString& pokerGameType, AckCallback ack);
    bool getJoinTournament(const QString& ID, const QString& tournamentId, const QString& tournamentType,
                           AckCallback ack);
    bool getRejectTournament(const QString& tournamentId, AckCallback ack);

    // --- The table ------------------------------------------------------------------------
    bool GetBuyinsAndPlayerchips(const QString& roomId, AckCallback ack);
    bool ShowFoldedPlayerCards(const QString& gameId, AckCallback ack);
    bool GetReconnectGame(AckCallback ack);
    bool SubscribeRoom(AckCallback ack);
    bool UnSubscribeRoom(GameType gameType, AckCallback ack);
    bool JoinRoom(const QString& roomId, double buyinAmount, int seatIndex, AckCallback ack);
    bool JoinRoom(const QString& roomId, double buyinAmount, int seatIndex, bool autoBuyin, AckCallback ack);
    bool LeaveRoom(GameType gameType, AckCallback ack);
    bool SendPlayerAction(const QString& playerId, double betAmount, PokerPlayerAction playerAction,
                          bool hasRaised, AckCallback ack);
    bool ExtraTimer(const QString& roomId, AckCallback ack);
    bool DefaultActionSelection(const QString& roomId, const QString& option, AckCallback ack);
    bool SitOutNextHand(const QString& roomId, bool actionValue, AckCallback ack);
    bool SitOutNextBigBlind(const QString& roomId, bool actionValue, AckCallback ack);
    bool WaitForBigBlindEvent(const QString& roomId, bool checkboxValue, AckCallback ack);
    bool SendPlayerOnline(AckCallback ack);
    bool ShowMyCards(const QString& gameId, AckCallback ack);
    bool SendChat(const QString& message, AckCallback ack);
    bool GetPlayerReBuyInChips(AckCallback ack);
    bool PlayerAddChips(double chips, AckCallback ack);
    bool GetReBuyInChips(const QString& roomId, const QString& tournamentId, AckCallback ack);
    bool PlayerReBuyIn(const QString& roomId, const QString& tournamentId, AckCallback ack);
    bool VideoCallJoined(const QString& uid, AckCallback ack);
    bool ChangeVideoCallStatus(VideoCallStatusEnum changedStatusEnum, AckCallback ack);

    // A mini table's own subscription, on its room's namespace: only the player and the room.
    bool SubscribeMiniTable(const QString& nsp, const QString& roomId, AckCallback ack);

private:
    enum class Net {
        Skip,
        Check
    };
    bool Send(const RequestRoute& route, const QString& event, const JsonObjectWriter& payload,
              AckCallback ack, Net net);
    bool SendArgs(const RequestRoute& route, const QString& event, const QByteArray& argsJson,
                  AckCallback ack, Net net);
    // The common tail and head of most payloads.
    QString P() const;
    QString T() const;
    void L(JsonObjectWriter& w) const;
    bool TournamentRequest(const QString& event, const QString& idKey, const QString& tournamentId,
                           const QString& pokerGameType, AckCallback ack);
    bool Search(const QString& event, const QString& pokerGameType, const QString* tableSpeed,
                const QString& gametype, const QString& game, const QString& stacks,
                const QString& maxPlayer, const QString* currencyType, AckCallback ack);

    RequestChannel& channel_;
    RequestContext& context_;
};
