'use strict';
// One tournament, Sit-n-Go or scheduled, from registration to the payouts:
//
//   registering -> starting -> running <-> break -> finished     (or cancelled at any point)
//
// - registering: buy-in and fee leave the balance at registration and come back when the
//   player unregisters or the tournament is cancelled. A Sit-n-Go starts when its seats fill
//   (bots fill the empty ones a while after the first person registers); a scheduled one at
//   its time, with bots filling the field up to its size when at least one person registered.
// - starting: the players are drawn to tables and invited; the tables wait for the countdown.
//   People who have not taken their seat (JoinTournament) sit out until they do.
// - running: levels rise on the clock; a rise applies from each table's next hand. At a break
//   no new hand starts; hands in progress finish. Between hands the tables are balanced and
//   broken (balancing.js); busted players are out, or may re-buy during the re-buy levels.
// - finished: the last player with chips wins; prizes reach the balances in one transaction.
//
// Chips inside the tournament are tournament chips. They are issued at the draw and at each
// re-buy and live on the tables or, while a table closes, in the tournament's ledger; their
// sum never changes otherwise. Everything time-driven uses the injected clock.
const { TournamentTable } = require('./table');
const { nextStep } = require('./balancing');
const { levelAt, payoutShares, prizeAmounts } = require('./structures');
const { splitAmount } = require('../engine/pots');
const { toChips } = require('../game/money');

const STATUS = { registering: 'Registering', starting: 'Starting', running: 'Running', break: 'On break', finished: 'Finished', cancelled: 'Cancelled' };
const NAMESPACE = { sng: 'cash_sng_texas', mtt: 'cash_regular_texas' };
const FORMAT = { sng: 'sng', mtt: 'tournament' };
const OK = (extra = {}) => ({ ok: true, message: '', ...extra });
const FAIL = (message) => ({ ok: false, message });

function ordinal(n) {
  const s = ['th', 'st', 'nd', 'rd'];
  const v = n % 100;
  return `${n}${s[(v - 20) % 10] || s[v] || s[0]}`;
}
const amountText = (units) => String(toChips(units));
const clockText = (seconds) => `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;

class Tournament {
  // def: a built definition (structures.js). deps: { id, startsAt, clock, rng, rngFor(label), store, directory,
  //   outFor(cfg), notify(playerId, event, payload), resubscribe(playerId, fromRoomId, toRoomId),
  //   bots: { take(n), release(ids) }, tableTiming, timing, onChange(tournament), observer, log }
  constructor(def, deps) {
    this.def = def;
    this.kind = def.kind;
    this.id = deps.id;
    this.name = def.name;
    this.startsAt = deps.startsAt ?? null;
    this.clock = deps.clock;
    this.rng = deps.rng;
    this.rngFor = deps.rngFor || (() => deps.rng);
    this.store = deps.store;
    this.directory = deps.directory;
    this.outFor = deps.outFor;
    this.notify = deps.notify || (() => {});
    this.resubscribe = deps.resubscribe || (() => {});
    this.bots = deps.bots;
    this.tableTiming = deps.tableTiming || {};
    this.timing = { countdownSeconds: 10, rebuySeconds: 20, botFillSeconds: 30, levelSeconds: null, breakSeconds: null, ...(deps.timing || {}) };
    this.onChange = deps.onChange || (() => {});
    this.observer = deps.observer || {};
    this.log = deps.log || (() => {});

    this.state = 'registering';
    this.entries = new Map(); // playerId -> entry, in registration order
    this.tables = new Map(); // roomId -> TournamentTable, live tables
    this.closedTables = new Set();
    this.tableSeq = 0;
    this.ledger = new Map(); // playerId -> tournament chips off the tables
    this.issued = 0; // tournament chips issued: stacks at the draw and re-buys
    this.pool = 0; // prize pool (units of balance chips)
    this.entrants = 0;
    this.pos = 0; // position in the blind schedule
    this.levelEndsAt = 0;
    this.breakEndsAt = 0;
    this.countdownLeft = 0;
    this.timers = {};
    this.offers = new Map(); // playerId -> { timer } open re-buy offers
    this.prizeGiven = false; // a paid place has been decided: re-buys are closed
    this.handsPlayed = 0;
    this.finishedAt = 0;
    this.chipBank = {
      moveFromTable: (playerId, roomId, units) => this.ledger.set(playerId, (this.ledger.get(playerId) || 0) + units),
      leaveDuringHand: (playerId, roomId, units) => this.ledger.set(playerId, (this.ledger.get(playerId) || 0) + units),
      moveToTable: () => false,
      addToTable: () => false,
      settleHand: (roomId, record) => { if (record) this.store.settleHand(roomId, record, [], { cash: false }); },
    };
  }

  // ---- queries -------------------------------------------------------------------------

  get price() { return this.def.buyIn + this.def.fee; }
  get open() { return this.state === 'registering'; }
  get over() { return this.state === 'finished' || this.state === 'cancelled'; }
  get inPlay() { return this.state === 'starting' || this.state === 'running' || this.state === 'break'; }
  alive() { return [...this.entries.values()].filter((e) => e.status === 'playing'); }
  humans() { return [...this.entries.values()].filter((e) => !e.isBot); }
  tableOf(playerId) { const e = this.entries.get(playerId); return e && e.status === 'playing' ? this.tables.get(e.roomId) || null : null; }
  paidPlaces() { return payoutShares(this.def, this.fieldSize()).length; }
  fieldSize() { return this.state === 'registering' ? (this.kind === 'sng' ? this.def.seats : Math.max(this.entries.size, this.def.minPlayers)) : this.entrants; }

  levelNumberAt(pos) {
    let n = 0;
    for (let i = 0; i <= pos; i++) if (!levelAt(this.def.levels, i).break) n++;
    return Math.max(1, n);
  }

  entryLength(entry) {
    if (entry.break) return this.timing.breakSeconds ?? entry.seconds;
    return this.timing.levelSeconds ?? entry.seconds;
  }

  // The level in force (during a break, the one that follows it), the next, and seconds left.
  levelInfo() {
    const now = this.clock.now();
    const nextLevelFrom = (i) => { let k = i; while (levelAt(this.def.levels, k).break) k++; return k; };
    if (this.state === 'running') {
      const k = nextLevelFrom(this.pos + 1);
      return { cur: levelAt(this.def.levels, this.pos), next: levelAt(this.def.levels, k), remain: Math.max(0, this.levelEndsAt - now) / 1000 };
    }
    if (this.state === 'break') {
      const c = nextLevelFrom(this.pos + 1);
      const cur = levelAt(this.def.levels, c);
      return { cur, next: levelAt(this.def.levels, nextLevelFrom(c + 1)), remain: Math.max(0, this.breakEndsAt - now) / 1000 + this.entryLength(cur) };
    }
    const first = levelAt(this.def.levels, this.inPlay ? this.pos : 0);
    return { cur: first, next: levelAt(this.def.levels, nextLevelFrom(1)), remain: this.over ? 0 : this.entryLength(first) };
  }

  // ---- registration --------------------------------------------------------------------

  register(playerId) {
    if (!this.open) return FAIL('Registration for this tournament is closed.');
    if (this.entries.has(playerId)) return FAIL('You are already registered for this tournament.');
    if (this.entries.size >= this.def.maxPlayers) return FAIL('This tournament is full.');
    if (!this.store.payIntoTournament(this.id, playerId, this.price, this.name)) return FAIL('You do not have enough chips for the buy-in.');
    const who = this.directory.player(playerId) || {};
    this.entries.set(playerId, {
      id: playerId, isBot: !!who.isBot, paid: this.price, rebuys: 0, status: 'registered', place: 0, prize: 0,
      roomId: '', joined: false, rejected: false, tie: null,
    });
    this.log(`${this.id}: ${who.username || playerId} registered (${this.entries.size})`);
    if (this.kind === 'sng') {
      if (this.entries.size >= this.def.seats) this.start();
      else if (!who.isBot) this.armBotFill();
    }
    this.onChange(this);
    return OK({ message: `You are registered for ${this.name}: ${amountText(this.def.buyIn)}+${amountText(this.def.fee)} has left your balance.` });
  }

  unregister(playerId) {
    const e = this.entries.get(playerId);
    if (!e) return FAIL('You are not registered for this tournament.');
    if (!this.open) return FAIL('The tournament has started: registration can no longer be cancelled.');
    const back = this.store.refundEntry(this.id, playerId, this.name);
    this.entries.delete(playerId);
    if (this.kind === 'sng' && !this.humans().length) this.clearTimer('fill');
    this.onChange(this);
    return OK({ message: `You are no longer registered for ${this.name}: ${amountText(back)} is back in your balance.` });
  }

  // A Sit-n-Go with people waiting is filled with bots after a while.
  armBotFill() {
    const s = this.timing.botFillSeconds;
    if (this.timers.fill || s === null || s === undefined || s < 0) return;
    this.setTimer('fill', s * 1000, () => this.fillWithBots(this.def.seats));
  }

  fillWithBots(target) {
    const want = Math.min(target, this.def.maxPlayers) - this.entries.size;
    if (want <= 0 || !this.open) return;
    for (const id of this.bots.take(want)) {
      if (!this.open) { this.bots.release([id]); continue; }
      if (!this.register(id).ok) this.bots.release([id]);
    }
  }

  // Scheduled start: with nobody registered the tournament is dropped; otherwise bots make up
  // the field to its bot field size (none when that is 0), and too small a field is called off.
  begin() {
    if (!this.open) return;
    if (!this.humans().length) { this.cancel('Nobody registered.'); return; }
    if (this.def.botField > 0) this.fillWithBots(Math.max(this.def.minPlayers, this.def.botField));
    if (this.entries.size < this.def.minPlayers) { this.cancel('Not enough players registered.'); return; }
    this.start();
  }

  // ---- the draw and the start ----------------------------------------------------------

  start() {
    if (!this.open) return;
    this.clearTimer('fill');
    this.clearTimer('begin');
    this.state = 'starting';
    const ids = [...this.entries.keys()];
    for (let i = ids.length - 1; i > 0; i--) { const j = this.rng.int(i + 1); [ids[i], ids[j]] = [ids[j], ids[i]]; }
    const count = Math.ceil(ids.length / this.def.seats);
    const groups = Array.from({ length: count }, () => []);
    ids.forEach((id, k) => groups[k % count].push(id));
    const first = levelAt(this.def.levels, 0);
    for (const group of groups) {
      const table = this.openTable(first);
      const free = table.freeSeats();
      for (const id of group) {
        const seatIndex = free.splice(this.rng.int(free.length), 1)[0];
        this.seatEntry(id, table, seatIndex);
      }
    }
    this.entrants = ids.length;
    this.pool = this.def.buyIn * ids.length;
    this.log(`${this.id}: ${ids.length} players drawn to ${count} table${count > 1 ? 's' : ''}`);
    if (this.observer.started) this.observer.started(this);
    this.countdownLeft = Math.max(0, Math.round(this.timing.countdownSeconds));
    this.onChange(this);
    this.invite();
  }

  openTable(level) {
    const n = ++this.tableSeq;
    const roomId = `${this.id}-t${n}`;
    const cfg = {
      roomId, roomName: `${this.name} - Table ${n}`, tableNumber: `${this.name} #${n}`, gameLabel: `${this.id}.${n}`,
      namespace: NAMESPACE[this.kind], variant: this.def.variant, limit: this.def.limit, maxPlayers: this.def.seats,
      smallBlind: level.sb, bigBlind: level.bb, ante: level.ante, minBuyIn: 0, maxBuyIn: 0,
      stake: `${toChips(level.sb)}/${toChips(level.bb)}`, type: this.def.type, isPrivate: false, gps: false,
    };
    const table = new TournamentTable(cfg, {
      clock: this.clock, rng: this.rngFor(roomId), out: this.outFor(cfg), bank: this.chipBank,
      directory: this.directory, timing: this.tableTiming, log: this.log,
    }, this);
    table.number = n;
    table.paused = true;
    table.onHandFinished = (t) => this.afterHand(t);
    this.tables.set(roomId, table);
    return table;
  }

  seatEntry(id, table, seatIndex) {
    const e = this.entries.get(id);
    e.status = 'playing';
    e.roomId = table.roomId;
    this.issued += this.def.stack;
    const seat = table.seatPlayer(id, seatIndex, this.def.stack);
    seat.sittingOut = !e.isBot; // people play once they take their seat
  }

  // The invitation counts down once a second; at 0 play begins.
  invite() {
    const left = this.countdownLeft;
    const event = this.kind === 'sng' ? 'OnSngTournamentStart' : 'OnTournamentStart';
    for (const e of this.entries.values()) {
      if (e.isBot || e.joined || e.rejected || e.status !== 'playing') continue;
      this.notify(e.id, event, {
        tournamentId: this.id, roomId: e.roomId, type: FORMAT[this.kind],
        message: left > 0 ? `${this.name} starts in ${left} seconds. Take your seat?` : `${this.name} has started. Take your seat?`,
        timer: left, maxTimer: Math.round(this.timing.countdownSeconds),
      });
    }
    if (left <= 0) { this.play(); return; }
    this.countdownLeft -= 1;
    this.setTimer('countdown', 1000, () => this.invite());
  }

  play() {
    this.state = 'running';
    this.enter(0);
    for (const t of this.tables.values()) { t.paused = false; t.scheduleStart(); }
    this.onChange(this);
  }

  // ---- levels and breaks ---------------------------------------------------------------

  enter(pos) {
    this.pos = pos;
    const entry = levelAt(this.def.levels, pos);
    const ms = this.entryLength(entry) * 1000;
    if (entry.break) {
      this.state = 'break';
      this.breakEndsAt = this.clock.now() + ms;
      for (const t of this.tables.values()) t.paused = true;
      if (this.observer.breakStarted) this.observer.breakStarted(this);
      this.log(`${this.id}: break for ${ms / 1000} s`);
      this.breakTick();
      this.onChange(this);
      return;
    }
    this.levelEndsAt = this.clock.now() + ms;
    this.setTimer('level', ms, () => this.enter(pos + 1));
    for (const t of this.tables.values()) t.setBlinds(entry);
    const n = this.levelNumberAt(pos);
    if (this.observer.level) this.observer.level(this, n, entry);
    if (pos === 0) return;
    this.log(`${this.id}: level ${n}, blinds ${amountText(entry.sb)}/${amountText(entry.bb)}${entry.ante ? ` ante ${amountText(entry.ante)}` : ''}`);
    for (const t of this.tables.values()) {
      t.out.room('OnBlindLevelsRaised', {
        roomId: t.roomId, tournamentId: this.id, type: FORMAT[this.kind],
        message: entry.ante ? `Level ${n} (ante ${amountText(entry.ante)}): blinds` : `Level ${n}: blinds`,
        minBuyIn: 0, maxBuyIn: 0, smallBlind: toChips(entry.sb), bigBlind: toChips(entry.bb),
      });
      t.out.room('OnBlindLevels', this.blindLevelsRecord(t.roomId));
    }
  }

  // Tables between hands show the break's time left once a second.
  breakTick() {
    const left = Math.max(0, Math.ceil((this.breakEndsAt - this.clock.now()) / 1000));
    for (const t of this.tables.values()) if (!t.hand) t.out.room('OnBreak', { roomId: t.roomId, timer: left, name: 'Break' });
    if (left > 0) { this.setTimer('break', Math.min(1000, this.breakEndsAt - this.clock.now()), () => this.breakTick()); return; }
    this.state = 'running';
    this.enter(this.pos + 1);
    for (const t of this.tables.values()) { t.paused = false; t.scheduleStart(); }
    this.onChange(this);
  }

  blindLevelsRecord(roomId) {
    const { cur, next, remain } = this.levelInfo();
    return {
      roomId, current: { smallBlind: toChips(cur.sb), bigBlind: toChips(cur.bb) },
      next: { smallBlind: toChips(next.sb), bigBlind: toChips(next.bb) }, remain: Math.round(remain * 10) / 10,
    };
  }

  waitMessage(table) {
    if (this.state === 'starting') return `The tournament starts in ${this.countdownLeft + 1} seconds.`;
    if (this.state === 'break') return `Break: play resumes in ${clockText(Math.max(0, Math.ceil((this.breakEndsAt - this.clock.now()) / 1000)))}.`;
    if (table.breaking) return 'This table is being broken up: you will move to another table after this hand.';
    if (this.state === 'running' && !table.hand && table.eligibleSeats().length < 2) return 'Waiting for players from other tables.';
    return '';
  }

  handStarting(table) {
    table.out.room('OnBlindLevels', this.blindLevelsRecord(table.roomId));
    if (this.observer.handStarted) this.observer.handStarted(this, table);
  }

  // ---- the end of each hand ------------------------------------------------------------

  afterHand(table) {
    this.handsPlayed += 1;
    if (this.over) return;
    const busted = table.seats.filter((s) => s && s.stack === 0).map((s) => s.playerId)
      .filter((id) => this.entries.get(id).status === 'playing' && !this.offers.has(id));
    if (busted.length) {
      // Re-buys only while everyone busting now would still finish out of the money.
      const mayRebuy = this.rebuyOpen() && this.alive().length - busted.length >= this.paidPlaces();
      const out = [];
      for (const id of busted) {
        const e = this.entries.get(id);
        if (mayRebuy && e.rebuys < this.def.maxRebuys) {
          if (!e.isBot) { this.offerRebuy(id, table); continue; }
          if (this.rng.float() < 0.5 && this.applyRebuy(id).ok) continue;
        }
        out.push(id);
      }
      if (out.length) this.eliminate(out, table);
    }
    if (this.observer.handFinished) this.observer.handFinished(this, table);
    if (!this.checkFinish()) this.rebalance();
    this.onChange(this);
  }

  // Players out in the same hand: the one who had fewer chips when it was dealt finishes lower;
  // equal stacks share the prizes of their places.
  eliminate(ids, table) {
    const start = (id) => table.startStacks.get(id) || 0; // the table they busted at
    const sorted = ids.slice().sort((a, b) => start(a) - start(b));
    let place = this.alive().length;
    const placed = sorted.map((id) => ({ id, place: place-- }));
    for (const p of placed) {
      const e = this.entries.get(p.id);
      e.status = 'out';
      e.place = p.place;
      e.tie = placed.filter((q) => start(q.id) === start(p.id)).map((q) => q.place);
      if (p.place <= this.paidPlaces()) this.prizeGiven = true;
    }
    for (const p of placed) {
      const e = this.entries.get(p.id);
      e.prize = this.prizeOf(e);
      const at = this.tables.get(e.roomId) || table;
      const seat = at.unseat(p.id);
      if (seat && seat.stack) this.ledger.set(p.id, (this.ledger.get(p.id) || 0) + seat.stack);
      this.log(`${this.id}: ${this.username(p.id)} out in ${ordinal(p.place)} place`);
      if (this.observer.eliminated) this.observer.eliminated(this, p.id, p.place);
      if (this.kind === 'mtt') table.out.player(p.id, 'RegularTournamentFinished', this.finishRecord(e, table.roomId));
      else table.out.player(p.id, 'GamePopupNotification', { roomId: table.roomId, message: `You finished ${ordinal(p.place)} in ${this.name}.` });
    }
  }

  rebuyOpen() {
    return this.def.rebuyLevels > 0 && (this.state === 'running' || this.state === 'break') && !this.prizeGiven &&
      this.levelNumberAt(this.pos) <= this.def.rebuyLevels;
  }

  offerRebuy(id, table) {
    const timer = this.clock.setTimeout(() => this.closeOffer(id, false), this.timing.rebuySeconds * 1000);
    this.offers.set(id, { timer });
    table.out.player(id, 'OnReBuyIn', { playerId: id, tournamentId: this.id, roomId: table.roomId });
  }

  closeOffer(id, accepted) {
    const offer = this.offers.get(id);
    if (!offer) return;
    this.clock.clearTimeout(offer.timer);
    this.offers.delete(id);
    const table = this.tableOf(id);
    if (accepted || !table) return;
    table.out.player(id, 'OnCloseReBuyIn', { roomId: table.roomId, tournamentId: this.id, playerId: id });
    this.eliminate([id], table);
    if (!this.checkFinish()) this.rebalance();
    this.onChange(this);
  }

  // A re-buy asked for by a player with an open offer.
  rebuy(id) {
    const r = this.applyRebuy(id);
    if (r.ok) { this.rebalance(); this.onChange(this); }
    return r;
  }

  // A re-buy: a player out of chips pays the entry again and gets a starting stack.
  applyRebuy(id) {
    const e = this.entries.get(id);
    const table = this.tableOf(id);
    if (!e || !table) return FAIL('You are not playing in this tournament.');
    if (table.seatFor(id).stack > 0 || (!e.isBot && !this.offers.has(id))) return FAIL('You may re-buy when you have lost all your chips.');
    if (!this.rebuyOpen() || e.rebuys >= this.def.maxRebuys) {
      this.closeOffer(id, false);
      return FAIL('Re-buys are closed.');
    }
    if (!this.store.payIntoTournament(this.id, id, this.price, this.name)) return FAIL('You do not have enough chips to re-buy.');
    e.rebuys += 1;
    e.paid += this.price;
    this.pool += this.def.buyIn;
    this.issued += this.def.stack;
    this.closeOffer(id, true);
    table.setStack(id, this.def.stack);
    this.log(`${this.id}: ${this.username(id)} re-buys`);
    if (this.observer.rebought) this.observer.rebought(this, id);
    return OK();
  }

  checkFinish() {
    const alive = this.alive();
    if (alive.length > 1) return false;
    this.finish(alive[0] || null);
    return true;
  }

  finish(winner) {
    this.state = 'finished';
    this.finishedAt = this.clock.now();
    this.clearAllTimers();
    const table = winner ? this.tables.get(winner.roomId) : null;
    if (winner) { winner.status = 'out'; winner.place = 1; winner.tie = [1]; }
    for (const e of this.entries.values()) e.prize = this.prizeOf(e);
    this.store.payTournament(this.id, [...this.entries.values()].map((e) => ({ playerId: e.id, units: e.prize })), this.name);
    this.log(`${this.id}: won by ${winner ? this.username(winner.id) : 'nobody'}; prizes ${this.ranking().filter((e) => e.prize).map((e) => `${ordinal(e.place)} ${this.username(e.id)} ${amountText(e.prize)}`).join(', ')}`);
    if (table) {
      if (this.kind === 'mtt') table.out.player(winner.id, 'RegularTournamentFinished', this.finishRecord(winner, table.roomId));
      else {
        table.out.room('SngTournamentFinished', {
          tournamentId: this.id, roomId: table.roomId,
          winners: this.ranking().filter((e) => e.prize > 0).map((e) => this.finishRecord(e, table.roomId)),
        });
      }
    }
    if (this.observer.finished) this.observer.finished(this);
    // The last table closes once its closing pushes are out.
    this.clock.setTimeout(() => this.closeAllTables(), 0);
    this.bots.release(this.botIds());
  }

  // Calls the tournament off: everyone gets back what they paid.
  cancel(reason) {
    if (this.over) return;
    const wasPlaying = this.inPlay;
    this.state = 'cancelled';
    this.finishedAt = this.clock.now();
    this.clearAllTimers();
    this.store.refundTournament(this.id, this.name);
    for (const t of this.tables.values()) {
      if (wasPlaying) t.out.room('GamePopupNotification', { roomId: t.roomId, message: `${this.name} was called off (${reason}) Your buy-in is back in your balance.` });
    }
    this.closeAllTables();
    this.bots.release(this.botIds());
    if (this.entries.size) this.log(`${this.id}: called off: ${reason}`);
    this.onChange(this);
  }

  closeAllTables() {
    for (const t of this.tables.values()) { t.stop(); this.closedTables.add(t.roomId); }
    this.tables.clear();
  }

  botIds() { return [...this.entries.values()].filter((e) => e.isBot).map((e) => e.id); }

  // ---- prizes --------------------------------------------------------------------------

  prizeTable() { return prizeAmounts(this.pool, payoutShares(this.def, this.fieldSize())); }

  prizeOf(e) {
    if (!e.place || !e.tie) return 0;
    const prizes = this.prizeTable();
    const total = e.tie.reduce((s, p) => s + (prizes[p - 1] || 0), 0);
    if (!total) return 0;
    const order = e.tie.slice().sort((a, b) => a - b);
    return splitAmount(total, order).find((s) => s.id === e.place).amount;
  }

  // Players by standing: those still in by chips, then the others by place.
  ranking() {
    const chips = (e) => { const t = this.tables.get(e.roomId); const s = t && t.seatFor(e.id); return s ? t.liveStack(s) : 0; };
    const playing = this.alive().sort((a, b) => chips(b) - chips(a));
    const out = [...this.entries.values()].filter((e) => e.status === 'out').sort((a, b) => a.place - b.place);
    const waiting = [...this.entries.values()].filter((e) => e.status === 'registered');
    return [...playing, ...out, ...waiting];
  }

  // ---- balancing -----------------------------------------------------------------------

  rebalance() {
    for (let guard = 0; guard < 10000; guard++) {
      const view = [...this.tables.values()].map((t) => ({ id: t.roomId, number: t.number, count: t.seatedCount, seats: this.def.seats, idle: !t.hand, breaking: t.breaking }));
      const step = nextStep(view);
      if (!step) return;
      if (step.mark) this.markBreaking(this.tables.get(step.mark));
      else if (step.close) this.closeTable(this.tables.get(step.close));
      else {
        const from = this.tables.get(step.move.from);
        const who = (!from.breaking && from.nextBigBlindPlayer()) || from.seats.find(Boolean).playerId;
        this.move(who, from, this.tables.get(step.move.to));
      }
    }
    throw new Error(`${this.id}: balancing does not settle`);
  }

  markBreaking(table) {
    table.breaking = true;
    this.log(`${this.id}: table ${table.number} is broken up`);
    if (this.observer.tableBreaking) this.observer.tableBreaking(this, table);
    table.out.room('OnTournamentTableBreakMessage', {
      roomId: table.roomId,
      message: table.hand ? 'This table is being broken up: you will move to another table after this hand.' : 'This table is being broken up: you are moving to another table.',
    });
  }

  closeTable(table) {
    table.stop();
    this.tables.delete(table.roomId);
    this.closedTables.add(table.roomId);
    this.log(`${this.id}: table ${table.number} closed, ${this.tables.size} left${this.tables.size === 1 ? ' (final table)' : ''}`);
    if (this.observer.tableClosed) this.observer.tableClosed(this, table);
  }

  // Moves a player between tables: the move is announced on the old table, the player's open
  // subscriptions follow, and the seat (stack, sitting out) goes along.
  move(playerId, from, to) {
    const free = to.freeSeats();
    const seatIndex = free[this.rng.int(free.length)];
    from.out.player(playerId, 'OnSwitchRoom', {
      roomId: from.roomId, newRoomId: to.roomId, namespaceString: NAMESPACE[this.kind], pokerGameType: this.def.variant,
      pokerGameFormat: FORMAT[this.kind], tournamentTableWaitMessage: to.hand ? 'You will be dealt in at the next hand.' : '',
    });
    this.resubscribe(playerId, from.roomId, to.roomId);
    const seat = from.unseat(playerId);
    to.seatPlayer(playerId, seatIndex, seat);
    this.entries.get(playerId).roomId = to.roomId;
    if (this.observer.moved) this.observer.moved(this, playerId, from, to);
  }

  // ---- a person's moves ----------------------------------------------------------------

  // Takes the seat: the player's table, back in play.
  join(playerId) {
    const e = this.entries.get(playerId);
    if (!e) return FAIL('You are not registered for this tournament.');
    if (this.open) return FAIL('The tournament has not started yet.');
    if (this.over) return FAIL('This tournament is over.');
    if (e.status !== 'playing') return FAIL('You are out of this tournament.');
    e.joined = true;
    const table = this.tables.get(e.roomId);
    if (table.seatFor(playerId).sittingOut) table.playerOnline(playerId);
    return OK({ table });
  }

  reject(playerId) {
    const e = this.entries.get(playerId);
    if (!e) return FAIL('You are not registered for this tournament.');
    if (this.open) return FAIL('The tournament has not started yet.');
    if (this.over || e.status !== 'playing') return FAIL('This tournament is over for you.');
    e.rejected = true;
    return OK({ message: 'Your seat stays in the tournament and sits out until you open the table from your running games.' });
  }

  // ---- records -------------------------------------------------------------------------

  username(id) { return (this.directory.player(id) || {}).username || ''; }

  finishRecord(e, roomId) {
    const who = this.directory.player(e.id) || {};
    return { tournamentId: this.id, roomId, playerId: e.id, username: who.username || '', avatar: who.avatar || 0, winningChips: toChips(e.prize) };
  }

  roomRecord(table) {
    const t = table;
    return {
      tournamentId: this.id, roomId: t.roomId, roomName: t.cfg.roomName, status: t.hand ? 'Running' : 'Waiting', stake: t.cfg.stake,
      currencyType: 'coin', type: this.def.type, playerCount: t.seatedCount, maxPlayers: this.def.seats, pot: toChips(t.potTotalUnits()),
      minBuyIn: 0, maxBuyIn: 0, gameLimit: this.def.limit, isLimitGame: this.def.limit === 'limit',
      smallBlind: toChips(t.cfg.smallBlind), bigBlind: toChips(t.cfg.bigBlind), isTournament: true,
      isPasswordProtected: false, isGPSRestriction: false, isIPAddressRestriction: false,
      namespaceString: NAMESPACE[this.kind], pokerGameType: this.def.variant, pokerGameFormat: FORMAT[this.kind],
      tableNumber: t.cfg.tableNumber, name: `Table ${t.number} (${t.seatedCount} players)`,
    };
  }

  // The one table of a Sit-n-Go before its draw, as it will be listed.
  plannedRoomRecord() {
    const level = levelAt(this.def.levels, 0);
    return {
      tournamentId: this.id, roomId: `${this.id}-t1`, roomName: `${this.name} - Table 1`, status: STATUS[this.state], stake: `${toChips(level.sb)}/${toChips(level.bb)}`,
      currencyType: 'coin', type: this.def.type, playerCount: this.entries.size, maxPlayers: this.def.seats, pot: 0,
      minBuyIn: 0, maxBuyIn: 0, gameLimit: this.def.limit, isLimitGame: this.def.limit === 'limit',
      smallBlind: toChips(level.sb), bigBlind: toChips(level.bb), isTournament: true,
      isPasswordProtected: false, isGPSRestriction: false, isIPAddressRestriction: false,
      namespaceString: NAMESPACE[this.kind], pokerGameType: this.def.variant, pokerGameFormat: FORMAT[this.kind],
      tableNumber: `${this.name} #1`, name: `Table 1 (${this.entries.size} players)`,
    };
  }

  statusText() { return STATUS[this.state]; }
  buyInText() { return `${amountText(this.def.buyIn)}+${amountText(this.def.fee)}`; }
  blindsText() { const { cur } = this.levelInfo(); return `${amountText(cur.sb)}/${amountText(cur.bb)}`; }

  info(playerId, dateTime) {
    const full = this.entries.size >= this.def.maxPlayers;
    return {
      id: this.id, players: this.entries.size,
      registrationStatus: this.open ? (full ? 'Full' : 'Open') : 'Closed',
      name: this.name, gameType: this.def.type, prizePool: toChips(this.open ? this.def.buyIn * this.entries.size : this.pool),
      stacks: amountText(this.def.stack), buyIn: this.buyInText(), min_players: this.def.minPlayers, max_players: this.def.maxPlayers,
      status: this.statusText(), dateTime, isRegistered: this.entries.has(playerId), pokerGameType: this.def.variant,
    };
  }

  playersList() {
    return this.ranking().map((e, i) => {
      const t = this.tables.get(e.roomId);
      const s = t && e.status === 'playing' ? t.seatFor(e.id) : null;
      const who = this.directory.player(e.id) || {};
      return {
        id: e.id, rank: e.status === 'out' ? e.place : i + 1, name: who.username || '', avatar: String(who.avatar || 0),
        cash: s ? toChips(t.liveStack(s)) : (e.status === 'registered' ? toChips(this.def.stack) : 0), winning: toChips(e.prize),
        tableId: s ? t.number : 0,
      };
    });
  }

  tablesList() { return [...this.tables.values()].map((t) => this.roomRecord(t)); }

  payoutsList() {
    const pool = this.open ? this.def.buyIn * this.fieldSize() : this.pool;
    return prizeAmounts(pool, payoutShares(this.def, this.fieldSize())).map((amount, i) => ({ position: i + 1, amount: toChips(amount) }));
  }

  blindsList() {
    return this.def.levels.map((l, i) => ({
      index: i + 1,
      blinds: l.break ? 'Break' : `${amountText(l.sb)}/${amountText(l.bb)}${l.ante ? ` ante ${amountText(l.ante)}` : ''}`,
      duaration: Math.max(1, Math.round(this.entryLength(l) / 60)),
    }));
  }

  // Every tournament chip: on the tables and in the ledger. Equal to `issued` at all times.
  chips() {
    let sum = 0;
    for (const t of this.tables.values()) sum += t.chipsOnTable();
    for (const v of this.ledger.values()) sum += v;
    return sum;
  }

  // ---- timers --------------------------------------------------------------------------

  setTimer(name, ms, fn) {
    this.clearTimer(name);
    this.timers[name] = this.clock.setTimeout(() => { this.timers[name] = null; fn(); }, ms);
  }

  clearTimer(name) { if (this.timers[name]) { this.clock.clearTimeout(this.timers[name]); this.timers[name] = null; } }

  clearAllTimers() {
    for (const name of Object.keys(this.timers)) this.clearTimer(name);
    for (const o of this.offers.values()) this.clock.clearTimeout(o.timer);
    this.offers.clear();
  }
}

module.exports = { Tournament, NAMESPACE, FORMAT, STATUS, ordinal };
