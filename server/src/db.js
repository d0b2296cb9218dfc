'use strict';
// SQLite storage: accounts with their chip balances, the chips each player has on a table,
// what each player has paid into a tournament that has not finished, finished hands with each
// player's result, and the ledger of a person's credits and debits (transfers, tournament
// buy-ins, refunds and prizes). Every chip movement between balances, tables and tournaments is
// one transaction together with its ledger rows, so a stop at any moment leaves balances,
// seats, entries and the ledger consistent.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');

const SCHEMA = `
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  password_hash TEXT,
  chips INTEGER NOT NULL DEFAULT 0 CHECK (chips >= 0),
  avatar INTEGER NOT NULL DEFAULT 0,
  is_bot INTEGER NOT NULL DEFAULT 0,
  device_id TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS seats (
  player_id TEXT NOT NULL REFERENCES players(id),
  room_id TEXT NOT NULL,
  chips INTEGER NOT NULL CHECK (chips >= 0),
  PRIMARY KEY (player_id, room_id)
);
CREATE TABLE IF NOT EXISTS hands (
  game_id TEXT PRIMARY KEY,
  room_id TEXT NOT NULL,
  game_number TEXT NOT NULL,
  started_at TEXT NOT NULL,
  data TEXT NOT NULL
);
-- won, net and cash are added by addHandResults (also to databases from before them).
CREATE TABLE IF NOT EXISTS hand_players (
  game_id TEXT NOT NULL REFERENCES hands(game_id),
  player_id TEXT NOT NULL,
  started_at TEXT NOT NULL,
  PRIMARY KEY (game_id, player_id)
);
CREATE TABLE IF NOT EXISTS ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id TEXT NOT NULL REFERENCES players(id),
  at TEXT NOT NULL,
  chips INTEGER NOT NULL CHECK (chips > 0),
  is_credit INTEGER NOT NULL,
  kind TEXT NOT NULL,
  other_id TEXT REFERENCES players(id),
  label TEXT NOT NULL DEFAULT '',
  ref TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ledger_by_player ON ledger(player_id, id);
CREATE INDEX IF NOT EXISTS hand_players_by_player ON hand_players(player_id, started_at);
CREATE TABLE IF NOT EXISTS tournament_entries (
  tournament_id TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  paid INTEGER NOT NULL CHECK (paid >= 0),
  PRIMARY KEY (tournament_id, player_id)
);
`;

class Store {
  constructor(file) {
    if (file !== ':memory:') fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
    this.db = new Database(file);
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('foreign_keys = ON');
    this.db.exec(SCHEMA);
    this.addHandResults();
    this.addPlayerResults();
    const q = (sql) => this.db.prepare(sql);
    this.q = {
      byName: q('SELECT * FROM players WHERE username = ?'),
      byId: q('SELECT * FROM players WHERE id = ?'),
      byEmail: q('SELECT * FROM players WHERE email = ? AND is_bot = 0'),
      insert: q(`INSERT INTO players (id, username, name, email, password_hash, chips, avatar, is_bot, created_at, updated_at)
                 VALUES (@id, @username, @name, @email, @password_hash, @chips, @avatar, @is_bot, @now, @now)`),
      chips: q('SELECT chips FROM players WHERE id = ?'),
      debit: q("UPDATE players SET chips = chips - ?, updated_at = ? WHERE id = ? AND chips >= ?"),
      credit: q("UPDATE players SET chips = chips + ?, updated_at = ? WHERE id = ?"),
      device: q('UPDATE players SET device_id = ?, updated_at = ? WHERE id = ?'),
      seatInsert: q('INSERT INTO seats (player_id, room_id, chips) VALUES (?, ?, ?)'),
      seatAdd: q('UPDATE seats SET chips = chips + ? WHERE player_id = ? AND room_id = ?'),
      seatSet: q('UPDATE seats SET chips = ? WHERE player_id = ? AND room_id = ?'),
      seatDelete: q('DELETE FROM seats WHERE player_id = ? AND room_id = ?'),
      handInsert: q('INSERT INTO hands (game_id, room_id, game_number, started_at, data) VALUES (?, ?, ?, ?, ?)'),
      handPlayerInsert: q('INSERT INTO hand_players (game_id, player_id, started_at, won, net, cash) VALUES (?, ?, ?, ?, ?, ?)'),
      hand: q('SELECT * FROM hands WHERE game_id = ?'),
      handsOf: q(`SELECT h.* FROM hand_players hp JOIN hands h ON h.game_id = hp.game_id
                  WHERE hp.player_id = ? ORDER BY hp.started_at DESC, h.game_id LIMIT ? OFFSET ?`),
      handsCount: q('SELECT COUNT(*) AS n FROM hand_players WHERE player_id = ?'),
      totalChips: q(`SELECT (SELECT COALESCE(SUM(chips), 0) FROM players) + (SELECT COALESCE(SUM(chips), 0) FROM seats)
                          + (SELECT COALESCE(SUM(paid), 0) FROM tournament_entries) AS n`),
      entryInsert: q('INSERT INTO tournament_entries (tournament_id, player_id, paid) VALUES (?, ?, ?)'),
      entryAdd: q('UPDATE tournament_entries SET paid = paid + ? WHERE tournament_id = ? AND player_id = ?'),
      entry: q('SELECT paid FROM tournament_entries WHERE tournament_id = ? AND player_id = ?'),
      entryDelete: q('DELETE FROM tournament_entries WHERE tournament_id = ? AND player_id = ?'),
      entriesOf: q('SELECT player_id, paid FROM tournament_entries WHERE tournament_id = ?'),
      entriesDelete: q('DELETE FROM tournament_entries WHERE tournament_id = ?'),
      rename: q('UPDATE players SET username = ?, updated_at = ? WHERE id = ?'),
      avatar: q('UPDATE players SET avatar = ?, updated_at = ? WHERE id = ?'),
      passwordHash: q('UPDATE players SET password_hash = ?, updated_at = ? WHERE id = ? AND is_bot = 0'),
      // Bots play tournaments all day; only people have a ledger.
      ledgerInsert: q(`INSERT INTO ledger (player_id, at, chips, is_credit, kind, other_id, label, ref)
                       SELECT id, @at, @chips, @credit, @kind, @other, @label, @ref FROM players WHERE id = @player AND is_bot = 0`),
      ledgerOf: q(`SELECT l.at, l.chips, l.is_credit, l.kind, COALESCE(o.username, l.label) AS from_to
                   FROM ledger l LEFT JOIN players o ON o.id = l.other_id
                   WHERE l.player_id = ? ORDER BY l.id DESC LIMIT ?`),
      // A person's totals grow with each stored hand. Net winnings and the biggest pot count
      // cash tables only (tournament chips are not balance chips).
      resultAdd: q(`INSERT INTO player_results (player_id, played, won, net, biggest)
                    SELECT id, 1, @won > 0, @net, @biggest FROM players WHERE id = @player AND is_bot = 0
                    ON CONFLICT (player_id) DO UPDATE SET played = played + 1, won = won + excluded.won,
                      net = net + excluded.net, biggest = MAX(biggest, excluded.biggest)`),
      // The ranking: net winnings, then hands won, then the name.
      ranked: q(`SELECT r.player_id AS id, p.username, r.played, r.won, r.net, r.biggest
                 FROM player_results r JOIN players p ON p.id = r.player_id
                 ORDER BY r.net DESC, r.won DESC, p.username LIMIT ?`),
      resultOf: q(`SELECT r.player_id AS id, p.username, r.played, r.won, r.net, r.biggest
                   FROM player_results r JOIN players p ON p.id = r.player_id WHERE r.player_id = ?`),
      ahead: q(`SELECT COUNT(*) AS n FROM player_results r JOIN players p ON p.id = r.player_id
                WHERE r.net > @net OR (r.net = @net AND (r.won > @won OR (r.won = @won AND p.username < @username)))`),
    };
    this.recoverSeats();
    this.recoverTournaments();
  }

  now() { return new Date().toISOString(); }

  // Hand results per player (what the player won and the net result of the hand, and whether
  // it was a cash table) came later than the hands: a database from before gets the columns,
  // filled from the stored hands.
  addHandResults() {
    const cols = new Set(this.db.prepare('PRAGMA table_info(hand_players)').all().map((c) => c.name));
    if (cols.has('net')) return;
    this.db.transaction(() => {
      this.db.exec(`ALTER TABLE hand_players ADD COLUMN won INTEGER NOT NULL DEFAULT 0;
                    ALTER TABLE hand_players ADD COLUMN net INTEGER NOT NULL DEFAULT 0;
                    ALTER TABLE hand_players ADD COLUMN cash INTEGER NOT NULL DEFAULT 1;`);
      const set = this.db.prepare('UPDATE hand_players SET won = ?, net = ?, cash = ? WHERE game_id = ? AND player_id = ?');
      for (const h of this.db.prepare('SELECT game_id, room_id, data FROM hands').all()) {
        const cash = /^room-\d+$/.test(h.room_id) ? 1 : 0; // tournament tables are <tournament id>-t<n>
        for (const [id, r] of handResults(JSON.parse(h.data))) set.run(r.won, r.net, cash, h.game_id, id);
      }
    })();
  }

  // Each person's totals over the stored hands, kept up to date hand by hand so the leaderboard
  // reads one row per person; a database from before them gets them from hand_players.
  addPlayerResults() {
    if (this.db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'player_results'").get()) return;
    this.db.transaction(() => {
      this.db.exec(`CREATE TABLE player_results (
                      player_id TEXT PRIMARY KEY REFERENCES players(id),
                      played INTEGER NOT NULL, won INTEGER NOT NULL, net INTEGER NOT NULL, biggest INTEGER NOT NULL);
                    CREATE INDEX player_results_rank ON player_results(net DESC, won DESC);
                    INSERT INTO player_results (player_id, played, won, net, biggest)
                      SELECT hp.player_id, COUNT(*), SUM(hp.won > 0), SUM(CASE WHEN hp.cash THEN hp.net ELSE 0 END),
                             MAX(CASE WHEN hp.cash THEN hp.won ELSE 0 END)
                      FROM hand_players hp JOIN players p ON p.id = hp.player_id WHERE p.is_bot = 0 GROUP BY hp.player_id;`);
    })();
  }

  // Chips left on tables by a process that stopped without settling go back to the balances.
  recoverSeats() {
    this.db.transaction(() => {
      this.db.exec('UPDATE players SET chips = chips + (SELECT COALESCE(SUM(s.chips), 0) FROM seats s WHERE s.player_id = players.id)');
      this.db.exec('DELETE FROM seats');
    })();
  }

  // What players paid into tournaments a stopped process did not finish goes back to them.
  recoverTournaments() {
    this.db.transaction(() => {
      this.db.prepare(`INSERT INTO ledger (player_id, at, chips, is_credit, kind, label, ref)
        SELECT e.player_id, ?, e.paid, 1, 'refund',
               COALESCE((SELECT l.label FROM ledger l WHERE l.ref = e.tournament_id AND l.player_id = e.player_id ORDER BY l.id DESC LIMIT 1), 'Tournament'),
               e.tournament_id
        FROM tournament_entries e JOIN players p ON p.id = e.player_id WHERE p.is_bot = 0 AND e.paid > 0`).run(this.now());
      this.db.exec('UPDATE players SET chips = chips + (SELECT COALESCE(SUM(e.paid), 0) FROM tournament_entries e WHERE e.player_id = players.id)');
      this.db.exec('DELETE FROM tournament_entries');
    })();
  }

  findByUsername(username) { return this.q.byName.get(username) || null; }
  findById(id) { return this.q.byId.get(id) || null; }
  findByEmail(email) { return this.q.byEmail.get(email) || null; }

  createPlayer({ username, name = '', email = '', passwordHash = null, chips, avatar = 0, isBot = false }) {
    const id = crypto.randomBytes(12).toString('hex');
    this.q.insert.run({ id, username, name, email, password_hash: passwordHash, chips, avatar, is_bot: isBot ? 1 : 0, now: this.now() });
    return this.findById(id);
  }

  setDevice(id, deviceId) { this.q.device.run(deviceId, this.now(), id); }
  setAvatar(id, avatar) { this.q.avatar.run(avatar, this.now(), id); }
  setPasswordHash(id, hash) { this.q.passwordHash.run(hash, this.now(), id); }
  // The UNIQUE constraint is the last word on a name taken meanwhile: it throws.
  rename(id, username) { this.q.rename.run(username, this.now(), id); }

  // A ledger row; nothing for an amount of 0 (a free tournament).
  ledger(row) {
    if (!(row.chips > 0)) return;
    this.q.ledgerInsert.run({ at: this.now(), other: null, label: '', ref: '', ...row });
  }

  // ---- transfers between players ---------------------------------------------------------

  // Moves `units` from one balance to the other with a ledger row for each side, all or
  // nothing. False when the sender's balance does not cover it; throws (and moves nothing)
  // when a write fails.
  transfer(fromId, toId, units) {
    return this.db.transaction(() => {
      const at = this.now();
      if (this.q.debit.run(units, at, fromId, units).changes !== 1) return false;
      if (this.q.credit.run(units, at, toId).changes !== 1) throw new Error('the receiver of a transfer is gone');
      this.ledger({ player: fromId, chips: units, credit: 0, kind: 'transfer', other: toId });
      this.ledger({ player: toId, chips: units, credit: 1, kind: 'transfer', other: fromId });
      return true;
    })();
  }

  // A person's credits and debits, newest first: { at, chips, is_credit, kind, from_to }.
  purchases(playerId, limit) { return this.q.ledgerOf.all(playerId, limit); }

  // The best `limit` people with a stored hand, best first: { id, username, played, won, net,
  // biggest }.
  results(limit = -1) { return this.q.ranked.all(limit); }

  // A person's totals and place in the ranking (1 the best), or null without a stored hand.
  resultOf(playerId) {
    const r = this.q.resultOf.get(playerId);
    return r ? { ...r, rank: this.q.ahead.get(r).n + 1 } : null;
  }
  balance(id) { const r = this.q.chips.get(id); return r ? r.chips : 0; }

  // ---- the bank the tables use -----------------------------------------------------------

  moveToTable(playerId, roomId, units) {
    return this.db.transaction(() => {
      if (this.q.debit.run(units, this.now(), playerId, units).changes !== 1) return false;
      this.q.seatInsert.run(playerId, roomId, units);
      return true;
    })();
  }

  addToTable(playerId, roomId, units) {
    return this.db.transaction(() => {
      if (this.q.debit.run(units, this.now(), playerId, units).changes !== 1) return false;
      this.q.seatAdd.run(units, playerId, roomId);
      return true;
    })();
  }

  moveFromTable(playerId, roomId, units) {
    this.db.transaction(() => {
      this.q.credit.run(units, this.now(), playerId);
      this.q.seatDelete.run(playerId, roomId);
    })();
  }

  // A player leaving during a hand takes the stack; the seat row keeps what is in the pot,
  // so that a crash before the hand settles refunds it like everyone else's.
  leaveDuringHand(playerId, roomId, units, inPot) {
    this.db.transaction(() => {
      this.q.credit.run(units, this.now(), playerId);
      this.q.seatSet.run(inPot, playerId, roomId);
    })();
  }

  credit(playerId, units) { this.q.credit.run(units, this.now(), playerId); }

  // A finished hand: its record with each player's result, and the seats' stacks. `cash` is
  // false for tournament tables, whose chips are not balance chips.
  settleHand(roomId, record, seats, { cash = true } = {}) {
    this.db.transaction(() => {
      if (record) {
        this.q.handInsert.run(record.gameId, roomId, record.gameNumber, record.startedAt, JSON.stringify(record));
        const results = handResults(record);
        for (const p of record.players) {
          const r = results.get(p.id) || { won: 0, net: 0 };
          this.q.handPlayerInsert.run(record.gameId, p.id, record.startedAt, r.won, r.net, cash ? 1 : 0);
          this.q.resultAdd.run({ player: p.id, won: r.won, net: cash ? r.net : 0, biggest: cash ? r.won : 0 });
        }
      }
      for (const s of seats) this.q.seatSet.run(s.stack, s.playerId, roomId);
    })();
  }

  // ---- the bank tournaments use ----------------------------------------------------------
  // `label`, the tournament's name, is the other party of the ledger rows.

  // Takes `units` from the balance into the tournament entry (a registration or a re-buy).
  payIntoTournament(tournamentId, playerId, units, label = '') {
    return this.db.transaction(() => {
      if (this.q.debit.run(units, this.now(), playerId, units).changes !== 1) return false;
      const again = !!this.q.entry.get(tournamentId, playerId);
      if (again) this.q.entryAdd.run(units, tournamentId, playerId);
      else this.q.entryInsert.run(tournamentId, playerId, units);
      this.ledger({ player: playerId, chips: units, credit: 0, kind: again ? 'rebuy' : 'buyin', label, ref: tournamentId });
      return true;
    })();
  }

  // Gives a player back everything paid into the tournament; returns the amount.
  refundEntry(tournamentId, playerId, label = '') {
    return this.db.transaction(() => {
      const e = this.q.entry.get(tournamentId, playerId);
      if (!e) return 0;
      this.q.credit.run(e.paid, this.now(), playerId);
      this.q.entryDelete.run(tournamentId, playerId);
      if (e.paid > 0) this.ledger({ player: playerId, chips: e.paid, credit: 1, kind: 'refund', label, ref: tournamentId });
      return e.paid;
    })();
  }

  refundTournament(tournamentId, label = '') {
    this.db.transaction(() => {
      for (const e of this.q.entriesOf.all(tournamentId)) {
        this.q.credit.run(e.paid, this.now(), e.player_id);
        if (e.paid > 0) this.ledger({ player: e.player_id, chips: e.paid, credit: 1, kind: 'refund', label, ref: tournamentId });
      }
      this.q.entriesDelete.run(tournamentId);
    })();
  }

  // The end of a tournament: prizes to the balances and the entries closed, in one step.
  payTournament(tournamentId, prizes, label = '') {
    this.db.transaction(() => {
      for (const { playerId, units } of prizes) {
        if (units <= 0) continue;
        this.q.credit.run(units, this.now(), playerId);
        this.ledger({ player: playerId, chips: units, credit: 1, kind: 'prize', label, ref: tournamentId });
      }
      this.q.entriesDelete.run(tournamentId);
    })();
  }

  paidInto(tournamentId, playerId) { const e = this.q.entry.get(tournamentId, playerId); return e ? e.paid : 0; }

  hand(gameId) {
    const r = this.q.hand.get(gameId);
    return r ? JSON.parse(r.data) : null;
  }

  handsOf(playerId, limit, offset) { return this.q.handsOf.all(playerId, limit, offset).map((r) => JSON.parse(r.data)); }
  handsCount(playerId) { return this.q.handsCount.get(playerId).n; }
  totalChips() { return this.q.totalChips.get().n; }

  close() { this.db.close(); }
}

// Each player's result of a stored hand: `won` what the pots paid the player, `net` that less
// what the player put in (blinds, antes, bets, less an uncalled bet that came back). The nets
// of a hand add up to 0: there is no rake.
function handResults(record) {
  const out = new Map(record.players.map((p) => [p.id, { won: p.won || 0, net: p.won || 0 }]));
  for (const e of record.events) {
    const r = out.get(e.id);
    if (!r || !e.amount) continue;
    r.net += e.kind === 'return' ? e.amount : -e.amount;
  }
  return out;
}

module.exports = { Store, handResults };
