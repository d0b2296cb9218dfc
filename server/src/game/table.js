'use strict';
// One cash table: seats, the hand in progress, turn timers, pre-selected actions, sitting
// out, bots' turns, and every record the table pushes to its subscribers.
//
// The table talks to the outside through three objects:
//   out:  room(event, payload | (viewerId) => payload) and player(playerId, event, payload)
//   bank: moves chips between a player's balance and the seat, and stores finished hands
//   directory: player(id) -> { id, username, avatar, profilePicUrl, isBot }
const crypto = require('node:crypto');
const { Hand } = require('../engine/hand');
const { newDeck, shuffle, HIDDEN } = require('../engine/cards');
const { toChips } = require('./money');
const bot = require('./bot');
const { own } = require('../input');

const VIEW_SLOTS = 9; // seat views on the app's table screen; side-pot places are view slots
const UNSTORED_HANDS_KEPT = 8; // hands among bots only kept for the previous-hand button
const ACTION_CODE = { check: 2, raise: 3, call: 4, fold: 6, allin: 8 };
// The request vocabulary, looked up by the client's text and number among own keys only.
const ACTION_CODES = Object.fromEntries(Object.entries(ACTION_CODE).map(([kind, code]) => [code, kind]));
const PRE_ACTIONS = {
  isFold: ['isFold', true], removeIsFold: ['isFold', false], isCheck: ['isCheck', true],
  removeIsCheck: ['isCheck', false], isCall: ['isCall', true], removeIsCall: ['isCall', false],
};
const DEFAULT_TIMING = {
  startDelay: 2500, // between the table clearing and the next hand
  turnSeconds: 15,
  roundPause: 700, // after a betting round closes, before the next turn
  runoutPause: 1200, // between streets dealt with everyone all-in
  resetDelay: 4500, // from the winners to the table clearing
  botThink: [700, 2500],
  timeBankSeconds: 30,
  extraTimeSeconds: 15,
  showButtonSeconds: 5,
  showCardsSeconds: 3,
  idleSeatMinutes: 10, // a seat sitting out, or left without chips, this long is given up
};
const MAX_TIMEOUTS = 2; // consecutive timeouts before a player is sat out

class Table {
  constructor(config, { clock, rng, out, bank, directory, timing = {}, log = () => {} }) {
    this.cfg = config;
    this.roomId = config.roomId;
    this.clock = clock;
    this.rng = rng;
    this.out = out;
    this.bank = bank;
    this.directory = directory;
    this.timing = { ...DEFAULT_TIMING, ...timing };
    this.log = log;
    this.seats = new Array(config.maxPlayers).fill(null);
    this.hand = null;
    this.unstoredHands = []; // the last hands among bots only: [{ gameId, make, record }]
    this.info = null; // { gameId, gameNumber, seatOf: Map(id -> seat), canShow: Set, shown: Set }
    this.turn = null; // { playerId, deadline, maxMs, timer }
    this.startTimer = null;
    this.steps = [];
    this.stepTimer = null;
    this.buttonSeat = -1;
    this.handCount = 0;
    this.lastHandSize = 0;
    this.previousGameId = '';
    this.previousGameNumber = '';
    this.lastFinished = null; // { gameId, cards: Map(id -> cards), canShow: Set, shown: Set }
    this.stopped = false;
    this.paused = false; // no new hand starts while set (tournament breaks and starts)
    this.onHandFinished = null; // (table) => void, for bots and measurements
  }

  // ---- queries -------------------------------------------------------------------------

  seatOf(playerId) { return this.seats.findIndex((s) => s && s.playerId === playerId); }
  seatFor(playerId) { const i = this.seatOf(playerId); return i >= 0 ? this.seats[i] : null; }
  get playerCount() { return this.seats.filter((s) => s && !s.leaving).length; }
  freeSeats() { return this.seats.map((s, i) => (s ? -1 : i)).filter((i) => i >= 0); }
  handPlayer(playerId) { return this.hand ? this.hand.byId.get(playerId) || null : null; }
  inRunningHand(playerId) { return !!(this.hand && !this.hand.finished && this.handPlayer(playerId)); }
  liveStack(seat) { const hp = this.handPlayer(seat.playerId); return hp ? hp.stack : seat.stack; }
  potTotalUnits() { return this.hand && !this.hand.finished ? this.hand.potTotal : 0; }

  // Chips on this table: stacks, chips in the pot and top-ups waiting for the hand's end.
  chipsOnTable() {
    let sum = 0;
    for (const s of this.seats) if (s) sum += (this.handPlayer(s.playerId) && !this.hand.finished ? 0 : s.stack) + s.pendingAdd;
    if (this.hand && !this.hand.finished) for (const p of this.hand.players) sum += p.stack + p.committed;
    return sum;
  }

  viewerSeat(viewerId) { const i = this.seatOf(viewerId); return i >= 0 ? i : 0; }
  viewSlot(seat, viewerId) { return (VIEW_SLOTS + this.viewerSeat(viewerId) - seat) % VIEW_SLOTS; }

  // ---- records -------------------------------------------------------------------------

  // Where each side pot is drawn: at the seat of the all-in player that caps it, otherwise
  // at the first contender not already holding a side pot.
  potAnchors(pots) {
    const used = new Set();
    return pots.map((pot, k) => {
      const next = pots[k + 1];
      const capped = pot.eligible.filter((id) => !next || !next.eligible.includes(id));
      const pick = capped.find((id) => !used.has(id)) || pot.eligible.find((id) => !used.has(id)) || pot.eligible[0];
      used.add(pick);
      return pick;
    });
  }

  sidePotRecord(pots, viewerId) {
    const anchors = this.potAnchors(pots);
    return {
      sidePot: pots.slice(1).map((pot, i) => {
        const id = anchors[i + 1];
        const seat = this.info ? this.info.seatOf.get(id) : this.seatOf(id);
        return { sidePotPlayerID: id, sidePotAmount: toChips(pot.amount), sidePotPlayerSeatIndex: this.viewSlot(seat ?? 0, viewerId) };
      }),
      mainPot: pots.length ? toChips(pots[0].amount) : 0,
    };
  }

  currentPots() { return this.hand && !this.hand.finished ? this.hand.gatheredPots() : []; }

  // A player's cards as a viewer may see them: the owner sees the faces, everyone else backs.
  cardsFor(playerId, viewerId) {
    const hp = this.handPlayer(playerId);
    if (!hp) return [];
    return playerId === viewerId ? hp.hole.slice() : hp.hole.map(() => HIDDEN);
  }

  statusOf(seat) {
    if (seat.sittingOut) return 'Ideal';
    const hp = this.handPlayer(seat.playerId);
    if (!hp || (this.hand && this.hand.finished)) return 'Waiting';
    if (hp.folded) return 'Fold';
    if (hp.allIn) return 'Allin';
    return 'Playing';
  }

  playerInfo(seat, index, viewerId) {
    const who = this.directory.player(seat.playerId) || {};
    const hp = this.handPlayer(seat.playerId);
    const running = hp && !this.hand.finished;
    const fresh = seat.newPlayer && !seat.isBot;
    return {
      id: seat.playerId,
      username: who.username || '',
      chips: toChips(this.liveStack(seat)),
      betAmount: running ? toChips(hp.bet) : 0,
      folded: !!(running && hp.folded),
      allIn: !!(running && hp.allIn),
      talked: !!(running && hp.acted),
      idealPlayer: !!seat.sittingOut,
      seatIndex: index,
      cards: running ? this.cardsFor(seat.playerId, viewerId) : [],
      status: this.statusOf(seat),
      avatar: who.avatar || 0,
      fb_avatar: '',
      token: '',
      videoId: '',
      player: { id: seat.playerId, username: who.username || '' },
      waitForBigBlindData: { waitForBigBlindCheckbox: fresh && this.lastHandSize >= 2, waitForBigBlindCheckboxValue: !!seat.waitForBB },
      uid: '',
      videoCallStatus: 1,
      profilePicUrl: who.profilePicUrl || '',
    };
  }

  playerInfoList(viewerId) {
    const running = this.hand && !this.hand.finished;
    const idOf = (seat) => (seat !== null && seat !== undefined && this.seats[seat] ? this.seats[seat].playerId : '');
    return {
      playerInfo: this.seats.map((s, i) => (s && !s.leaving ? this.playerInfo(s, i, viewerId) : null)).filter(Boolean),
      dealerPlayerId: this.buttonSeat >= 0 ? idOf(this.buttonSeat) : '',
      smallBlindPlayerId: running ? idOf(this.hand.sbSeat) : '',
      bigBlindPlayerId: running ? idOf(this.hand.bbSeat) : '',
      roomId: this.roomId,
      PlayerSidePot: this.sidePotRecord(this.currentPots(), viewerId),
    };
  }

  actionRecord(entry) {
    return {
      roomId: this.roomId, playerId: entry.id, betAmount: toChips(entry.amount), totalBetAmount: toChips(entry.totalBet),
      action: { sb: 0, bb: 1, check: 2, raise: 3, call: 4, fold: 6, allin: 8, timeout: 7 }[entry.kind] ?? 7,
      hasRaised: !!entry.hasRaised, gameRound: entry.round,
    };
  }

  defaultButtons(playerId) {
    const s = this.seatFor(playerId);
    const pre = (s && s.preAction) || {};
    return { sitOutNextHand: !!(s && s.sitOutNextHand), sitOutNextBigBlind: !!(s && s.sitOutNextBigBlind), isFold: !!pre.isFold, isCheck: !!pre.isCheck, isCall: !!pre.isCall };
  }

  snapshot(viewerId) {
    const running = this.hand && !this.hand.finished;
    const blinds = { smallBlind: toChips(this.cfg.smallBlind), bigBlind: toChips(this.cfg.bigBlind) };
    return {
      gameHistory: {
        history: running ? this.hand.log.filter((e) => e.kind !== 'return' && e.kind !== 'ante').map((e) => this.actionRecord(e)) : [],
        currentRound: running ? this.hand.round : '',
        cards: this.hand ? this.hand.board.slice() : [],
        potAmount: toChips(this.potTotalUnits()),
        PlayerSidePot: this.sidePotRecord(this.currentPots(), viewerId),
        totalTablePotAmount: toChips(this.potTotalUnits()),
      },
      turnTime: Math.round(this.timing.turnSeconds),
      roomId: this.roomId,
      gameId: this.info ? this.info.gameId : '',
      tableNumber: this.cfg.tableNumber,
      isTournament: false,
      nextTurnPlayerId: this.turn ? this.turn.playerId : '',
      limitType: this.cfg.limit,
      oldPlayerBuyIn: 0,
      minBuyIn: toChips(this.cfg.minBuyIn),
      maxBuyIn: toChips(this.cfg.maxBuyIn),
      smallBlindChips: blinds.smallBlind,
      bigBlindChips: blinds.bigBlind,
      previousGameNumber: this.previousGameNumber,
      previousGameId: this.previousGameId,
      blindLevelsData: { roomId: this.roomId, current: blinds, next: blinds, remain: 0 },
      defaultButtons: this.defaultButtons(viewerId),
      roomIdChanged: false,
      tournamentTableWaitMessage: '',
    };
  }

  // The pushes that rebuild the table for one subscriber, in order.
  subscriptionPushes(viewerId) {
    const pushes = [['OnSubscribeRoom', this.snapshot(viewerId)], ['playerInfoList', this.playerInfoList(viewerId)]];
    if (this.hand && !this.hand.finished) {
      const holders = this.hand.orderAfter(this.hand.buttonSeat).filter((p) => !p.folded);
      pushes.push(['OnSubscibePlayersCards', { roomId: this.roomId, playersCards: holders.map((p) => this.cardsRecord(p.id, p.hole.map(() => HIDDEN))) }]);
      const own = this.handPlayer(viewerId);
      if (own && !own.folded) pushes.push(['OnPlayerCards', this.cardsRecord(viewerId, own.hole.slice(), false)]);
      if (this.turn) pushes.push(['OnTurnTimer', this.turnRecord()]);
    }
    return pushes;
  }

  cardsRecord(playerId, cards, flip = true, activeTime = 0) {
    return { roomId: this.roomId, playerId, cards, cardActiveTime: activeTime, flipAnimation: flip };
  }

  buttonAction(playerId) {
    const l = this.hand.legalActions(playerId);
    if (!l) return { allIn: false, check: false, call: false, raise: false, bet: false, minRaise: 0, maxRaise: 0, callAmount: 0, allInAmount: 0, betAmount: 0 };
    return {
      allIn: l.allIn, check: l.check, call: l.call, raise: l.raise, bet: l.bet,
      minRaise: toChips(l.minAdd), maxRaise: toChips(l.maxAdd), callAmount: toChips(l.callAmount),
      allInAmount: toChips(l.allInAmount), betAmount: l.bet ? toChips(l.minAdd) : 0,
    };
  }

  turnRecord() {
    const left = Math.max(0, this.turn.deadline - this.clock.now()) / 1000;
    return {
      playerId: this.turn.playerId, timer: Math.round(left * 10) / 10, maxTimer: this.turn.maxMs / 1000,
      roomId: this.roomId, buttonAction: this.buttonAction(this.turn.playerId), isLimitGame: this.cfg.limit === 'limit',
    };
  }

  broadcastPlayerList() { this.out.room('playerInfoList', (viewer) => this.playerInfoList(viewer)); }

  // ---- seating -------------------------------------------------------------------------

  // Seats a player who brings `units` chips from the balance. Returns { ok, message }.
  join(playerId, seatIndex, units) {
    if (this.stopped) return { ok: false, message: 'The table is closing.' };
    if (this.seatOf(playerId) >= 0) return { ok: false, message: 'You are already seated at this table.' };
    // A player who left during this hand still has chips in its pot.
    if (this.inRunningHand(playerId)) return { ok: false, message: 'You can sit down again when this hand ends.' };
    if (!Number.isInteger(seatIndex) || seatIndex < 0 || seatIndex >= this.cfg.maxPlayers) return { ok: false, message: 'There is no such seat.' };
    if (this.seats[seatIndex]) return { ok: false, message: 'This seat is taken.' };
    if (units === null || units < this.cfg.minBuyIn || units > this.cfg.maxBuyIn) {
      return { ok: false, message: `The buy-in must be between ${toChips(this.cfg.minBuyIn)} and ${toChips(this.cfg.maxBuyIn)}.` };
    }
    if (!this.bank.moveToTable(playerId, this.roomId, units)) return { ok: false, message: 'You do not have enough chips to play in this table.' };
    this.seats[seatIndex] = this.newSeat(playerId, units);
    this.broadcastPlayerList();
    this.scheduleStart();
    return { ok: true, message: '' };
  }

  // Takes the player off the table; the stack goes back to the balance. A player still in
  // the hand folds first; an all-in player's seat is settled when the hand ends.
  leave(playerId) {
    const i = this.seatOf(playerId);
    if (i < 0) return { ok: false, message: 'You are not seated at this table.' };
    const seat = this.seats[i];
    if (seat.leaving) return { ok: true, message: '' };
    const hp = this.handPlayer(playerId);
    if (hp && !this.hand.finished && !hp.folded) {
      if (hp.allIn) {
        seat.leaving = true;
        this.out.room('PlayerLeft', { roomId: this.roomId, playerId });
        this.broadcastPlayerList();
        return { ok: true, message: '' };
      }
      this.perform(playerId, 'fold', 0, { outOfTurn: true, source: 'leave' });
    }
    const hp2 = this.handPlayer(playerId);
    if (hp2 && !this.hand.finished) {
      const stack = this.hand.withdraw(playerId);
      this.seats[i] = null;
      this.clearIdleExpiry(seat);
      this.bank.leaveDuringHand(playerId, this.roomId, stack + seat.pendingAdd, hp2.committed);
    } else {
      if (hp2) hp2.stack = 0; // the finished hand already gave the seat its stack
      this.removeSeat(i);
    }
    this.out.room('PlayerLeft', { roomId: this.roomId, playerId });
    this.broadcastPlayerList();
    return { ok: true, message: '' };
  }

  newSeat(playerId, units) {
    const who = this.directory.player(playerId) || {};
    return {
      playerId, isBot: !!who.isBot, stack: units, sittingOut: false, newPlayer: true, waitForBB: false,
      sitOutNextHand: false, sitOutNextBigBlind: false, preAction: {}, timeouts: 0,
      timeBank: this.timing.timeBankSeconds * 1000, pendingAdd: 0, leaving: false,
    };
  }

  removeSeat(i) {
    const seat = this.seats[i];
    this.clearIdleExpiry(seat);
    this.seats[i] = null;
    this.bank.moveFromTable(seat.playerId, this.roomId, seat.stack + seat.pendingAdd);
  }

  buyInLimits(balance) {
    return { minBuyIn: this.cfg.minBuyIn, maxBuyIn: Math.min(this.cfg.maxBuyIn, balance) };
  }

  // Top-up limits for a seated player: up to the table maximum, at least enough to reach the
  // table minimum (or one big blind when the stack is already above it).
  rebuyLimits(playerId, balance) {
    const s = this.seatFor(playerId);
    if (!s || s.leaving) return { ok: false, message: 'You are not seated at this table.' };
    const stack = this.liveStack(s) + s.pendingAdd;
    const room = this.cfg.maxBuyIn - stack;
    const min = Math.max(this.cfg.bigBlind, this.cfg.minBuyIn - stack);
    const max = Math.min(room, balance);
    if (room < min) return { ok: false, message: 'Your stack is already at the table maximum.' };
    if (max < min) return { ok: false, message: 'You do not have enough chips to add.' };
    return { ok: true, minBuyIn: min, maxBuyIn: max };
  }

  addChips(playerId, units, balance) {
    const lim = this.rebuyLimits(playerId, balance);
    if (!lim.ok) return lim;
    if (units === null || units < lim.minBuyIn || units > lim.maxBuyIn) {
      return { ok: false, message: `You may add between ${toChips(lim.minBuyIn)} and ${toChips(lim.maxBuyIn)}.` };
    }
    const s = this.seatFor(playerId);
    if (!this.bank.addToTable(playerId, this.roomId, units)) return { ok: false, message: 'You do not have enough chips to add.' };
    if (this.inRunningHand(playerId)) {
      s.pendingAdd += units;
      return { ok: true, message: 'Your chips will be added when this hand ends.' };
    }
    s.stack += units;
    if (!s.sittingOut) this.clearIdleExpiry(s);
    this.broadcastPlayerList();
    this.scheduleStart();
    return { ok: true, message: '' };
  }

  // ---- player choices ------------------------------------------------------------------

  setPreAction(playerId, option) {
    const s = this.seatFor(playerId);
    if (!s) return { ok: false, message: 'You are not seated at this table.' };
    const m = own(PRE_ACTIONS, option);
    if (!m) return { ok: false, message: 'Unknown option.' };
    s.preAction[m[0]] = m[1];
    return { ok: true, message: '' };
  }

  setFlag(playerId, flag, value) {
    const s = this.seatFor(playerId);
    if (!s) return { ok: false, message: 'You are not seated at this table.' };
    s[flag] = !!value;
    return { ok: true, message: '' };
  }

  sitOut(seat) {
    if (seat.sittingOut) return;
    seat.sittingOut = true;
    seat.preAction = {};
    this.out.room('onIdealPlayer', { roomId: this.roomId, playerId: seat.playerId, status: true });
    this.armIdleExpiry(seat);
  }

  // A seat that cannot play (sitting out, or no chips) is given up after a while, so that
  // absent players do not hold seats for ever; the stack goes back to the balance.
  armIdleExpiry(seat) {
    if (seat.isBot || seat.idleTimer) return;
    seat.idleTimer = this.clock.setTimeout(() => {
      seat.idleTimer = null;
      if (this.seats[this.seatOf(seat.playerId)] !== seat || seat.leaving) return;
      if (!seat.sittingOut && this.liveStack(seat) + seat.pendingAdd > 0) return;
      this.leave(seat.playerId);
      this.out.player(seat.playerId, 'GamePopupNotification', { roomId: this.roomId, message: 'You were away too long and have left the table. Your chips are back in your balance.' });
    }, this.timing.idleSeatMinutes * 60 * 1000);
  }

  clearIdleExpiry(seat) {
    if (seat.idleTimer) { this.clock.clearTimeout(seat.idleTimer); seat.idleTimer = null; }
  }

  playerOnline(playerId) {
    const s = this.seatFor(playerId);
    if (!s) return { ok: false, message: 'You are not seated at this table.' };
    s.timeouts = 0;
    s.sitOutNextHand = false;
    s.sitOutNextBigBlind = false;
    if (s.sittingOut) {
      s.sittingOut = false;
      if (this.liveStack(s) + s.pendingAdd > 0) this.clearIdleExpiry(s);
      this.out.room('onIdealPlayer', { roomId: this.roomId, playerId, status: false });
      if (this.liveStack(s) + s.pendingAdd === 0) this.offerTopUp(s);
      this.broadcastPlayerList();
      this.scheduleStart();
    }
    return { ok: true, message: '' };
  }

  extraTime(playerId) {
    const s = this.seatFor(playerId);
    if (!this.turn || this.turn.playerId !== playerId || !s) return { ok: false, message: 'It is not your turn.' };
    const add = Math.min(s.timeBank, this.timing.extraTimeSeconds * 1000);
    if (add <= 0) return { ok: false, message: 'Your time bank is used up.' };
    s.timeBank -= add;
    this.clock.clearTimeout(this.turn.timer);
    this.turn.deadline += add;
    this.turn.maxMs = Math.max(this.turn.maxMs, this.turn.deadline - this.clock.now());
    this.turn.timer = this.clock.setTimeout(() => this.onTimeout(playerId), this.turn.deadline - this.clock.now());
    this.out.room('OnTurnTimer', this.turnRecord());
    return { ok: true, message: '' };
  }

  showMyCards(playerId, gameId) {
    const f = this.lastFinished;
    if (!f || f.gameId !== gameId || !f.canShow.has(playerId)) return { ok: false, message: 'These cards cannot be shown.' };
    f.canShow.delete(playerId);
    f.shown.add(playerId);
    this.out.room('ShowCardResult', this.cardsRecord(playerId, f.cards.get(playerId), true, this.timing.showCardsSeconds));
    return { ok: true, message: '' };
  }

  // The player's own cards of the running (or just finished) hand.
  ownCards(playerId, gameId) {
    if (this.info && this.info.gameId === gameId && this.handPlayer(playerId)) return this.handPlayer(playerId).hole.slice();
    if (this.lastFinished && this.lastFinished.gameId === gameId && this.lastFinished.cards.has(playerId)) return this.lastFinished.cards.get(playerId).slice();
    return null;
  }

  // ---- the hand ------------------------------------------------------------------------

  eligibleSeats() {
    return this.seats.map((s, i) => ({ s, i })).filter(({ s }) => s && !s.sittingOut && !s.leaving && s.stack > 0);
  }

  scheduleStart() {
    if (this.stopped || this.paused || this.hand || this.startTimer || this.stepTimer) return;
    // Without a game to join, the next players to sit down start a fresh one: nobody posts.
    if (this.eligibleSeats().length < 2) { this.lastHandSize = 0; return; }
    this.startTimer = this.clock.setTimeout(() => { this.startTimer = null; this.startHand(); }, this.timing.startDelay);
  }

  nextSeatAfter(seat, list) {
    const n = this.cfg.maxPlayers;
    return list.slice().sort((a, b) => ((a - seat - 1 + n) % n) - ((b - seat - 1 + n) % n))[0];
  }

  // Button, blinds and who is dealt in. The button moves one player on each hand; a player
  // who sat down mid-game either waits for the big blind or posts one to play at once.
  positions() {
    for (const { s } of this.eligibleSeats()) if (s.sitOutNextHand) { s.sitOutNextHand = false; this.sitOut(s); }
    let list = this.eligibleSeats();
    if (this.lastHandSize < 2) for (const { s } of list) s.newPlayer = false;
    for (let guard = 0; guard <= this.cfg.maxPlayers; guard++) {
      const seats = list.map((x) => x.i);
      if (seats.length < 2) return null;
      const btn = this.buttonSeat < 0 ? seats[0] : this.nextSeatAfter(this.buttonSeat, seats);
      const sb = seats.length === 2 ? btn : this.nextSeatAfter(btn, seats);
      const bb = this.nextSeatAfter(sb, seats);
      let changed = false;
      list = list.filter(({ s, i }) => {
        if (i === bb && s.sitOutNextBigBlind) { s.sitOutNextBigBlind = false; this.sitOut(s); changed = true; return false; }
        if (s.newPlayer && s.waitForBB && i !== bb) { changed = true; return false; }
        return true;
      });
      if (!changed) {
        const extra = list.filter(({ s, i }) => s.newPlayer && i !== bb && i !== sb).map(({ i }) => i);
        return { btn, sb, bb, extra, dealt: list };
      }
    }
    return null;
  }

  startHand() {
    if (this.stopped || this.paused || this.hand) return;
    const pos = this.positions();
    if (!pos) { this.broadcastPlayerList(); return; }
    this.buttonSeat = pos.btn;
    for (const { s } of pos.dealt) { s.newPlayer = false; s.preAction = s.preAction || {}; }
    this.handCount += 1;
    this.info = {
      gameId: crypto.randomUUID(),
      gameNumber: `${this.cfg.gameLabel ?? this.cfg.tableNumber}-${this.handCount}`,
      startedAt: new Date(),
      seatOf: new Map(pos.dealt.map(({ s, i }) => [s.playerId, i])),
      sawAction: false,
    };
    this.lastFinished = null;
    this.hand = new Hand({
      variant: this.cfg.variant, limit: this.cfg.limit, smallBlind: this.cfg.smallBlind, bigBlind: this.cfg.bigBlind, ante: this.cfg.ante || 0,
      deck: shuffle(newDeck(), this.rng), maxSeats: this.cfg.maxPlayers, buttonSeat: pos.btn, sbSeat: pos.sb, bbSeat: pos.bb,
      extraBlindSeats: pos.extra, players: pos.dealt.map(({ s, i }) => ({ id: s.playerId, seat: i, stack: s.stack })),
    });
    this.lastHandSize = pos.dealt.length;
    this.beforeDeal();
    this.out.room('GameStarted', {
      roomId: this.roomId, gameId: this.info.gameId, gameNumber: this.info.gameNumber,
      previousGameId: this.previousGameId, previousGameNumber: this.previousGameNumber,
    });
    this.run(this.hand.start());
  }

  // Called when a hand has been set up, before anything of it is pushed.
  beforeDeal() {}

  // Turns engine events into pushes, spaced by the table's pauses, then announces the next turn.
  run(events) {
    const steps = [];
    let streetsSince = 0;
    for (const e of events) {
      if (e.type === 'blinds') steps.push([0, () => this.pushBoot(e)]);
      else if (e.type === 'deal') steps.push([0, () => this.pushDeal(e)]);
      else if (e.type === 'action') steps.push([0, () => this.pushAction(e)]);
      else if (e.type === 'uncalled') steps.push([0, () => this.pushUncalled(e)]);
      else if (e.type === 'street') {
        steps.push([streetsSince > 0 ? this.timing.runoutPause : 0, () => this.pushStreet(e)]);
        streetsSince += 1;
      } else if (e.type === 'showdown') steps.push([0, () => this.pushShowdown(e)]);
      else if (e.type === 'award') { const sum = this.settle(e); steps.push([0, () => this.pushAward(sum)]); }
    }
    if (streetsSince > 0 && !this.hand.finished) steps.push([this.timing.roundPause, () => {}]);
    this.steps.push(...steps);
    this.pump();
  }

  pump() {
    if (this.stepTimer) return;
    while (this.steps.length) {
      const [delay, fn] = this.steps[0];
      if (delay > 0) {
        this.steps[0] = [0, fn];
        this.stepTimer = this.clock.setTimeout(() => { this.stepTimer = null; this.pump(); }, delay);
        return;
      }
      this.steps.shift();
      fn();
    }
    if (this.hand && !this.hand.finished && !this.turn) this.announceTurn();
    else if (!this.hand) this.scheduleStart();
  }

  pushBoot(e) {
    this.out.room('OnGameBoot', {
      smallBlindPlayerId: e.sb ? e.sb.id : '', smallBlindChips: e.sb ? toChips(e.sb.amount) : 0, smallBlindPlayerChips: e.sb ? toChips(e.sb.stack) : 0,
      bigBlindPlayerId: e.bb.id, bigBlindChips: toChips(e.bb.amount), bigBlindPlayerChips: toChips(e.bb.stack),
      dealerPlayerId: e.dealer || '', roomId: this.roomId, totalTablePotAmount: toChips(e.pot),
      bigBlindPlayerList: e.extra.map((x) => ({ playerId: x.id, chips: toChips(x.amount), playerChips: toChips(x.stack) })),
    });
  }

  pushDeal(e) {
    const hidden = (id) => e.holes[id].map(() => HIDDEN);
    this.out.room('OnPlayersCardsDistribution', (viewer) => ({
      roomId: this.roomId,
      playersCards: e.order.map((id) => this.cardsRecord(id, id === viewer ? e.holes[id].slice() : hidden(id))),
    }));
    for (const id of e.order) this.out.player(id, 'OnPlayerCards', this.cardsRecord(id, e.holes[id].slice(), true));
    this.out.room('PlayerCards', (viewer) => ({
      roomId: this.roomId,
      players: e.order.map((id) => ({ playerId: id, cards: id === viewer ? e.holes[id].slice() : hidden(id), chips: toChips(e.stacks[id]) })),
      smallBlindPlayerId: this.seats[this.hand.sbSeat] ? this.seats[this.hand.sbSeat].playerId : '',
      bigBlindPlayerId: this.seats[this.hand.bbSeat] ? this.seats[this.hand.bbSeat].playerId : '',
      dealerPlayerId: this.seats[this.hand.buttonSeat] ? this.seats[this.hand.buttonSeat].playerId : '',
      smallBlindChips: toChips(this.hand.sb), bigBlindChips: toChips(this.hand.bb), gameId: this.info.gameId,
    }));
  }

  pushAction(e) {
    this.info.sawAction = true;
    this.out.room('PlayerAction', {
      action: { roomId: this.roomId, playerId: e.id, betAmount: toChips(e.amount), totalBetAmount: toChips(e.totalBet), action: ACTION_CODE[e.kind], hasRaised: e.hasRaised, gameRound: e.round },
      playerBuyIn: toChips(e.stack),
      totalTablePotAmount: toChips(e.pot),
      players: e.stacks.map((p) => ({ id: p.id, chips: toChips(p.stack), winstreak: 0 })),
      roomId: this.roomId,
    });
  }

  winnerRecord(id, amount, stack, extra = {}) {
    const who = this.directory.player(id) || {};
    return {
      roomId: this.roomId, playerId: id, playerName: who.username || '', amount: toChips(amount), winningType: '',
      chips: toChips(stack), sidePotPlayerIndex: -1, sidePotPlayerId: '', winnerSeatIndex: this.info ? this.info.seatOf.get(id) ?? -1 : -1, bestCards: [],
      ...extra,
    };
  }

  pushUncalled(e) {
    this.out.room(e.everyoneFolded ? 'RevertPointFolded' : 'RevertPoint', this.winnerRecord(e.id, e.amount, e.stack));
  }

  pushStreet(e) {
    this.out.room('RoundComplete', (viewer) => ({
      roomId: this.roomId, roundStarted: e.round, cards: e.board, potAmount: toChips(e.pot), PlayerSidePot: this.sidePotRecord(e.pots, viewer),
    }));
  }

  pushShowdown(e) {
    this.out.room('GameFinishedPlayersCards', { roomId: this.roomId, playersCards: e.hands.map((h) => this.cardsRecord(h.id, h.cards)) });
  }

  // Settles a finished hand at once: stacks back to the seats, the hand into the history, and
  // the records of the end prepared. The pushes follow in their turn (after any runout pauses);
  // by then players may already have left or sat down again.
  settle(e) {
    const hand = this.hand;
    const info = this.info;
    const won = new Map();
    for (const s of e.shares) won.set(s.id, (won.get(s.id) || 0) + s.amount);
    const running = new Map([...won].map(([id, w]) => [id, hand.byId.get(id).stack - w]));
    // Side pots first, largest index first, the main pot last, so each share flies from its pot.
    const shares = e.shares.map((s, k) => ({ ...s, k })).sort((a, b) => b.potIndex - a.potIndex || a.k - b.k).map((s) => {
      running.set(s.id, running.get(s.id) + s.amount);
      return { ...s, after: running.get(s.id) };
    });
    const summary = {
      gameId: info.gameId, gameNumber: info.gameNumber, seatOf: info.seatOf, shares, anchors: this.potAnchors(e.pots),
      players: hand.players.map((p) => ({ id: p.id, chips: toChips(p.stack), winstreak: 0 })),
    };

    for (const p of hand.players) {
      const seat = this.seats[p.seat];
      if (seat && seat.playerId === p.id) seat.stack = p.stack;
      else { this.bank.moveFromTable(p.id, this.roomId, p.stack); p.stack = 0; } // left during the hand: an uncalled bet goes home
    }
    const cards = new Map(hand.players.map((p) => [p.id, p.hole.slice()]));
    summary.canShow = [...hand.players].filter((p) => !hand.shown.includes(p.id) && !(this.directory.player(p.id) || {}).isBot).map((p) => p.id);
    this.lastFinished = { gameId: info.gameId, cards, canShow: new Set(summary.canShow), shown: new Set(hand.shown) };
    this.previousGameId = info.gameId;
    this.previousGameNumber = info.gameNumber;
    // Hands among bots only are not stored. The last of them are still offered to whoever
    // watches (as the previous hand), so a few are kept here, each record made only if asked for.
    const humans = hand.players.some((p) => !(this.directory.player(p.id) || {}).isBot);
    const record = humans ? this.historyRecord(e) : null;
    if (!humans) {
      this.unstoredHands.push({ gameId: info.gameId, make: () => this.historyRecord(e, hand, info) });
      if (this.unstoredHands.length > UNSTORED_HANDS_KEPT) this.unstoredHands.shift();
    }
    try {
      this.bank.settleHand(this.roomId, record, this.seats.filter(Boolean).map((st) => ({ playerId: st.playerId, stack: st.stack + st.pendingAdd })));
    } catch (err) {
      this.log(`hand history not stored: ${err.message}`);
    }
    return summary;
  }

  pushAward(sum) {
    this.out.room('GameFinished', (viewer) => ({
      winners: sum.shares.map((s) => this.winnerRecord(s.id, s.amount, s.after, {
        winningType: s.handName,
        sidePotPlayerIndex: s.potIndex === 0 ? -1 : this.viewSlot(sum.seatOf.get(sum.anchors[s.potIndex]) ?? 0, viewer),
        sidePotPlayerId: s.potIndex === 0 ? '' : sum.anchors[s.potIndex],
        winnerSeatIndex: sum.seatOf.get(s.id) ?? -1,
        bestCards: s.bestCards,
      })),
      players: sum.players,
      headsUpFinished: 0,
      previousGameId: sum.gameId,
      previousGameNumber: sum.gameNumber,
      roomId: this.roomId,
    }));
    if (sum.canShow.length) {
      this.out.room('DisplayShowCardButton', { roomId: this.roomId, gameId: sum.gameId, playerIdList: sum.canShow, buttonActiveTime: this.timing.showButtonSeconds });
    }
    this.steps.push([this.timing.resetDelay, () => this.resetTable()]);
  }

  // The record of a finished hand as the history stores it; `hand` and `info` are the running
  // hand's unless given.
  historyRecord(award, hand = this.hand, info = this.info) {
    const name = (id) => (this.directory.player(id) || {}).username || '';
    const won = new Map();
    for (const s of award.shares) {
      const w = won.get(s.id) || { amount: 0, bestCards: s.bestCards, handName: s.handName };
      w.amount += s.amount;
      won.set(s.id, w);
    }
    const antes = new Map();
    for (const e of hand.log) if (e.kind === 'ante') antes.set(e.id, (antes.get(e.id) || 0) + e.amount);
    return {
      gameId: info.gameId,
      gameNumber: info.gameNumber,
      roomId: this.roomId,
      gameName: `${this.cfg.roomName} #${info.gameNumber}`,
      stake: this.cfg.stake,
      startedAt: info.startedAt.toISOString(),
      maxPlayers: this.cfg.maxPlayers,
      dealerId: (hand.players.find((p) => p.seat === hand.buttonSeat) || {}).id || '',
      board: hand.board.slice(),
      shown: hand.shown.slice(),
      players: hand.players.map((p) => ({
        id: p.id, name: name(p.id), cards: p.hole.slice(), won: (won.get(p.id) || {}).amount || 0, bestCards: (won.get(p.id) || {}).bestCards || [],
        seat: p.seat, startStack: p.startStack, ante: antes.get(p.id) || 0,
      })),
      winners: [...won].map(([id, w]) => ({ id, name: name(id), amount: w.amount, bestCards: w.bestCards, handName: w.handName })),
      events: hand.log.map((e) => ({ id: e.id, name: name(e.id), round: e.round, kind: e.kind, amount: e.amount })),
    };
  }

  // The record of one of the last hands among bots only, or null.
  unstoredHand(gameId) {
    const h = this.unstoredHands.find((u) => u.gameId === gameId);
    if (!h) return null;
    if (!h.record) h.record = h.make();
    return h.record;
  }

  resetTable() {
    const hand = this.hand;
    this.out.room('ResetGame', { roomId: this.roomId });
    this.hand = null;
    this.info = null;
    for (let i = 0; i < this.seats.length; i++) {
      const s = this.seats[i];
      if (!s) continue;
      if (s.pendingAdd) { s.stack += s.pendingAdd; s.pendingAdd = 0; }
      s.preAction = {};
      if (s.leaving) { this.removeSeat(i); continue; }
      if (s.stack === 0 && !s.isBot && hand && hand.byId.has(s.playerId)) this.outOfChips(s);
    }
    if (this.onHandFinished) this.onHandFinished(this);
    this.broadcastPlayerList();
    this.scheduleStart();
  }

  // A person lost the last chip in the hand that just ended: offer a top-up, and give the seat
  // up if none comes.
  outOfChips(seat) {
    this.offerTopUp(seat);
    this.armIdleExpiry(seat);
  }

  offerTopUp(seat) { this.out.player(seat.playerId, 'OnOpenBuyInPanel', { roomId: this.roomId }); }

  // ---- turns ---------------------------------------------------------------------------

  announceTurn() {
    const id = this.hand.toAct;
    const seat = this.seatFor(id);
    const legal = this.hand.legalActions(id);
    if (!legal) return;
    if (!seat) { this.perform(id, 'fold', 0, { outOfTurn: true, source: 'timeout' }); return; }
    // A pre-selected action is carried out at once.
    const pre = seat.preAction || {};
    let preKind = null;
    if (pre.isCall) preKind = legal.check ? 'check' : 'call';
    else if (pre.isFold) preKind = legal.check ? 'check' : 'fold';
    else if (pre.isCheck) { if (legal.check) preKind = 'check'; else seat.preAction = {}; }
    if (preKind) { this.perform(id, preKind, 0, { source: 'preaction' }); return; }
    const ms = this.timing.turnSeconds * 1000;
    this.turn = { playerId: id, deadline: this.clock.now() + ms, maxMs: ms, timer: null };
    if (seat.sittingOut) { this.turn.timer = this.clock.setTimeout(() => this.onTimeout(id, true), 0); return; }
    this.turn.timer = this.clock.setTimeout(() => this.onTimeout(id), ms);
    this.out.room('OnTurnTimer', this.turnRecord());
    if (seat.isBot) {
      const [lo, hi] = this.timing.botThink;
      const think = Math.min(lo + Math.floor(this.rng.float() * Math.max(0, hi - lo)), Math.max(0, ms - 1000));
      this.turn.botTimer = this.clock.setTimeout(() => this.botTurn(id), think);
    }
  }

  botTurn(id) {
    if (!this.turn || this.turn.playerId !== id) return;
    const hp = this.handPlayer(id);
    const legal = this.hand.legalActions(id);
    const choice = bot.decide({
      legal, variant: this.cfg.variant, hole: hp.hole, board: this.hand.board, pot: this.hand.potTotal,
      toCall: legal.callAmount, bigBlind: this.cfg.bigBlind, rng: this.rng,
    });
    const r = this.perform(id, choice.kind, choice.amount, { source: 'bot' });
    if (!r.ok) this.perform(id, legal.check ? 'check' : 'fold', 0, { source: 'bot' });
  }

  onTimeout(id, silent = false) {
    if (!this.turn || this.turn.playerId !== id) return;
    const legal = this.hand.legalActions(id);
    const seat = this.seatFor(id);
    if (!silent && seat) seat.timeouts += 1;
    this.perform(id, legal && legal.check ? 'check' : 'fold', 0, { source: 'timeout' });
    if (seat && seat.timeouts >= MAX_TIMEOUTS) this.sitOut(seat);
  }

  // Applies an action to the hand; returns { ok, message }.
  perform(id, kind, amount, { outOfTurn = false, source = 'player' } = {}) {
    if (!this.hand || this.hand.finished) return { ok: false, message: 'No hand is running.' };
    // Requests from players need their announced turn; the table's own moves (pre-selected
    // actions, bots, timeouts) go by the hand's turn order.
    if (!outOfTurn && source === 'player' && (!this.turn || this.turn.playerId !== id)) return { ok: false, message: 'It is not your turn.' };
    const r = this.hand.act(id, kind, amount, { outOfTurn });
    if (!r.ok) return { ok: false, message: r.error };
    const seat = this.seatFor(id);
    if (seat && (source === 'player' || source === 'preaction')) seat.preAction = {};
    if (seat && source === 'player') seat.timeouts = 0;
    if (this.turn && (this.turn.playerId === id || !this.hand.toAct || this.hand.finished)) {
      this.clock.clearTimeout(this.turn.timer);
      this.clock.clearTimeout(this.turn.botTimer);
      this.turn = null;
    }
    this.run(r.events);
    return { ok: true, message: '' };
  }

  // A player's "PlayerAction" request: action code and amount (units added now).
  // Every refusal during the player's own turn offers the turn again with a fresh "OnTurnTimer".
  playerAction(id, code, units) {
    const kind = own(ACTION_CODES, code);
    let r;
    if (!kind) r = { ok: false, message: 'Unknown action.' };
    else if (kind === 'raise' && (units === null || units <= 0)) r = { ok: false, message: 'Invalid bet amount.' };
    else r = this.perform(id, kind, kind === 'raise' ? units : 0);
    if (!r.ok && this.turn && this.turn.playerId === id) this.out.player(id, 'OnTurnTimer', this.turnRecord());
    return r;
  }

  // ---- shutdown ------------------------------------------------------------------------

  // Stops the table: a running hand is called off and every chip put in goes back to its
  // owner; then every seat's stack goes back to the balance.
  stop() {
    this.stopped = true;
    this.clock.clearTimeout(this.startTimer);
    this.clock.clearTimeout(this.stepTimer);
    if (this.turn) { this.clock.clearTimeout(this.turn.timer); this.clock.clearTimeout(this.turn.botTimer); this.turn = null; }
    this.steps = [];
    if (this.hand) {
      for (const p of this.hand.players) {
        const seat = this.seats[p.seat];
        const back = this.hand.finished ? p.stack : p.stack + p.committed;
        if (seat && seat.playerId === p.id) seat.stack = back;
        else this.bank.moveFromTable(p.id, this.roomId, back); // folded and left during the hand
      }
      this.hand = null;
    }
    for (let i = 0; i < this.seats.length; i++) if (this.seats[i]) this.removeSeat(i);
  }
}

module.exports = { Table, VIEW_SLOTS, DEFAULT_TIMING };
