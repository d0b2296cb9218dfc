'use strict';
// SQLite storage: accounts with their chip balances, the chips each player has on a table,
// what each player has paid into a tournament that has not finished, and finished hands. Every
// chip movement between a balance and a table or a tournament is one transaction, so a stop at
// any moment leaves balances, seats and entries consistent.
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
CREATE TABLE IF NOT EXISTS hand_players (
  game_id TEXT NOT NULL REFERENCES hands(game_id),
  player_id TEXT NOT NULL,
  started_at TEXT NOT NULL,
  PRIMARY KEY (game_id, player_id)
);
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
      handPlayerInsert: q('INSERT INTO hand_players (game_id, player_id, started_at) VALUES (?, ?, ?)'),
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
    };
    this.recoverSeats();
    this.recoverTournaments();
  }

  now() { return new Date().toISOString(); }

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

  settleHand(roomId, record, seats) {
    this.db.transaction(() => {
      if (record) {
        this.q.handInsert.run(record.gameId, roomId, record.gameNumber, record.startedAt, JSON.stringify(record));
        for (const p of record.players) this.q.handPlayerInsert.run(record.gameId, p.id, record.startedAt);
      }
      for (const s of seats) this.q.seatSet.run(s.stack, s.playerId, roomId);
    })();
  }

  // ---- the bank tournaments use ----------------------------------------------------------

  // Takes `units` from the balance into the tournament entry (a registration or a re-buy).
  payIntoTournament(tournamentId, playerId, units) {
    return this.db.transaction(() => {
      if (this.q.debit.run(units, this.now(), playerId, units).changes !== 1) return false;
      if (this.q.entry.get(tournamentId, playerId)) this.q.entryAdd.run(units, tournamentId, playerId);
      else this.q.entryInsert.run(tournamentId, playerId, units);
      return true;
    })();
  }

  // Gives a player back everything paid into the tournament; returns the amount.
  refundEntry(tournamentId, playerId) {
    return this.db.transaction(() => {
      const e = this.q.entry.get(tournamentId, playerId);
      if (!e) return 0;
      this.q.credit.run(e.paid, this.now(), playerId);
      this.q.entryDelete.run(tournamentId, playerId);
      return e.paid;
    })();
  }

  refundTournament(tournamentId) {
    this.db.transaction(() => {
      for (const e of this.q.entriesOf.all(tournamentId)) this.q.credit.run(e.paid, this.now(), e.player_id);
      this.q.entriesDelete.run(tournamentId);
    })();
  }

  // The end of a tournament: prizes to the balances and the entries closed, in one step.
  payTournament(tournamentId, prizes) {
    this.db.transaction(() => {
      for (const { playerId, units } of prizes) if (units > 0) this.q.credit.run(units, this.now(), playerId);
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

module.exports = { Store };
