'use strict';
// Each player's result of every stored hand (what the pots paid, the net of the hand), as the
// leaderboard reads them: from hands a real table plays, and in a database from before the
// results were kept.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Table } = require('../src/game/table');
const { ManualClock } = require('../src/game/clock');
const { Store } = require('../src/db');
const { seededRng } = require('../src/engine/rng');
const { buildTables } = require('../src/config');

const TIMING = { startDelay: 10, roundPause: 0, runoutPause: 0, resetDelay: 10, botThink: [0, 0], turnSeconds: 10 };

// Three players at a no-limit table play `hands` hands with seeded random choices (folds,
// checks, calls, bets and raises of every size, all-ins); returns each one's stack change.
function playHands(store, hands, seed) {
  const clock = new ManualClock();
  const cfg = buildTables([{ name: 'T', variant: 'texas', limit: 'no_limit', seats: 3, sb: 1, bb: 2, min: 40, max: 200 }])[0];
  const ids = ['ann', 'bob', 'cat'].map((u) => store.createPlayer({ username: u, chips: 100000 }).id);
  const directory = { player: (id) => { const r = store.findById(id); return r && { id, username: r.username, avatar: 0, isBot: false }; } };
  const table = new Table(cfg, { clock, rng: seededRng(seed), out: { room() {}, player() {} }, bank: store, directory, timing: TIMING });
  ids.forEach((id, i) => table.join(id, i, 10000));
  const rng = seededRng(seed + 1);
  let finished = 0;
  table.onHandFinished = () => { finished += 1; };
  // An action can open the next turn at once, with nothing but its timeout on the clock: every
  // open turn is answered before the clock moves on, so nobody times out.
  clock.runUntil(() => {
    while (finished < hands && table.turn) {
      const id = table.turn.playerId;
      const l = table.hand.legalActions(id);
      const roll = rng.int(40);
      if (roll < 10) table.playerAction(id, 6, 0);
      else if (roll < 20 && (l.raise || l.bet)) table.playerAction(id, 3, l.minAdd + rng.int(Math.min(l.maxAdd - l.minAdd, 2000) + 1));
      else if (roll === 20 && l.allIn) table.playerAction(id, 8, l.allInAmount);
      else table.playerAction(id, l.check ? 2 : 4, 0);
    }
    return finished >= hands;
  });
  // Nobody tops up: a player who lost everything keeps an empty seat.
  return new Map(ids.map((id) => [id, (table.seatFor(id) ? table.seatFor(id).stack : 0) - 10000]));
}

test('the nets of the hands a table plays are the players\' stack changes, and add up to 0', () => {
  for (const seed of [1, 3, 11]) {
    const store = new Store(':memory:');
    const change = playHands(store, 30, seed);
    const results = store.results();
    assert.equal(results.length, 3);
    for (const r of results) assert.equal(r.net, change.get(r.id), `seed ${seed}: ${r.username}`);
    assert.equal(results.reduce((s, r) => s + r.net, 0), 0);
    // Uncalled bets came back in some hands: they are not counted as lost.
    const returns = store.db.prepare("SELECT COUNT(*) AS n FROM hands WHERE data LIKE '%\"kind\":\"return\"%'").get().n;
    assert.ok(returns > 0, `seed ${seed}: no uncalled bet came back`);
    // The totals kept hand by hand are those of the stored hands.
    const fromHands = store.db.prepare(`SELECT player_id AS id, COUNT(*) AS played, SUM(won > 0) AS won, SUM(net) AS net, MAX(won) AS biggest
                                        FROM hand_players GROUP BY player_id`).all();
    assert.deepEqual(results.map(({ id, played, won, net, biggest }) => ({ id, played, won, net, biggest })).sort((a, b) => a.id.localeCompare(b.id)),
      fromHands.sort((a, b) => a.id.localeCompare(b.id)));
    for (const r of results) assert.equal(store.resultOf(r.id).rank, results.indexOf(r) + 1);
    store.close();
  }
});

test('a database from before the results were kept gets them from its stored hands', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-results-'));
  try {
    const file = path.join(dir, 'old.sqlite');
    let store = new Store(file);
    playHands(store, 12, 5);
    const want = store.results();
    // The database as it was: hand players without their results, no totals.
    store.db.exec('ALTER TABLE hand_players DROP COLUMN won; ALTER TABLE hand_players DROP COLUMN net; ALTER TABLE hand_players DROP COLUMN cash; DROP TABLE player_results;');
    store.close();
    store = new Store(file);
    assert.deepEqual(store.results(), want);
    assert.ok(want.some((r) => r.net !== 0));
    store.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
