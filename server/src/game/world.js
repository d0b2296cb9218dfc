'use strict';
// All tables of the server with their bots, independent of the network: the socket layer
// and the measured runs both drive this.
const { Table } = require('./table');
const { childRng } = require('../engine/rng');

const BOT_NAMES = ['ada', 'boris', 'chen', 'dora', 'emil', 'fatima', 'gus', 'hana', 'igor', 'june', 'kofi', 'lena', 'milo', 'nora', 'otto', 'pia'];
const BOT_BALANCE = 1_000_000_000; // units; bots buy in from this and never run dry in practice

class World {
  // opts: { store, clock, tables: [config], botsPerTable, seed, timing, outFor(table) -> out, log }
  constructor(opts) {
    this.store = opts.store;
    this.clock = opts.clock;
    this.log = opts.log || (() => {});
    this.botsPerTable = opts.botsPerTable ?? 3;
    this.players = new Map(); // id -> { id, username, avatar, isBot, profilePicUrl }
    this.pictureUrl = opts.pictureUrl || (() => '');
    this.rng = childRng(opts.seed, 'world');
    this.tables = new Map();
    this.byNamespace = new Map();
    this.handsPlayed = 0;
    this.onHand = opts.onHand || null;
    const directory = { player: (id) => this.player(id) };
    for (const cfg of opts.tables) {
      const table = new Table(cfg, {
        clock: this.clock, rng: childRng(opts.seed, cfg.roomId), out: opts.outFor(cfg), bank: this.store,
        directory, timing: opts.timing, log: this.log,
      });
      table.onHandFinished = (t) => { this.handsPlayed += 1; this.tendBots(t); if (this.onHand) this.onHand(t); };
      this.tables.set(cfg.roomId, table);
      this.byNamespace.set(cfg.namespace, table);
    }
    this.bots = new Map(); // roomId -> [bot ids]
    for (const cfg of opts.tables) this.bots.set(cfg.roomId, this.makeBots(cfg));
  }

  player(id) {
    if (!this.players.has(id)) {
      const row = this.store.findById(id);
      if (!row) return null;
      this.players.set(id, { id, username: row.username, avatar: row.avatar, isBot: !!row.is_bot, profilePicUrl: this.pictureUrl(id) });
    }
    return this.players.get(id);
  }

  forget(id) { this.players.delete(id); }

  makeBots(cfg) {
    const count = Math.min(this.botsPerTable, cfg.maxPlayers - 1);
    const ids = [];
    for (let k = 0; k < count; k++) {
      const username = `bot_${BOT_NAMES[(Number(cfg.tableNumber) * 3 + k) % BOT_NAMES.length]}_${cfg.tableNumber}`;
      let row = this.store.findByUsername(username);
      if (!row) row = this.store.createPlayer({ username, name: username, chips: BOT_BALANCE, avatar: (k * 5 + Number(cfg.tableNumber)) % 12, isBot: true });
      ids.push(row.id);
    }
    return ids;
  }

  start() { for (const t of this.tables.values()) this.tendBots(t); }

  // Bots keep a person company and keep a seat open for the next one: a lone player always
  // gets a bot to play against, and a full table loses a bot between hands whenever at least
  // two players stay. A bot short of chips tops up to the table maximum.
  tendBots(table) {
    if (table.stopped) return;
    const ids = this.bots.get(table.roomId) || [];
    const seated = ids.filter((id) => table.seatOf(id) >= 0);
    if (table.freeSeats().length === 0 && table.playerCount - 1 >= 2) {
      const idle = seated.find((id) => !table.inRunningHand(id));
      if (idle) table.leave(idle);
    }
    for (const id of seated) {
      const seat = table.seatFor(id);
      if (!seat || seat.leaving || table.inRunningHand(id)) continue;
      if (seat.stack < table.cfg.minBuyIn) {
        const add = table.cfg.maxBuyIn - seat.stack;
        if (add > 0) table.addChips(id, add, this.store.balance(id));
      }
    }
    for (const id of ids) {
      if (table.seatOf(id) >= 0) continue;
      const free = table.freeSeats();
      const lonely = free.length >= 1 && table.playerCount < 2;
      if (free.length < 2 && !lonely) break;
      table.join(id, free[this.rng.int(free.length)], table.cfg.maxBuyIn);
    }
  }

  // Every chip the server holds: balances, seats and pots.
  totalChips() {
    let sum = 0;
    for (const row of this.store.db.prepare('SELECT chips FROM players').all()) sum += row.chips;
    for (const t of this.tables.values()) sum += t.chipsOnTable();
    return sum;
  }

  // The record of a finished hand no store keeps (one among bots only), while it is the last
  // hand of its table; null otherwise.
  unstoredHand(gameId) {
    for (const t of this.tables.values()) {
      const r = t.unstoredHand(gameId);
      if (r) return r;
    }
    return null;
  }

  stop() { for (const t of this.tables.values()) t.stop(); }
}

module.exports = { World };
