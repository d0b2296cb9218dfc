/*
 * Pairs calls on the game manager with the route, event name and argument text each call has to
 * produce. CatalogueContext supplies the fixed field values which the expected texts repeat, so
 * the two must change together. A test takes the rows from Catalogue, runs each row's send on a
 * manager whose context yields those values, and compares what was sent with the rest of the row.
 * Because the text is compared byte for byte, key order, number formatting and escaping all count.
 * The helper macros for repeated JSON members are undefined at the end, so they do not reach the
 * files that include this one.
 */
#pragma once
// Every request of the catalogue with the exact argument text it must put on the wire, for
// fixed context values. Shared by the in-process test and the scripted-server test.
#include "support/field_context.h"
#include "core/constants.h"
#include "net/socket_game_manager.h"

#include <QString>
#include <functional>
#include <vector>

// One request and the packet expected from it. The three text pointers own nothing: they point at
// string literals or at static byte arrays, so a row stays valid after Catalogue() has returned. A
// new row must not point into a temporary or a local buffer.
struct CatalogueRow {
    const char* name;
    // Calls one manager method with fixed arguments and hands back its bool, which the connection
    // test requires to be true. The callback is passed through to the method, and that test counts
    // its calls to learn when all rows have been answered. The manager is a parameter, so the same
    // rows can run against any instance.
    std::function<bool(SocketGamemanager&, AckCallback)> send;
    // Root stands for "/", Table for the namespace of the current table, and Namespace for one the
    // call names itself, as SubscribeMiniTable does with "/table_2". The connection test expects
    // "/table_2" for whatever is neither Root nor Table, so a Namespace row with another target
    // needs a change there too.
    RequestRoute::Kind route;
    // The event often differs from the method's name: GetProfile sends "Playerprofile". It is not
    // unique either, since SubscribeRoom and SubscribeMiniTable share one event, so rows are
    // matched to packets by position and not by event.
    const char* event;
    // The event name is not part of this text, though on the wire it shares the array with the
    // arguments. The outer brackets are included, and a call without fields still has an argument:
    // the GetnewsBlog row expects [null].
    const char* args; // the JSON array of arguments, byte for byte
};

// Context of the catalogue: player "p-7", device "dev-1", product "Quillmark Poker",
// location 51.5 / -0.125, timezone "Europe/London", table "room-9" on namespace "/table_9".
inline qm::test::FieldContext CatalogueContext(
    std::function<bool()> reachable = [] { return true; },
    std::function<void(const QString&)> show = {})
{
    // The lambdas written here capture nothing, so the returned context holds no reference to this
    // call and may outlive it. The two callables passed in may capture variables of the test,
    // which then have to live as long as the context is used.
    qm::test::FieldContext c;
    c.playerId = [] { return QStringLiteral("p-7"); };
    // There is no token, yet the login row expects "fcmId":"", so the key has to be sent with an
    // empty value and not left out.
    c.fcmRegistrationToken = [] { return QString(); };
    c.deviceId = [] { return QStringLiteral("dev-1"); };
    c.timezone = [] { return QStringLiteral("Europe/London"); };
    // Latitude comes first and longitude second, as QM_L spells them. Both numbers are exact in
    // binary (0.125 is 1/8), so their JSON text is short and free of rounding digits.
    c.location = [] { return std::pair<double, double>{51.5, -0.125}; };
    // The value is used in an argument as well as for routing: ChangeVideoCallStatus sends it as
    // "callingNamespace", slash included.
    c.tableNamespace = [] { return QStringLiteral("/table_9"); };
    // Calls without a room parameter, such as SendChat or GetReconnectGame, have to take the room
    // from here. Several calls with one are given another room, such as "room-3" for
    // PrivateRoomLogin, which proves that their argument is what gets sent.
    c.tableId = [] { return QStringLiteral("room-9"); };
    c.networkReachable = std::move(reachable);
    c.showMessage = std::move(show);
    // A plain value and not a callable, unlike the fields above. It must keep the same spelling as
    // QM_N, or nearly all rows stop matching.
    c.productName = QStringLiteral("Quillmark Poker");
    return c;
}

// Adjacent string literals are joined before the program runs, so "[{" QM_P "," QM_N "}]" becomes
// [{"playerId":"p-7","productName":"Quillmark Poker"}]. None of these macros begins or ends with a
// comma; each row writes its own, which lets a macro stand at any place in the object.
#define QM_N R"("productName":"Quillmark Poker")"
// The place of this member differs from row to row: first in SubscribeRoom, after the room in
// UnSubscribeRoom. The two video call rows cannot use it, because their key is "playerid" in lower
// case.
#define QM_P R"("playerId":"p-7")"
// Has to equal the context's location as JSON writes it. It appears in the rows for
// GetBuyinsAndPlayerchips, SubscribeRoom and JoinRoom, whose calls are given no coordinates.
// LocationTableValidation sends the pair it is handed, 40.75 and -73.5, instead.
#define QM_L R"("latitude":51.5,"longitude":-0.125)"

// Builds a new vector on each call, with the rows in a fixed order. The connection test sends them
// in that order and compares row i with the i-th event recorded, so each send must put exactly one
// event with an ack id on the wire. A call that sent two, or none, would break the count and shift
// the rows after it.
inline std::vector<CatalogueRow> Catalogue()
{
    using K = RequestRoute::Kind;
    using S = SocketGamemanager;
    // The version is taken from the build, so the login and registration texts follow it without
    // being edited. QStringLiteral accepts only a literal, so the macro has to expand to a quoted
    // string.
    const QString v = QStringLiteral(QM_APP_VERSION);
    // Static because the row keeps only the constData() pointer; a local array would be destroyed
    // on return and leave args dangling. It is filled on the first call and reused later, which
    // works because the version is fixed at build time. The username goes in as "MixedCase" and is
    // expected in lower case, while the password must arrive unchanged.
    static const QByteArray login =
        (R"([{"username":"mixedcase","password":"s3cret!","forceLogin":true,"AppId":"","deviceId":"dev-1","fcmId":"","os":"android","appVersion":")"
         + v + R"(",)" QM_N "}]")
            .toUtf8();
    // Static for the same reason as the login text. The two differ in detail: the device is
    // "device_id" here but "deviceId" there, and no fcmId is sent. "AnnLee" is expected as
    // "annlee", while the display name "Ann Lee" keeps its capitals.
    static const QByteArray registration =
        (R"([{"name":"Ann Lee","username":"annlee","password":"pa55word","email":"ann@example.com","device_id":"dev-1","os":"android","appVersion":")"
         + v + R"(",)" QM_N "}]")
            .toUtf8();
    // Some rows pin down special cases. SearchLobby drops "Oak" and "10" and lowers No_Limit to
    // no_limit. GameHistoryList sends pageNo for page 2 but not for page 0. SendPlayerAction
    // ignores "someone-else" and sends the context's player. Bets and buy-ins go out as strings,
    // so 0.1 + 0.2, a double slightly above 0.3, must be written "0.3", while PlayerAddChips sends
    // the number 1500. PlayerReBuyIn carries no product name. In SendChat the \xE2 bytes stand in
    // an ordinary literal because a raw one would keep the backslashes, which is just what the
    // JSON \n needs.
    return {
        {"Login", [](S& s, AckCallback a) { return s.Login("MixedCase", "s3cret!", true, a); }, K::Root, "LoginPlayer", login.constData()},
        {"RegisterPlayer", [](S& s, AckCallback a) { return s.RegisterPlayer("Ann Lee", "AnnLee", "pa55word", "ann@example.com", a); }, K::Root, "RegisterPlayer", registration.constData()},
        {"GetplayerForgotPassword", [](S& s, AckCallback a) { return s.GetplayerForgotPassword("ann@example.com", a); }, K::Root, "playerForgotPassword", R"([{"email":"ann@example.com",)" QM_N "}]"},
        {"GetReconnect", [](S& s, AckCallback a) { return s.GetReconnect(a); }, K::Root, "ReconnectPlayer", "[{" QM_P "," QM_N "}]"},
        {"GetReconnectWithToken", [](S& s, AckCallback a) { return s.GetReconnect("r3sume-t0ken", a); }, K::Root, "ReconnectPlayer",
         "[{" QM_P "," QM_N R"(,"sessionToken":"r3sume-t0ken"}])"},
        {"GetReconnectGame", [](S& s, AckCallback a) { return s.GetReconnectGame(a); }, K::Table, "ReconnectGame", "[{" QM_P R"(,"roomId":"room-9",)" QM_N "}]"},
        {"GetCheckRunningGame", [](S& s, AckCallback a) { return s.GetCheckRunningGame(a); }, K::Root, "CheckRunningGame", "[{" QM_P "," QM_N "}]"},
        {"GetRunningGameList", [](S& s, AckCallback a) { return s.GetRunningGameList(a); }, K::Root, "GetRunningGameList", "[{" QM_P "," QM_N "}]"},
        {"GetStacks", [](S& s, AckCallback a) { return s.GetStacks(a); }, K::Root, "GetStacks", "[{" QM_P "," QM_N "}]"},
        {"SearchLobby", [](S& s, AckCallback a) { return s.SearchLobby("texas", "regular", "Oak", "10", "cash", "No_Limit", "1/2", "6", "coin", a); }, K::Root, "SearchLobby",
         R"([{"pokerGameType":"texas","gametype":"cash","game":"no_limit","stacks":"1/2","maxPlayer":"6","currencyType":"coin",)" QM_P "," QM_N "}]"},
        {"SearchTournamentLobby", [](S& s, AckCallback a) { return s.SearchTournamentLobby("omaha", "turbo", "", "", "tournament", "All", "all", "9", a); }, K::Root, "SearchTournamentLobby",
         R"([{"pokerGameType":"omaha","tableSpeed":"turbo","gametype":"tournament","game":"all","stacks":"all","maxPlayer":"9",)" QM_P "," QM_N "}]"},
        {"SearchSngLobby", [](S& s, AckCallback a) { return s.SearchSngLobby("all", "hyper_turbo", "", "", "sng", "Pot_Limit", "all", "2", a); }, K::Root, "SearchSngLobby",
         R"([{"pokerGameType":"all","gametype":"sng","game":"pot_limit","stacks":"all","maxPlayer":"2",)" QM_P "," QM_N "}]"},
        {"getTournamentInfo", [](S& s, AckCallback a) { return s.getTournamentInfo("t-1", "texas", a); }, K::Root, "TournamentInfo",
         "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N R"(,"timezone":"Europe/London"}])"},
        {"getSngTournamentInfo", [](S& s, AckCallback a) { return s.getSngTournamentInfo("s-1", "texas", a); }, K::Root, "SngTournamentInfo", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getTournamentPlayers", [](S& s, AckCallback a) { return s.getTournamentPlayers("t-1", "texas", a); }, K::Root, "TournamentPlayers", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getTournamentTables", [](S& s, AckCallback a) { return s.getTournamentTables("t-1", "texas", a); }, K::Root, "TournamentTables", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getTournamentPayout", [](S& s, AckCallback a) { return s.getTournamentPayout("t-1", "texas", a); }, K::Root, "TournamentPayout", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getTournamentBlinds", [](S& s, AckCallback a) { return s.getTournamentBlinds("t-1", "texas", a); }, K::Root, "TournamentBlinds", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getSngTournamentPlayers", [](S& s, AckCallback a) { return s.getSngTournamentPlayers("s-1", "omaha", a); }, K::Root, "SngTournamentPlayers", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"omaha",)" QM_N "}]"},
        {"getSngTournamentTables", [](S& s, AckCallback a) { return s.getSngTournamentTables("s-1", "omaha", a); }, K::Root, "SngTournamentTables", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"omaha",)" QM_N "}]"},
        {"getSngTournamentPayout", [](S& s, AckCallback a) { return s.getSngTournamentPayout("s-1", "omaha", a); }, K::Root, "SngTournamentPayout", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"omaha",)" QM_N "}]"},
        {"getSngTournamentBlinds", [](S& s, AckCallback a) { return s.getSngTournamentBlinds("s-1", "omaha", a); }, K::Root, "SngTournamentBlinds", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"omaha",)" QM_N "}]"},
        {"getRegisterTournament", [](S& s, AckCallback a) { return s.getRegisterTournament("t-1", "texas", a); }, K::Root, "RegisterTournament", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getUnRegisterTournament", [](S& s, AckCallback a) { return s.getUnRegisterTournament("t-1", "texas", a); }, K::Root, "UnRegisterTournament", "[{" QM_P R"(,"tournamentId":"t-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getRegisterSngTournament", [](S& s, AckCallback a) { return s.getRegisterSngTournament("s-1", "texas", a); }, K::Root, "RegisterSngTournament", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getUnRegisterSngTournament", [](S& s, AckCallback a) { return s.getUnRegisterSngTournament("s-1", "texas", a); }, K::Root, "UnRegisterSngTournament", "[{" QM_P R"(,"roomId":"s-1","pokerGameType":"texas",)" QM_N "}]"},
        {"getJoinTournament", [](S& s, AckCallback a) { return s.getJoinTournament("ignored", "t-1", "regular", a); }, K::Root, "JoinTournament", "[{" QM_P R"(,"tournamentId":"t-1","tournamentType":"regular",)" QM_N "}]"},
        {"getRejectTournament", [](S& s, AckCallback a) { return s.getRejectTournament("t-1", a); }, K::Root, "RejectTournament", "[{" QM_P R"(,"tournamentId":"t-1",)" QM_N "}]"},
        {"GetProfile", [](S& s, AckCallback a) { return s.GetProfile(a); }, K::Root, "Playerprofile", "[{" QM_P "," QM_N "}]"},
        {"GetLeaderboard", [](S& s, AckCallback a) { return s.GetLeaderboard(a); }, K::Root, "Leaderboard", "[{" QM_P "," QM_N "}]"},
        {"GetPurchaseHistory", [](S& s, AckCallback a) { return s.GetPurchaseHistory(a); }, K::Root, "purchaseHistory", "[{" QM_P "," QM_N "}]"},
        {"GetnewsBlog", [](S& s, AckCallback a) { return s.GetnewsBlog(a); }, K::Root, "newsBlog", "[null]"},
        {"GetplayerChangePassword", [](S& s, AckCallback a) { return s.GetplayerChangePassword("newpass1", "newpass1", "oldpass1", a); }, K::Root, "playerChangePassword",
         "[{" QM_P R"(,"newPassword":"newpass1","verifyNewPassword":"newpass1","oldPassword":"oldpass1",)" QM_N "}]"},
        {"TransferChips", [](S& s, AckCallback a) { return s.TransferChips("friend", 12.5, "pw123456", a); }, K::Root, "TransferChips",
         "[{" QM_P R"(,"password":"pw123456","receiver":"friend","chips":12.5,)" QM_N "}]"},
        {"ChangeUsername", [](S& s, AckCallback a) { return s.ChangeUsername("Neo", a); }, K::Root, "ChangeUsername", "[{" QM_P R"(,"newUsername":"Neo",)" QM_N "}]"},
        {"GetplayerProfilePic", [](S& s, AckCallback a) { return s.GetplayerProfilePic(3, "iVBORw0KGgo=", a); }, K::Root, "playerProfilePic",
         "[{" QM_P R"(,"profilePic":3,)" QM_N R"(,"customProfileBase64Key":"iVBORw0KGgo="}])"},
        {"GameHistoryList page 0", [](S& s, AckCallback a) { return s.GameHistoryList(0, a); }, K::Root, "playerGameHistory", "[{" QM_P "," QM_N "}]"},
        {"GameHistoryList page 2", [](S& s, AckCallback a) { return s.GameHistoryList(2, a); }, K::Root, "playerGameHistory", "[{" QM_P R"(,"pageNo":2,)" QM_N "}]"},
        {"GameHistory", [](S& s, AckCallback a) { return s.GameHistory("g-42", a); }, K::Root, "GameHistory", "[{" QM_P R"(,"gameId":"g-42",)" QM_N "}]"},
        {"PrivateRoomLogin", [](S& s, AckCallback a) { return s.PrivateRoomLogin("room-3", "tablepw", a); }, K::Root, "PrivateRoomLogin", "[{" QM_P R"(,"roomId":"room-3","password":"tablepw",)" QM_N "}]"},
        {"LocationTableValidation", [](S& s, AckCallback a) { return s.LocationTableValidation("room-4", 40.75, -73.5, a); }, K::Root, "LocationTableValidation",
         "[{" QM_P R"(,"roomId":"room-4","latitude":40.75,"longitude":-73.5,)" QM_N "}]"},
        {"SendIPAddress", [](S& s, AckCallback a) { return s.SendIPAddress("login", "127.0.0.1", a); }, K::Root, "SendIPAddress",
         "[{" QM_P R"(,"eventName":"login","ipAddress":"127.0.0.1","os":"android",)" QM_N "}]"},
        {"GetBuyinsAndPlayerchips", [](S& s, AckCallback a) { return s.GetBuyinsAndPlayerchips("room-5", a); }, K::Root, "GetBuyinsAndPlayerchips", "[{" QM_P R"(,"roomId":"room-5",)" QM_L "," QM_N "}]"},
        {"ShowFoldedPlayerCards", [](S& s, AckCallback a) { return s.ShowFoldedPlayerCards("g-42", a); }, K::Root, "ShowFoldedPlayerCards", "[{" QM_P R"(,"roomId":"room-9","gameId":"g-42",)" QM_N "}]"},
        {"SubscribeRoom", [](S& s, AckCallback a) { return s.SubscribeRoom(a); }, K::Table, "SubscribeRoom", "[{" QM_P R"(,"roomId":"room-9",)" QM_L "," QM_N "}]"},
        {"UnSubscribeRoom", [](S& s, AckCallback a) { return s.UnSubscribeRoom(GameType::cash, a); }, K::Table, "UnSubscribeRoom", R"([{"roomId":"room-9",)" QM_P "," QM_N "}]"},
        {"JoinRoom", [](S& s, AckCallback a) { return s.JoinRoom("room-9", 1500, 4, a); }, K::Table, "JoinRoom", R"([{"roomId":"room-9",)" QM_P R"(,"chips":"1500","seatIndex":4,)" QM_L "," QM_N "}]"},
        {"JoinRoom auto", [](S& s, AckCallback a) { return s.JoinRoom("room-9", 12.5, 0, true, a); }, K::Table, "JoinRoom", R"([{"roomId":"room-9",)" QM_P R"(,"chips":"12.5","seatIndex":0,)" QM_L "," QM_N "}]"},
        {"LeaveRoom", [](S& s, AckCallback a) { return s.LeaveRoom(GameType::Touranment, a); }, K::Table, "LeaveRoom", R"([{"roomId":"room-9",)" QM_P "," QM_N "}]"},
        {"SendPlayerAction check", [](S& s, AckCallback a) { return s.SendPlayerAction("someone-else", 0, PokerPlayerAction::Check, false, a); }, K::Table, "PlayerAction",
         "[{" QM_P R"(,"betAmount":"0","action":2,"roomId":"room-9","hasRaised":false,)" QM_N "}]"},
        {"SendPlayerAction raise", [](S& s, AckCallback a) { return s.SendPlayerAction("p-7", 0.1 + 0.2, PokerPlayerAction::Bet, true, a); }, K::Table, "PlayerAction",
         "[{" QM_P R"(,"betAmount":"0.3","action":3,"roomId":"room-9","hasRaised":true,)" QM_N "}]"},
        {"ExtraTimer", [](S& s, AckCallback a) { return s.ExtraTimer("room-9", a); }, K::Table, "ExtraTimer", "[{" QM_P R"(,"roomId":"room-9",)" QM_N "}]"},
        {"DefaultActionSelection", [](S& s, AckCallback a) { return s.DefaultActionSelection("room-9", "checkFold", a); }, K::Table, "DefaultActionSelection", "[{" QM_P R"(,"roomId":"room-9","option":"checkFold",)" QM_N "}]"},
        {"SitOutNextHand", [](S& s, AckCallback a) { return s.SitOutNextHand("room-9", true, a); }, K::Table, "SitOutNextHand", "[{" QM_P R"(,"roomId":"room-9","actionValue":true,)" QM_N "}]"},
        {"SitOutNextBigBlind", [](S& s, AckCallback a) { return s.SitOutNextBigBlind("room-9", false, a); }, K::Table, "SitOutNextBigBlind", "[{" QM_P R"(,"roomId":"room-9","actionValue":false,)" QM_N "}]"},
        {"WaitForBigBlindEvent", [](S& s, AckCallback a) { return s.WaitForBigBlindEvent("room-9", true, a); }, K::Table, "WaitForBigBlindEvent", "[{" QM_P R"(,"roomId":"room-9","checkboxValue":true,)" QM_N "}]"},
        {"SendPlayerOnline", [](S& s, AckCallback a) { return s.SendPlayerOnline(a); }, K::Table, "PlayerOnline", "[{" QM_P R"(,"roomId":"room-9",)" QM_N "}]"},
        {"ShowMyCards", [](S& s, AckCallback a) { return s.ShowMyCards("g-42", a); }, K::Table, "ShowMyCards", R"([{"roomId":"room-9","gameId":"g-42",)" QM_P "," QM_N "}]"},
        {"SendChat", [](S& s, AckCallback a) { return s.SendChat(QString::fromUtf8("gg \"wp\" \xE2\x99\xA0\n"), a); }, K::Table, "Chat",
         "[{" QM_P R"(,"roomId":"room-9","message":"gg \"wp\" )"
         "\xE2\x99\xA0"
         R"(\n",)" QM_N "}]"},
        {"GetPlayerReBuyInChips", [](S& s, AckCallback a) { return s.GetPlayerReBuyInChips(a); }, K::Table, "GetPlayerReBuyInChips", R"([{"roomId":"room-9",)" QM_P "," QM_N "}]"},
        {"PlayerAddChips", [](S& s, AckCallback a) { return s.PlayerAddChips(1500, a); }, K::Table, "PlayerAddChips", R"([{"roomId":"room-9","chips":1500,)" QM_P "," QM_N "}]"},
        {"GetReBuyInChips", [](S& s, AckCallback a) { return s.GetReBuyInChips("room-9", "t-1", a); }, K::Table, "GetReBuyInChips", R"([{"roomId":"room-9","tournamentId":"t-1",)" QM_P "," QM_N "}]"},
        {"PlayerReBuyIn", [](S& s, AckCallback a) { return s.PlayerReBuyIn("room-9", "t-1", a); }, K::Table, "PlayerReBuyIn", R"([{"roomId":"room-9","tournamentId":"t-1",)" QM_P "}]"},
        {"VideoCallJoined", [](S& s, AckCallback a) { return s.VideoCallJoined("1234", a); }, K::Table, "VideoCallJoined", R"([{"playerid":"p-7","uid":"1234","roomId":"room-9"}])"},
        {"ChangeVideoCallStatus", [](S& s, AckCallback a) { return s.ChangeVideoCallStatus(VideoCallStatusEnum::off, a); }, K::Table, "ChangeVideoCallStatus",
         R"([{"playerid":"p-7","videoCallStatus":1,"roomId":"room-9","callingNamespace":"/table_9"}])"},
        {"SubscribeMiniTable", [](S& s, AckCallback a) { return s.SubscribeMiniTable("/table_2", "room-2", a); }, K::Namespace, "SubscribeRoom", "[{" QM_P R"(,"roomId":"room-2"}])"},
    };
}
#undef QM_N
#undef QM_P
#undef QM_L
