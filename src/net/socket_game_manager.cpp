/*
 * Builds the JSON request for each server operation of the app and hands it to a RequestChannel,
 * which does the actual sending. A typical method fills a JsonObjectWriter with its arguments plus
 * values read from the RequestContext (player, table, location, product name) and passes it to
 * Send, which wraps it as an argument list and goes through SendArgs to the channel. The route
 * chooses the root socket, the table socket or a named namespace, and Net decides whether
 * connectivity is tested first. The bool result says whether the request reached the channel; the
 * server's answer arrives later through the ack callback. The key spellings are part of the
 * protocol and differ between requests, so similar payloads cannot be merged freely.
 */
#include "net/socket_game_manager.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/log.h"
#include "net/json_writer.h"

namespace E = Constants::PokerEvents;

namespace {

// The channel takes the event's arguments as a JSON array, so a single object becomes a list of
// one: {"roomId":"7"} turns into [{"roomId":"7"}].
QByteArray Args(const JsonObjectWriter& payload)
{
    return '[' + payload.Json() + ']';
}

} // namespace

// Channel and context are kept by reference and must outlive this object. Lobby implements the
// channel and in turn receives a pointer to this object through SetRequests, so the two are linked
// after construction.
SocketGamemanager::SocketGamemanager(RequestChannel& channel, RequestContext& context)
    : channel_(channel), context_(context)
{
}

// Not a pure query: when the network is unreachable it also shows the player a message. Calling it
// twice for one request would show that message twice.
bool SocketGamemanager::HasInternetConnection() const
{
    if (context_.NetworkReachable())
        return true;
    context_.ShowMessage(Constants::Messages::NoInternetConnection);
    return false;
}

// Asks the context at every call instead of keeping a copy, so a payload carries the player who is
// current when it is built.
QString SocketGamemanager::P() const
{
    return context_.PlayerId();
}

// Like P(), this is read when the payload is built. Requests that use it refer to the table the
// context holds at that moment, so they must be made before the context moves on to another table.
QString SocketGamemanager::T() const
{
    return context_.TableId();
}

// Adds both coordinates to the caller's writer from one reading of the context, so they belong to
// the same position. Callers place the call where the two fields belong in their payload.
void SocketGamemanager::L(JsonObjectWriter& w) const
{
    const auto [latitude, longitude] = context_.Location();
    w.Number(u"latitude", latitude).Number(u"longitude", longitude);
}

// The last step of every request here, and the entry point for arguments that are already
// serialized, such as the [null] of GetnewsBlog. On false the ack is dropped without being called,
// so a caller that waits for an answer must look at the result. True means the channel has the
// request, not that the server accepted it.
bool SocketGamemanager::SendArgs(const RequestRoute& route, const QString& event,
                                 const QByteArray& argsJson, AckCallback ack, Net net)
{
    if (net == Net::Check && !HasInternetConnection())
        return false;
    // The test avoids converting the payload to a QString when nothing would be logged. It has to
    // stand before Emit's arguments are given away, and the log shows the text exactly as it is
    // passed on.
    if (Log::Enabled())
        Log::Request(event, QString::fromUtf8(argsJson));
    channel_.Emit(route, event, argsJson, std::move(ack));
    return true;
}

bool SocketGamemanager::Send(const RequestRoute& route, const QString& event,
                             const JsonObjectWriter& payload, AckCallback ack, Net net)
{
    // The network test comes first so that nothing is built or logged for a request that
    // is not sent.
    if (net == Net::Check && !HasInternetConnection())
        return false;
    // The check has already been made above if it was wanted. Passing Net::Skip keeps SendArgs
    // from repeating it, which could show the message again or give a different result halfway
    // through.
    return SendArgs(route, event, Args(payload), std::move(ack), Net::Skip);
}

// --- Accounts ------------------------------------------------------------------------------

bool SocketGamemanager::Login(const QString& username, const QString& password, bool forceLogin,
                              AckCallback ack)
{
    // No playerId is sent, since the answer to this request is what establishes the player.
    JsonObjectWriter w;
    // The user name is lower-cased here and in RegisterPlayer, so "Anna" and "anna" name the same
    // account; the password keeps its case. Changing this in one of the two methods would make
    // names registered one way fail to match at login.
    w.Text(u"username", username.toLower())
        .Text(u"password", password)
        .Bool(u"forceLogin", forceLogin)
        .Text(u"AppId", u"")
        .Text(u"deviceId", context_.DeviceId())
        .Text(u"fcmId", context_.FcmRegistrationToken())
        .Text(u"os", Utility::Instance().GetOSName())
        .Text(u"appVersion", Utility::Instance().GetApplicationVersion())
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::Login, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::RegisterPlayer(const QString& name, const QString& username,
                                       const QString& password, const QString& email, AckCallback ack)
{
    // The device identifier goes under "device_id" here but under "deviceId" in Login. JSON keys
    // are matched by exact spelling, so the two payloads cannot share one helper as they stand.
    JsonObjectWriter w;
    w.Text(u"name", name)
        .Text(u"username", username.toLower())
        .Text(u"password", password)
        .Text(u"email", email)
        .Text(u"device_id", context_.DeviceId())
        .Text(u"os", Utility::Instance().GetOSName())
        .Text(u"appVersion", Utility::Instance().GetApplicationVersion())
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::Register, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::GetplayerForgotPassword(const QString& Email, AckCallback ack)
{
    // The account is identified by its email address because nobody is logged in at this point.
    // With Net::Skip the request goes to the channel even when the network is unreachable, and no
    // message is shown from here.
    JsonObjectWriter w;
    w.Text(u"email", Email).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::playerForgotPassword, w, std::move(ack), Net::Skip);
}

// Defines a complete method for operations whose payload is just the player and the product name.
// Route and NetCheck are pasted in as expressions, so each use below states its own socket and
// network policy.
#define QM_PLAYER_ONLY(Operation, Event, Route, NetCheck)                      \
    bool SocketGamemanager::Operation(AckCallback ack)                         \
    {                                                                          \
        JsonObjectWriter w;                                                    \
        w.Text(u"playerId", P()).Text(u"productName", context_.ProductName()); \
        return Send(Route, Event, w, std::move(ack), NetCheck);                \
    }

// The first three uses test the network and can return false after showing the message; the last
// three skip the test and return true regardless of connectivity.
QM_PLAYER_ONLY(GetCheckRunningGame, E::GetCheckRunningGame, RequestRoute::Root(), Net::Check)
QM_PLAYER_ONLY(GetRunningGameList, E::GetRunningGameList, RequestRoute::Root(), Net::Check)
QM_PLAYER_ONLY(GetStacks, E::GetStacks, RequestRoute::Root(), Net::Check)
QM_PLAYER_ONLY(GetProfile, E::Playerprofile, RequestRoute::Root(), Net::Skip)
QM_PLAYER_ONLY(GetLeaderboard, E::Leaderboard, RequestRoute::Root(), Net::Skip)
QM_PLAYER_ONLY(GetPurchaseHistory, E::purchaseHistory, RequestRoute::Root(), Net::Skip)
#undef QM_PLAYER_ONLY

bool SocketGamemanager::GetReconnect(AckCallback ack)
{
    // An empty token stands for "no token", which makes the other overload leave the field out.
    return GetReconnect(QString(), std::move(ack));
}

// Announces the player again on the root socket; Lobby uses it for the rejoin after a
// reconnection. The network check means it can return false without the ack ever running, so a
// retry cannot depend on the ack alone.
bool SocketGamemanager::GetReconnect(const QString& sessionToken, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    // The server may not have given a token at login. In that case the key is absent from the
    // payload instead of being present with an empty value.
    if (!sessionToken.isEmpty())
        w.Text(u"sessionToken", sessionToken);
    return Send(RequestRoute::Root(), E::ReconnectPlayer, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::GetnewsBlog(AckCallback ack)
{
    // This request carries no object: its one argument is JSON null.
    return SendArgs(RequestRoute::Root(), E::newsBlog, QByteArrayLiteral("[null]"), std::move(ack),
                    Net::Skip);
}

bool SocketGamemanager::GetplayerChangePassword(const QString& newPassword,
                                                const QString& verifyNewPassword,
                                                const QString& oldPassword, AckCallback ack)
{
    // Both entries of the new password are sent as typed. They are not compared here, so a
    // mismatch has to be caught by the caller or reported in the server's answer.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"newPassword", newPassword)
        .Text(u"verifyNewPassword", verifyNewPassword)
        .Text(u"oldPassword", oldPassword)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::playerChangePassword, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::TransferChips(const QString& userId, double chips, const QString& password,
                                      AckCallback ack)
{
    // The sender is the logged-in player and userId is the receiving side. The amount is sent as
    // given, without a range check at this level.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"password", password)
        .Text(u"receiver", userId)
        .Number(u"chips", chips)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::TransferChips, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::ChangeUsername(const QString& newUsername, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"newUsername", newUsername).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::ChangeUsername, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::GetplayerProfilePic(int profilePicId, const QString& customProfileBase64Key,
                                            AckCallback ack)
{
    // Both the picture number and the custom picture text are sent on each call, even when the
    // caller means just one of them; an empty custom text still produces its key.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Int(u"profilePic", profilePicId)
        .Text(u"productName", context_.ProductName())
        .Text(u"customProfileBase64Key", customProfileBase64Key);
    return Send(RequestRoute::Root(), E::playerProfilePic, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::SendIPAddress(const QString& eventName, const QString& ipAddress, AckCallback ack)
{
    // eventName is data inside the payload, telling the server which action the address belongs
    // to. The Socket.IO event itself is fixed to E::SendIPAddress.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"eventName", eventName)
        .Text(u"ipAddress", ipAddress)
        .Text(u"os", Utility::Instance().GetOSName())
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::SendIPAddress, w, std::move(ack), Net::Check);
}

// --- Lobby ---------------------------------------------------------------------------------

bool SocketGamemanager::Search(const QString& event, const QString& pokerGameType,
                               const QString* tableSpeed, const QString& gametype, const QString& game,
                               const QString& stacks, const QString& maxPlayer,
                               const QString* currencyType, AckCallback ack)
{
    // Shared by the three lobby searches. The two pointer parameters are optional fields: nullptr
    // leaves the key out, while a pointer to an empty string still sends the key with an empty
    // value. The pointers are read before this method returns, so callers may pass the address of
    // their own parameters.
    JsonObjectWriter w;
    w.Text(u"pokerGameType", pokerGameType);
    if (tableSpeed)
        w.Text(u"tableSpeed", *tableSpeed);
    // Only the game name is lower-cased; the other filters go out exactly as the caller spelled
    // them.
    w.Text(u"gametype", gametype)
        .Text(u"game", game.toLower())
        .Text(u"stacks", stacks)
        .Text(u"maxPlayer", maxPlayer);
    if (currencyType)
        w.Text(u"currencyType", *currencyType);
    w.Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), event, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::SearchLobby(const QString& pokerGameType, const QString& /*tableSpeed*/,
                                    const QString& /*tableName*/, const QString& /*limit*/,
                                    const QString& gametype, const QString& game, const QString& stacks,
                                    const QString& maxPlayer, const QString& currencyType, AckCallback ack)
{
    // Sends currencyType but no tableSpeed. The parameters with commented-out names are accepted
    // and ignored, so changing them at a call site does not alter the search.
    return Search(E::SearchLobby, pokerGameType, nullptr, gametype, game, stacks, maxPlayer,
                  &currencyType, std::move(ack));
}

bool SocketGamemanager::SearchTournamentLobby(const QString& pokerGameType, const QString& tableSpeed,
                                              const QString& /*tableName*/, const QString& /*limit*/,
                                              const QString& gametype, const QString& game,
                                              const QString& stacks, const QString& maxPlayer,
                                              AckCallback ack)
{
    // The one search that passes tableSpeed on; it has no currencyType. The table name and limit
    // are ignored here as well.
    return Search(E::SearchTournamentLobby, pokerGameType, &tableSpeed, gametype, game, stacks,
                  maxPlayer, nullptr, std::move(ack));
}

bool SocketGamemanager::SearchSngLobby(const QString& pokerGameType, const QString& /*tableSpeed*/,
                                       const QString& /*tableName*/, const QString& /*limit*/,
                                       const QString& gametype, const QString& game, const QString& stacks,
                                       const QString& maxPlayer, AckCallback ack)
{
    // Neither optional field is sent, so the payload holds just the filters common to the three
    // searches.
    return Search(E::SearchSngLobby, pokerGameType, nullptr, gametype, game, stacks, maxPlayer, nullptr,
                  std::move(ack));
}

bool SocketGamemanager::PrivateRoomLogin(const QString& roomId, const QString& password, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"roomId", roomId)
        .Text(u"password", password)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::PrivateRoomLogin, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::LocationTableValidation(const QString& roomId, double latitude, double longitude,
                                                AckCallback ack)
{
    // The coordinates come from the caller and not from L(), so the position that is validated is
    // the one the caller has measured, which may differ from what the context holds now.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"roomId", roomId)
        .Number(u"latitude", latitude)
        .Number(u"longitude", longitude)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::LocationTableValidation, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::GameHistoryList(int pageNo, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P());
    // Pages count from 1. For 0 or a negative number the key is left out and the request names no
    // page: 3 sends "pageNo":3, while 0 sends no pageNo at all.
    if (pageNo > 0)
        w.Int(u"pageNo", pageNo);
    w.Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::GameHistoryList, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::GameHistory(const QString& gameId, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"gameId", gameId).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::GameHistory, w, std::move(ack), Net::Skip);
}

// --- Tournaments ---------------------------------------------------------------------------

bool SocketGamemanager::TournamentRequest(const QString& event, const QString& idKey,
                                          const QString& tournamentId, const QString& pokerGameType,
                                          AckCallback ack)
{
    // Common body of the requests generated by QM_TOURNAMENT. The key of the identifier is a
    // parameter because the two tournament kinds name the same value differently.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(idKey, tournamentId)
        .Text(u"pokerGameType", pokerGameType)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), event, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::getTournamentInfo(const QString& tournamentId, const QString& pokerGameType,
                                          AckCallback ack)
{
    // Written out by hand because it also sends the timezone, which TournamentRequest does not.
    // The Sit-n-Go counterpart below uses the common form without it.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"tournamentId", tournamentId)
        .Text(u"pokerGameType", pokerGameType)
        .Text(u"productName", context_.ProductName())
        .Text(u"timezone", context_.Timezone());
    return Send(RequestRoute::Root(), E::TournamentInfo, w, std::move(ack), Net::Skip);
}

// Regular tournaments name the tournament as `tournamentId`; Sit-n-Go requests call it `roomId`.
#define QM_TOURNAMENT(Operation, Event, Key)                                                     \
    bool SocketGamemanager::Operation(const QString& tournamentId, const QString& pokerGameType, \
                                      AckCallback ack)                                           \
    {                                                                                            \
        return TournamentRequest(Event, QStringLiteral(Key), tournamentId, pokerGameType,        \
                                 std::move(ack));                                                \
    }

// Each use pairs an event with the key its tournament kind expects. With the identifier "42",
// getSngTournamentInfo sends "roomId":"42", while getTournamentPlayers sends "tournamentId":"42".
// A wrong key still compiles, so a new entry must be checked against its kind.
QM_TOURNAMENT(getSngTournamentInfo, E::SngTournamentInfo, "roomId")
QM_TOURNAMENT(getTournamentPlayers, E::TournamentPlayers, "tournamentId")
QM_TOURNAMENT(getTournamentTables, E::TournamentTables, "tournamentId")
QM_TOURNAMENT(getTournamentPayout, E::TournamentPayout, "tournamentId")
QM_TOURNAMENT(getTournamentBlinds, E::TournamentBlinds, "tournamentId")
QM_TOURNAMENT(getSngTournamentPlayers, E::SngTournamentPlayers, "roomId")
QM_TOURNAMENT(getSngTournamentTables, E::SngTournamentTables, "roomId")
QM_TOURNAMENT(getSngTournamentPayout, E::SngTournamentPayout, "roomId")
QM_TOURNAMENT(getSngTournamentBlinds, E::SngTournamentBlinds, "roomId")
QM_TOURNAMENT(getRegisterTournament, E::RegisterTournament, "tournamentId")
QM_TOURNAMENT(getUnRegisterTournament, E::UnRegisterTournament, "tournamentId")
QM_TOURNAMENT(getRegisterSngTournament, E::RegisterSngTournament, "roomId")
QM_TOURNAMENT(getUnRegisterSngTournament, E::UnRegisterSngTournament, "roomId")
#undef QM_TOURNAMENT

bool SocketGamemanager::getJoinTournament(const QString& /*ID*/, const QString& tournamentId,
                                          const QString& tournamentType, AckCallback ack)
{
    // The ID argument is ignored; the player comes from P(). This payload uses the key
    // tournamentType where the generated requests use pokerGameType.
    JsonObjectWriter w;
    w.Text(u"playerId", P())
        .Text(u"tournamentId", tournamentId)
        .Text(u"tournamentType", tournamentType)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::JoinTournament, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::getRejectTournament(const QString& tournamentId, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"tournamentId", tournamentId).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::RejectTournament, w, std::move(ack), Net::Skip);
}

// --- The table -----------------------------------------------------------------------------

bool SocketGamemanager::GetBuyinsAndPlayerchips(const QString& roomId, AckCallback ack)
{
    // Goes over the root socket with the room given by the caller, so it does not depend on a
    // table being on screen.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", roomId);
    L(w);
    w.Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::GetBuyinsAndPlayerchips, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::ShowFoldedPlayerCards(const QString& gameId, AckCallback ack)
{
    // Travels on the root socket although it concerns the current table, which is why the room has
    // to be named in the payload through T().
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", T()).Text(u"gameId", gameId).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Root(), E::ShowFoldedPlayerCards, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::GetReconnectGame(AckCallback ack)
{
    // Asks for the table on screen again after a reconnection. It uses the table route and T(), so
    // both the table socket and the context's table must already be in place. Together with
    // SendChat it is one of the two table requests that test the network first.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", T()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::ReconnectGame, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::SubscribeRoom(AckCallback ack)
{
    // Subscribes to the context's table, so the context must hold the new table before this call.
    // The player's location goes along with the request.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", T());
    L(w);
    w.Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::SubscribeRoom, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::UnSubscribeRoom(GameType /*gameType*/, AckCallback ack)
{
    // Room and socket are both those of the current table. Call this before the context's table or
    // the table socket is changed or cleared, or the request will name the wrong room. The game
    // type has no influence.
    JsonObjectWriter w;
    w.Text(u"roomId", T()).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::UnsubscribeRoom, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::JoinRoom(const QString& roomId, double buyinAmount, int seatIndex, AckCallback ack)
{
    // The room comes from the caller but the request still travels on the table socket, so that
    // socket must already belong to this room's namespace. The buy-in is written with Amount,
    // whereas PlayerAddChips uses Number.
    JsonObjectWriter w;
    w.Text(u"roomId", roomId).Text(u"playerId", P()).Amount(u"chips", buyinAmount).Int(u"seatIndex", seatIndex);
    L(w);
    w.Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::JoinRoom, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::JoinRoom(const QString& roomId, double buyinAmount, int seatIndex,
                                 bool /*autoBuyin*/, AckCallback ack)
{
    // The auto buy-in choice is not transmitted; this overload sends exactly what the shorter one
    // does.
    return JoinRoom(roomId, buyinAmount, seatIndex, std::move(ack));
}

bool SocketGamemanager::LeaveRoom(GameType /*gameType*/, AckCallback ack)
{
    // Same payload as UnSubscribeRoom under a different event, with the same need for the current
    // table to be still set.
    JsonObjectWriter w;
    w.Text(u"roomId", T()).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::LeaveRoom, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::SendPlayerAction(const QString& /*playerId*/, double betAmount,
                                         PokerPlayerAction playerAction, bool hasRaised, AckCallback ack)
{
    // The acting player is always the logged-in one, whatever the caller passes.
    JsonObjectWriter w;
    // The action is sent as the enumerator's integer value, so the numbering of PokerPlayerAction
    // is part of the protocol: reordering its members would turn one action into another on the
    // server.
    w.Text(u"playerId", P())
        .Amount(u"betAmount", betAmount)
        .Int(u"action", static_cast<int>(playerAction))
        .Text(u"roomId", T())
        .Bool(u"hasRaised", hasRaised)
        .Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::PlayerAction, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::ExtraTimer(const QString& roomId, AckCallback ack)
{
    // The caller names the room, yet the route is the table socket whatever that room is. The same
    // holds for DefaultActionSelection and the toggles below, so roomId should be the room that
    // socket serves.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", roomId).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::ExtraTimer, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::DefaultActionSelection(const QString& roomId, const QString& option, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", roomId).Text(u"option", option).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::DefaultActionSelection, w, std::move(ack), Net::Skip);
}

// Defines the table's on/off requests. Key must be a plain string literal: u"" Key relies on
// adjacent literals being joined, so u"" "actionValue" becomes u"actionValue". A variable would
// not compile there.
#define QM_TABLE_TOGGLE(Operation, Event, Key)                                                                              \
    bool SocketGamemanager::Operation(const QString& roomId, bool value, AckCallback ack)                                   \
    {                                                                                                                       \
        JsonObjectWriter w;                                                                                                 \
        w.Text(u"playerId", P()).Text(u"roomId", roomId).Bool(u"" Key, value).Text(u"productName", context_.ProductName()); \
        return Send(RequestRoute::Table(), Event, w, std::move(ack), Net::Skip);                                            \
    }

// The first two share a key and are told apart by their event; the third uses a key of its own.
QM_TABLE_TOGGLE(SitOutNextHand, E::SitOutNextHand, "actionValue")
QM_TABLE_TOGGLE(SitOutNextBigBlind, E::SitOutNextBigBlind, "actionValue")
QM_TABLE_TOGGLE(WaitForBigBlindEvent, E::WaitForBigBlindEvent, "checkboxValue")
#undef QM_TABLE_TOGGLE

bool SocketGamemanager::SendPlayerOnline(AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", T()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::PlayerOnline, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::ShowMyCards(const QString& gameId, AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"roomId", T()).Text(u"gameId", gameId).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::ShowMyCards, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::SendChat(const QString& message, AckCallback ack)
{
    // Tests the network, unlike most table requests, so an unsent message returns false and the
    // player sees why.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", T()).Text(u"message", message).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::Chat, w, std::move(ack), Net::Check);
}

bool SocketGamemanager::GetPlayerReBuyInChips(AckCallback ack)
{
    JsonObjectWriter w;
    w.Text(u"roomId", T()).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::GetPlayerReBuyInChips, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::PlayerAddChips(double chips, AckCallback ack)
{
    // The number of chips is passed on unchanged; the room is the current table, not a caller's
    // choice.
    JsonObjectWriter w;
    w.Text(u"roomId", T()).Number(u"chips", chips).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::PlayerAddChips, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::GetReBuyInChips(const QString& roomId, const QString& tournamentId, AckCallback ack)
{
    // Room and tournament are both given by the caller, in contrast to GetPlayerReBuyInChips,
    // which takes the room from T() and names no tournament.
    JsonObjectWriter w;
    w.Text(u"roomId", roomId).Text(u"tournamentId", tournamentId).Text(u"playerId", P()).Text(u"productName", context_.ProductName());
    return Send(RequestRoute::Table(), E::GetReBuyInChips, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::PlayerReBuyIn(const QString& roomId, const QString& tournamentId, AckCallback ack)
{
    // This payload carries no productName, unlike that of GetReBuyInChips.
    JsonObjectWriter w;
    w.Text(u"roomId", roomId).Text(u"tournamentId", tournamentId).Text(u"playerId", P());
    return Send(RequestRoute::Table(), E::PlayerReBuyIn, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::VideoCallJoined(const QString& uid, AckCallback ack)
{
    // The video call requests spell the key "playerid" in lower case, and JSON keys are
    // case-sensitive, so it is not interchangeable with the "playerId" used elsewhere.
    JsonObjectWriter w;
    w.Text(u"playerid", P()).Text(u"uid", uid).Text(u"roomId", T());
    return Send(RequestRoute::Table(), E::VideoCallJoined, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::ChangeVideoCallStatus(VideoCallStatusEnum changedStatusEnum, AckCallback ack)
{
    // The status goes out as the enumerator's integer, so the values of VideoCallStatusEnum must
    // stay in step with the server. The table's namespace is included as data in addition to being
    // served by the table route.
    JsonObjectWriter w;
    w.Text(u"playerid", P())
        .Int(u"videoCallStatus", static_cast<int>(changedStatusEnum))
        .Text(u"roomId", T())
        .Text(u"callingNamespace", context_.TableNamespace());
    return Send(RequestRoute::Table(), E::ChangeVideoCallStatus, w, std::move(ack), Net::Skip);
}

bool SocketGamemanager::SubscribeMiniTable(const QString& nsp, const QString& roomId, AckCallback ack)
{
    // Uses the same event as SubscribeRoom, but on the namespace the caller names and for the
    // caller's room. It reads neither T() nor the table route, so a mini table can be followed
    // without touching the table on screen. Location and product name are not sent.
    JsonObjectWriter w;
    w.Text(u"playerId", P()).Text(u"roomId", roomId);
    return Send(RequestRoute::Of(nsp), E::SubscribeRoom, w, std::move(ack), Net::Skip);
}
