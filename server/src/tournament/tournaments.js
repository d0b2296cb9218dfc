'use strict';
// All tournaments of the server: one Sit-n-Go of each kind always open for registration (a new
// one opens as soon as one starts), and the next scheduled tournament of each kind open until
// its start time. Finished ones stay listed for a while. Bots for the tournaments come from a
// pool of bot accounts of their own.
const { Tournament } = require('./tournament');
const { childRng } = require('../engine/rng');

const BOT_NAMES = ['ada', 'boris', 'chen', 'dora', 'emil', 'fatima', 'gus', 'hana', 'igor', 'june', 'kofi', 'lena', 'milo', 'nora', 'otto', 'pia'];
const BOT_BALANCE = 1_000_000_000;
const DEFAULT_TIMING = { countdownSeconds: 10, rebuySeconds: 20, botFillSeconds: 30, levelSeconds: null, breakSeconds: null, keepFinishedMinutes: 15 };

// Start date and time as the lobby shows it, in the given time zone (UTC when unknown).
function formatStart(ms, timeZone) {
  let zone = 'UTC';
  if (typeof timeZone === 'string' && timeZone && timeZone.length <= 64) {
    try { new Intl.DateTimeFormat('en-GB', { timeZone }); zone = timeZone; } catch (_) { zone = 'UTC'; }
  }
  const parts = Object.fromEntries(new Intl.DateTimeFormat('en-GB', {
    timeZone: zone, day: '2-digit', month: '2-digit', year: 'numeric', hour: '2-digit', minute: '2-digit', hourCycle: 'h23', timeZoneName: 'short',
  }).formatToParts(new Date(ms)).map((p) => [p.type, p.value]));
  return `${parts.day}/${parts.month}/${parts.year} ${parts.hour}:${parts.minute} ${parts.timeZoneName}`;
}

class Tournaments {
  // opts: { store, clock, seed, directory, outFor(cfg), notify(playerId, event, payload),
  //         resubscribe(playerId, fromRoomId, toRoomId), set: { sitAndGo, scheduled } (built),
  //         tableTiming, timing, timezone, observer, log }
  constructor(opts) {
    this.store = opts.store;
    this.clock = opts.clock;
    this.seed = opts.seed;
    this.directory = opts.directory;
    this.outFor = opts.outFor;
    this.notify = opts.notify || (() => {});
    this.resubscribe = opts.resubscribe || (() => {});
    this.set = opts.set;
    this.tableTiming = opts.tableTiming || {};
    this.timing = { ...DEFAULT_TIMING, ...(opts.timing || {}) };
    this.timezone = opts.timezone;
    this.observer = opts.observer || {};
    this.log = opts.log || (() => {});
    this.rng = childRng(opts.seed, 'tournaments');
    // Ids carry a tag of this run, so an id from before a restart never names a new tournament.
    this.tag = this.rng.int(0x10000).toString(16).padStart(4, '0');
    this.all = new Map(); // id -> Tournament
    this.serial = new Map(); // template key -> count
    this.freeBots = [];
    this.botSeq = 0;
    this.timers = new Set();
    this.stopped = false;
    this.bots = { take: (n) => this.takeBots(n), release: (ids) => this.freeBots.push(...ids) };
  }

  start() {
    for (const def of this.set.sitAndGo) this.open(def);
    for (const def of this.set.scheduled) this.open(def);
  }

  // Calls off every tournament that has not finished; everyone gets back what they paid.
  stop() {
    this.stopped = true;
    for (const h of this.timers) this.clock.clearTimeout(h);
    this.timers.clear();
    for (const t of this.all.values()) t.cancel('the server is stopping.');
  }

  after(ms, fn) {
    const h = this.clock.setTimeout(() => { this.timers.delete(h); fn(); }, ms);
    this.timers.add(h);
    return h;
  }

  // The next start of a scheduled kind: its slots are every `everyMinutes` from the offset.
  nextSlot(def, after) {
    const every = def.everyMinutes * 60_000;
    const offset = def.offsetMinutes * 60_000;
    return (Math.floor((after - offset) / every) + 1) * every + offset;
  }

  open(def, after = this.clock.now()) {
    if (this.stopped) return null;
    const n = (this.serial.get(`${def.kind}${def.key}`) || 0) + 1;
    this.serial.set(`${def.kind}${def.key}`, n);
    const id = `${def.kind}${def.key}-${this.tag}-${n}`;
    const startsAt = def.kind === 'mtt' ? this.nextSlot(def, after) : null;
    const t = new Tournament(def, {
      id, startsAt, clock: this.clock, rng: childRng(this.seed, id), rngFor: (label) => childRng(this.seed, label),
      store: this.store, directory: this.directory, outFor: this.outFor, notify: this.notify, resubscribe: this.resubscribe,
      bots: this.bots, tableTiming: this.tableTiming, timing: this.timing, observer: this.observer, log: this.log,
      onChange: (x) => this.changed(x),
    });
    t.seenState = t.state;
    this.all.set(id, t);
    if (startsAt !== null) t.timers.begin = this.clock.setTimeout(() => { t.timers.begin = null; t.begin(); }, startsAt - this.clock.now());
    return t;
  }

  // A tournament that leaves registration makes room for the next of its kind; finished and
  // called-off ones are dropped from the lists after a while.
  changed(t) {
    if (t.seenState === t.state) return;
    const was = t.seenState;
    t.seenState = t.state;
    if (was === 'registering' && !this.stopped) this.open(t.def, Math.max(t.startsAt ?? 0, this.clock.now()));
    if (t.over && !this.stopped) {
      const keep = t.state === 'cancelled' && !t.entrants ? 0 : this.timing.keepFinishedMinutes * 60_000;
      this.after(keep, () => { if (this.all.get(t.id) === t) this.all.delete(t.id); });
    }
  }

  takeBots(n) {
    const ids = [];
    while (ids.length < n) {
      if (this.freeBots.length) { ids.push(this.freeBots.shift()); continue; }
      const k = ++this.botSeq;
      const username = `bot_${BOT_NAMES[k % BOT_NAMES.length]}_t${k}`;
      let row = this.store.findByUsername(username);
      if (!row) row = this.store.createPlayer({ username, name: username, chips: BOT_BALANCE, avatar: k % 12, isBot: true });
      ids.push(row.id);
    }
    return ids;
  }

  // ---- look-ups ------------------------------------------------------------------------

  get(id, kind) {
    const t = typeof id === 'string' ? this.all.get(id) : undefined;
    return t && (!kind || t.kind === kind) ? t : null;
  }

  list(kind) { return [...this.all.values()].filter((t) => t.kind === kind); }

  // A live tournament table of a kind by its room id.
  table(kind, roomId) {
    if (typeof roomId !== 'string') return null;
    for (const t of this.all.values()) {
      if (t.kind !== kind) continue;
      const table = t.tables.get(roomId);
      if (table) return { tournament: t, table };
    }
    return null;
  }

  // The tournament of a table that has been broken up or has closed.
  closedTable(kind, roomId) {
    for (const t of this.all.values()) if (t.kind === kind && t.closedTables.has(roomId)) return t;
    return null;
  }

  // Tables where a player sits in a tournament being played.
  seatedTables(playerId) {
    const out = [];
    for (const t of this.all.values()) {
      const table = t.inPlay ? t.tableOf(playerId) : null;
      if (table) out.push({ tournament: t, table });
    }
    return out;
  }

  dateTime(t, timeZone = this.timezone) { return t.startsAt === null ? '' : formatStart(t.startsAt, timeZone); }

  // ---- lobby lists ---------------------------------------------------------------------

  // filters: { pokerGameType, game, maxPlayer, tableSpeed } as the lobby sends them; "all" or a
  // missing value does not filter. Registering tournaments come first, then those in play,
  // then finished ones.
  filtered(kind, f) {
    const norm = (v) => (typeof v === 'string' && v.trim() ? v.trim().toLowerCase() : 'all');
    const variant = norm(f.pokerGameType), limit = norm(f.game), seats = norm(f.maxPlayer), speed = norm(f.tableSpeed);
    const rank = (t) => (t.open ? 0 : t.inPlay ? 1 : 2);
    return this.list(kind).filter((t) =>
      (variant === 'all' || t.def.variant === variant) &&
      (limit === 'all' || t.def.limit === limit) &&
      (seats === 'all' || t.def.seats === parseInt(seats, 10)) &&
      (speed === 'all' || kind === 'sng' || t.def.speed === speed))
      .sort((a, b) => rank(a) - rank(b) || (a.startsAt ?? 0) - (b.startsAt ?? 0) || a.def.key - b.def.key);
  }

  sngLobby(f) {
    return this.filtered('sng', f).map((t) => ({
      id: t.id, roomId: `${t.id}-t1`, type: t.def.type, name: t.name, seat: `${t.entries.size}/${t.def.seats}`,
      blinds: t.blindsText(), buyIn: t.buyInText(), status: t.statusText(), pokerGameType: t.def.variant,
    }));
  }

  scheduledLobby(f) {
    return this.filtered('mtt', f).map((t) => ({
      type: t.def.type, tournamentId: t.id, name: t.name, buyIn: t.buyInText(), status: t.statusText(),
      players: t.entries.size, dateTime: this.dateTime(t), pokerGameType: t.def.variant,
    }));
  }
}

module.exports = { Tournaments, formatStart, DEFAULT_TIMING };
