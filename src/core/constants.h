#pragma once
// Names and texts that the client and the game server share, and the fixed texts and numbers
// that more than one screen uses. Every other module refers to these names instead of
// repeating the literals.
//
// Texts are `inline const QString` built from QStringLiteral: the string data lives in the
// binary, so initialising, copying and passing them as `const QString&` never allocates.
// Do not read them from the initialiser of another static object (initialisation order
// between translation units is not fixed); everything else may use them freely.
#include <QString>

namespace Constants {

// Table-screen numbers, and the tournament whose details are open. (The identifiers of the
// table in front, its id, table number and hand, are the table screen's own: TableState.)
//
// TournamentId is a plain variable read and written on the main thread only (the whole app
// runs on one thread), so it carries no locking.
namespace Poker {
// Tournament whose details are open.
inline QString TournamentId;

// Opacity of a seat whose player sits out.
inline constexpr double FoldCanvasAlpha = 0.4;
// Seconds a seat's last-action label stays visible.
inline constexpr double PlayeractionDisplayTime = 1.5;
// Seconds between two refreshes of the cash-lobby list.
inline constexpr double RefreshTableInterval = 15.0;
} // namespace Poker

// Event names. The constant name and the wire text differ in places; the text is what travels.
namespace PokerEvents {
// Requests, client to server (each emitted with an acknowledgement).
inline const QString Login = QStringLiteral("LoginPlayer");
inline const QString Register = QStringLiteral("RegisterPlayer");
inline const QString playerForgotPassword = QStringLiteral("playerForgotPassword");
inline const QString ReconnectPlayer = QStringLiteral("ReconnectPlayer");
inline const QString ReconnectGame = QStringLiteral("ReconnectGame");
inline const QString GetCheckRunningGame = QStringLiteral("CheckRunningGame");
inline const QString GetRunningGameList = QStringLiteral("GetRunningGameList");
inline const QString GetStacks = QStringLiteral("GetStacks");
inline const QString SearchLobby = QStringLiteral("SearchLobby");
inline const QString SearchTournamentLobby = QStringLiteral("SearchTournamentLobby");
inline const QString SearchSngLobby = QStringLiteral("SearchSngLobby");
inline const QString TournamentInfo = QStringLiteral("TournamentInfo");
inline const QString SngTournamentInfo = QStringLiteral("SngTournamentInfo");
inline const QString TournamentPlayers = QStringLiteral("TournamentPlayers");
inline const QString TournamentTables = QStringLiteral("TournamentTables");
inline const QString TournamentPayout = QStringLiteral("TournamentPayout");
inline const QString TournamentBlinds = QStringLiteral("TournamentBlinds");
inline const QString SngTournamentPlayers = QStringLiteral("SngTournamentPlayers");
inline const QString SngTournamentTables = QStringLiteral("SngTournamentTables");
inline const QString SngTournamentPayout = QStringLiteral("SngTournamentPayout");
inline const QString SngTournamentBlinds = QStringLiteral("SngTournamentBlinds");
inline const QString RegisterTournament = QStringLiteral("RegisterTournament");
inline const QString RegisterInTournament = QStringLiteral("RegisterTournament");
inline const QString UnRegisterTournament = QStringLiteral("UnRegisterTournament");
inline const QString RegisterSngTournament = QStringLiteral("RegisterSngTournament");
inline const QString UnRegisterSngTournament = QStringLiteral("UnRegisterSngTournament");
inline const QString JoinTournament = QStringLiteral("JoinTournament");
inline const QString JoinSngTournament = QStringLiteral("JoinTournament");
inline const QString RejectTournament = QStringLiteral("RejectTournament");
inline const QString Playerprofile = QStringLiteral("Playerprofile");
inline const QString Leaderboard = QStringLiteral("Leaderboard");
inline const QString purchaseHistory = QStringLiteral("purchaseHistory");
inline const QString playerChangePassword = QStringLiteral("playerChangePassword");
inline const QString TransferChips = QStringLiteral("TransferChips");
inline const QString ChangeUsername = QStringLiteral("ChangeUsername");
inline const QString newsBlog = QStringLiteral("newsBlog");
inline const QString playerProfilePic = QStringLiteral("playerProfilePic");
inline const QString GameHistoryList = QStringLiteral("playerGameHistory");
inline const QString GameHistory = QStringLiteral("GameHistory");
inline const QString PrivateRoomLogin = QStringLiteral("PrivateRoomLogin");
inline const QString SubscribeRoom = QStringLiteral("SubscribeRoom");
inline const QString UnsubscribeRoom = QStringLiteral("UnSubscribeRoom");
inline const QString JoinRoom = QStringLiteral("JoinRoom");
inline const QString GetBuyinsAndPlayerchips = QStringLiteral("GetBuyinsAndPlayerchips");
inline const QString LeaveRoom = QStringLiteral("LeaveRoom");
inline const QString GetPlayerReBuyInChips = QStringLiteral("GetPlayerReBuyInChips");
inline const QString PlayerAddChips = QStringLiteral("PlayerAddChips");
inline const QString GetReBuyInChips = QStringLiteral("GetReBuyInChips");
inline const QString PlayerReBuyIn = QStringLiteral("PlayerReBuyIn");
// Also the name of the pushed event that reports every seat's action.
inline const QString PlayerAction = QStringLiteral("PlayerAction");
inline const QString ExtraTimer = QStringLiteral("ExtraTimer");
inline const QString DefaultActionSelection = QStringLiteral("DefaultActionSelection");
inline const QString SitOutNextHand = QStringLiteral("SitOutNextHand");
inline const QString SitOutNextBigBlind = QStringLiteral("SitOutNextBigBlind");
inline const QString ShowMyCards = QStringLiteral("ShowMyCards");
inline const QString ShowFoldedPlayerCards = QStringLiteral("ShowFoldedPlayerCards");
inline const QString PlayerOnline = QStringLiteral("PlayerOnline");
inline const QString WaitForBigBlindEvent = QStringLiteral("WaitForBigBlindEvent");
// Also the name of the pushed chat message.
inline const QString Chat = QStringLiteral("Chat");
inline const QString SendIPAddress = QStringLiteral("SendIPAddress");
inline const QString LocationTableValidation = QStringLiteral("LocationTableValidation");
inline const QString VideoCallJoined = QStringLiteral("VideoCallJoined");
inline const QString ChangeVideoCallStatus = QStringLiteral("ChangeVideoCallStatus");
inline const QString AvailableInAppPurchase = QStringLiteral("AvailableInAppPurchase");
inline const QString VerifyInApp = QStringLiteral("VerifyInApp");
inline const QString VerifyIdentifierToken = QStringLiteral("VerifyIdentifierToken");

// Pushed events, server to client, on the table namespace (PlayerAction and Chat above too).
inline const QString OnSubscribeRoom = QStringLiteral("OnSubscribeRoom");
inline const QString PlayerInfoList = QStringLiteral("playerInfoList");
inline const QString PlayerLeft = QStringLiteral("PlayerLeft");
inline const QString RoundStarted = QStringLiteral("NewRoundStarted");
inline const QString GameStarted = QStringLiteral("GameStarted");
inline const QString PlayerCards = QStringLiteral("PlayerCards");
inline const QString TableCards = QStringLiteral("TableCards");
inline const QString RoundComplete = QStringLiteral("RoundComplete");
inline const QString GameFinished = QStringLiteral("GameFinished");
inline const QString ResetGame = QStringLiteral("ResetGame");
inline const QString ResetGamecall = QStringLiteral("ResetGame");
inline const QString OnTurnTimer = QStringLiteral("OnTurnTimer");
inline const QString RevertPoint = QStringLiteral("RevertPoint");
inline const QString RevertPointFolded = QStringLiteral("RevertPointFolded");
inline const QString OnGameStartWait = QStringLiteral("OnGameStartWait");
inline const QString OnSngTournamentFinished = QStringLiteral("SngTournamentFinished");
inline const QString OnSwitchRoom = QStringLiteral("OnSwitchRoom");
inline const QString RegularTournamentFinished = QStringLiteral("RegularTournamentFinished");
inline const QString OnBreak = QStringLiteral("OnBreak");
inline const QString OnTournamentTableBreakMessage =
    QStringLiteral("OnTournamentTableBreakMessage");
inline const QString OnBlindLevelsRaised = QStringLiteral("OnBlindLevelsRaised");
inline const QString OnBlindLevels = QStringLiteral("OnBlindLevels");
inline const QString IAmBack = QStringLiteral("onIdealPlayer");
inline const QString OnGameBoot = QStringLiteral("OnGameBoot");
inline const QString OnPlayerCards = QStringLiteral("OnPlayerCards");
inline const QString OnPlayersCardsDistribution = QStringLiteral("OnPlayersCardsDistribution");
inline const QString GameFinishedPlayersCards = QStringLiteral("GameFinishedPlayersCards");
inline const QString OnSubscibePlayersCards = QStringLiteral("OnSubscibePlayersCards");
inline const QString OnOpenBuyInPanel = QStringLiteral("OnOpenBuyInPanel");
inline const QString DisplayShowCardButton = QStringLiteral("DisplayShowCardButton");
inline const QString ShowCardResult = QStringLiteral("ShowCardResult");
inline const QString GamePopupNotification = QStringLiteral("GamePopupNotification");
inline const QString OnReBuyIn = QStringLiteral("OnReBuyIn");
inline const QString OnCloseReBuyIn = QStringLiteral("OnCloseReBuyIn");
inline const QString PlayerJoinedInVideoCall = QStringLiteral("PlayerJoinedInVideoCall");
inline const QString PlayerLeavedReoomFromVideoCall =
    QStringLiteral("PlayerLeavedReoomFromVideoCall");
inline const QString AnyPlayerChangedVideoCallStatus =
    QStringLiteral("AnyPlayerChangedVideoCallStatus");

// Pushed on the root namespace: the tournament start invitations.
inline const QString SOCKET_EVENT_OnTournamentStart = QStringLiteral("OnTournamentStart");
inline const QString SOCKET_EVENT_OnSngTournamentStart = QStringLiteral("OnSngTournamentStart");
} // namespace PokerEvents

// Words of the response envelope, and the server address.
namespace PokerAPI {
// The only `status` value any caller tests.
inline const QString KeyStatusSuccess = QStringLiteral("success");
// The key of a message in a pushed object.
inline const QString KeyMessage = QStringLiteral("message");
// Server base URL (scheme, host, optional port, no trailing slash). Empty until the
// connection layer sets it from the configured server choice at start-up; it stays empty
// for a custom address, which the connection reads from its own preference instead.
inline QString BaseUrl;
} // namespace PokerAPI

// Button titles of the shell's dialogs.
namespace MessageTitle {
inline const QString DefaultAffirmativeButtonTitle = QStringLiteral("Yes");
inline const QString DefaultNegativeButtonTitle = QStringLiteral("No");
inline const QString DefaultOkButtonTitle = QStringLiteral("OK");
} // namespace MessageTitle

// Fixed message texts.
namespace Messages {
inline const QString NoInternetConnection = QStringLiteral("Internet connection not available.");
inline const QString DisconnectedServer =
    QStringLiteral("Internet Connection is Low Or Server TimerOut");
inline const QString SomethingWentWrong = QStringLiteral("Something went wrong.");
inline const QString RegistredTournamentmessage = QStringLiteral("Running Game! Click here.");

namespace Login {
// Minimum password length in characters.
inline constexpr int PasswordLength = 6;
inline const QString UsernameEmpty = QStringLiteral("Username is empty.");
inline const QString PasswordEmpty = QStringLiteral("Password is empty.");
inline const QString MinPasswordLength =
    QStringLiteral("Password must be at least 6 characters.");
} // namespace Login

namespace Register {
inline const QString UsernameEmpty = QStringLiteral("Username is empty.");
inline const QString PasswordEmpty = QStringLiteral("Password is empty.");
inline const QString MinPasswordLength =
    QStringLiteral("Password must be at least 6 characters.");
inline const QString FirstNameEmpty = QStringLiteral("Name is empty.");
inline const QString EmailInvalid = QStringLiteral("Email is invalid.");
inline const QString NewPasswordEmpty = QStringLiteral("New password is empty.");
inline const QString ConfirmPasswordEmpty = QStringLiteral("Confirm password is empty.");
inline const QString PasswordNotMatched = QStringLiteral("Password not matched.");
} // namespace Register

namespace TransferChips {
inline const QString ChipsAmountEmpty = QStringLiteral("Chips amount is empty.");
} // namespace TransferChips

namespace Game {
inline const QString NotEnoughChipsToPlayThisTable =
    QStringLiteral("You do not have enough chips to play in this table.");
} // namespace Game
} // namespace Messages

} // namespace Constants
