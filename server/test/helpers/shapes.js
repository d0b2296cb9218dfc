'use strict';
// The keys and JSON types of every record the server pushes or answers with, as the app
// decodes them. "int" is a number without fraction; "card" a card code or "BC".
const assert = require('node:assert/strict');

const S = 'string', N = 'number', B = 'boolean', I = 'int', O = 'object';
const list = (item) => ({ list: item });
const CARD = 'card';

const SIDE_POT = { sidePot: list({ sidePotPlayerID: S, sidePotAmount: N, sidePotPlayerSeatIndex: I }), mainPot: N };
const PLAYER_CARDS = { roomId: S, playerId: S, cards: list(CARD), cardActiveTime: N, flipAnimation: B };
const WNR = { roomId: S, playerId: S, playerName: S, amount: N, winningType: S, chips: N, sidePotPlayerIndex: I, sidePotPlayerId: S, winnerSeatIndex: I, bestCards: list(CARD) };
const PA = { roomId: S, playerId: S, betAmount: N, totalBetAmount: N, action: I, hasRaised: B, gameRound: S };
const CHIPS = { id: S, chips: N, winstreak: I };
const ROOM = {
  tournamentId: S, roomId: S, roomName: S, status: S, stake: S, currencyType: S, type: S, playerCount: I, maxPlayers: I, pot: N,
  minBuyIn: N, maxBuyIn: N, gameLimit: S, isLimitGame: B, smallBlind: N, bigBlind: N, isTournament: B, isPasswordProtected: B,
  isGPSRestriction: B, isIPAddressRestriction: B, namespaceString: S, pokerGameType: S, pokerGameFormat: S, tableNumber: S, name: S,
};

const FINISHED = { tournamentId: S, roomId: S, playerId: S, username: S, avatar: I, winningChips: N };
const START = { tournamentId: S, roomId: S, type: S, message: S, timer: I, maxTimer: I };

const SHAPES = {
  OnSubscribeRoom: {
    gameHistory: { history: list(PA), currentRound: S, cards: list(CARD), potAmount: N, PlayerSidePot: SIDE_POT, totalTablePotAmount: N },
    turnTime: I, roomId: S, gameId: S, tableNumber: S, isTournament: B, nextTurnPlayerId: S, limitType: S, oldPlayerBuyIn: N,
    minBuyIn: N, maxBuyIn: N, smallBlindChips: N, bigBlindChips: N, previousGameNumber: S, previousGameId: S,
    blindLevelsData: { roomId: S, current: { smallBlind: N, bigBlind: N }, next: { smallBlind: N, bigBlind: N }, remain: N },
    defaultButtons: { sitOutNextHand: B, sitOutNextBigBlind: B, isFold: B, isCheck: B, isCall: B }, roomIdChanged: B, tournamentTableWaitMessage: S,
  },
  playerInfoList: {
    playerInfo: list({
      id: S, username: S, chips: N, betAmount: N, folded: B, allIn: B, talked: B, idealPlayer: B, seatIndex: I, cards: list(CARD), status: S,
      avatar: I, fb_avatar: S, token: S, videoId: S, player: O, waitForBigBlindData: { waitForBigBlindCheckbox: B, waitForBigBlindCheckboxValue: B },
      uid: S, videoCallStatus: I, profilePicUrl: S,
    }),
    dealerPlayerId: S, smallBlindPlayerId: S, bigBlindPlayerId: S, roomId: S, PlayerSidePot: SIDE_POT,
  },
  GameStarted: { roomId: S, gameId: S, gameNumber: S, previousGameId: S, previousGameNumber: S },
  OnGameBoot: {
    smallBlindPlayerId: S, smallBlindChips: N, smallBlindPlayerChips: N, bigBlindPlayerId: S, bigBlindChips: N, bigBlindPlayerChips: N,
    dealerPlayerId: S, roomId: S, totalTablePotAmount: N, bigBlindPlayerList: list({ playerId: S, chips: N, playerChips: N }),
  },
  OnPlayersCardsDistribution: { roomId: S, playersCards: list(PLAYER_CARDS) },
  OnSubscibePlayersCards: { roomId: S, playersCards: list(PLAYER_CARDS) },
  GameFinishedPlayersCards: { roomId: S, playersCards: list(PLAYER_CARDS) },
  OnPlayerCards: PLAYER_CARDS,
  ShowCardResult: PLAYER_CARDS,
  PlayerCards: {
    roomId: S, players: list({ playerId: S, cards: list(CARD), chips: N }), smallBlindPlayerId: S, bigBlindPlayerId: S, dealerPlayerId: S,
    smallBlindChips: N, bigBlindChips: N, gameId: S,
  },
  OnTurnTimer: {
    playerId: S, timer: N, maxTimer: N, roomId: S, isLimitGame: B,
    buttonAction: { allIn: B, check: B, call: B, raise: B, bet: B, minRaise: N, maxRaise: N, callAmount: N, allInAmount: N, betAmount: N },
  },
  PlayerAction: { action: PA, playerBuyIn: N, totalTablePotAmount: N, players: list(CHIPS), roomId: S },
  RoundComplete: { roomId: S, roundStarted: S, cards: list(CARD), potAmount: N, PlayerSidePot: SIDE_POT },
  GameFinished: { winners: list(WNR), players: list(CHIPS), headsUpFinished: I, previousGameId: S, previousGameNumber: S, roomId: S },
  RevertPoint: WNR,
  RevertPointFolded: WNR,
  ResetGame: { roomId: S },
  PlayerLeft: { roomId: S, playerId: S },
  onIdealPlayer: { roomId: S, playerId: S, status: B },
  Chat: { playerId: S, roomId: S, message: S },
  DisplayShowCardButton: { roomId: S, gameId: S, playerIdList: list(S), buttonActiveTime: N },
  OnOpenBuyInPanel: { roomId: S },
  GamePopupNotification: { roomId: S, message: S },
  // Tournaments at the table.
  OnBlindLevels: { roomId: S, current: { smallBlind: N, bigBlind: N }, next: { smallBlind: N, bigBlind: N }, remain: N },
  OnBlindLevelsRaised: { roomId: S, tournamentId: S, type: S, message: S, minBuyIn: N, maxBuyIn: N, smallBlind: N, bigBlind: N },
  OnBreak: { roomId: S, timer: N, name: S },
  OnTournamentTableBreakMessage: { roomId: S, message: S },
  OnSwitchRoom: { roomId: S, newRoomId: S, namespaceString: S, pokerGameType: S, pokerGameFormat: S, tournamentTableWaitMessage: S },
  RegularTournamentFinished: FINISHED,
  SngTournamentFinished: { tournamentId: S, roomId: S, winners: list(FINISHED) },
  OnReBuyIn: { playerId: S, tournamentId: S, roomId: S },
  // Root namespace.
  OnTournamentStart: START,
  OnSngTournamentStart: START,
};

// Answers of the tournament requests (the `result` of each, or the whole answer for the lists).
const ANSWERS = {
  SearchSngLobby: { status: S, result: list({ id: S, roomId: S, type: S, name: S, seat: S, blinds: S, buyIn: S, status: S, pokerGameType: S }), message: S, statusCode: I },
  SearchTournamentLobby: { status: S, result: list({ type: S, tournamentId: S, name: S, buyIn: S, status: S, players: I, dateTime: S, pokerGameType: S }), message: S, statusCode: I },
  info: {
    id: S, players: I, registrationStatus: S, name: S, gameType: S, prizePool: N, stacks: S, buyIn: S, min_players: I, max_players: I,
    status: S, dateTime: S, isRegistered: B, pokerGameType: S,
  },
  players: list({ id: S, rank: I, name: S, avatar: S, cash: N, winning: N, tableId: I }),
  payouts: list({ position: I, amount: N }),
  blinds: list({ index: I, blinds: S, duaration: I }),
  rebuy: { buyIn: I },
};

function check(value, shape, where) {
  if (shape === S || shape === N || shape === B) return assert.equal(typeof value, shape, `${where} should be a ${shape}`);
  if (shape === I) return assert.ok(Number.isInteger(value), `${where} should be an integer, is ${JSON.stringify(value)}`);
  if (shape === CARD) return assert.match(value, /^([2-9TJQKA][SDCH]|BC)$/, `${where} should be a card code`);
  if (shape === O) return assert.ok(value && typeof value === 'object' && !Array.isArray(value), `${where} should be an object`);
  if (shape.list) {
    assert.ok(Array.isArray(value), `${where} should be a list`);
    value.forEach((v, i) => check(v, shape.list, `${where}[${i}]`));
    return undefined;
  }
  assert.ok(value && typeof value === 'object' && !Array.isArray(value), `${where} should be an object`);
  for (const [k, sub] of Object.entries(shape)) {
    assert.ok(k in value, `${where}.${k} is missing`);
    check(value[k], sub, `${where}.${k}`);
  }
  return undefined;
}

function checkShape(event, payload) {
  const shape = SHAPES[event];
  if (shape) check(payload, shape, event);
  return !!shape;
}

module.exports = { SHAPES, ANSWERS, ROOM, WNR, checkShape, check };
