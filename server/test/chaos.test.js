'use strict';
// Players doing anything at any moment — sitting down, leaving mid-hand, topping up, acting out
// of turn, pre-selecting, sitting out, timing out — among bots on every table. Whatever they do,
// no chip is created or lost and the tables keep dealing.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { World } = require('../src/game/world');
const { ManualClock } = require('../src/game/clock');
const { Store } = require('../src/db');
const { loadTables } = require('../src/config');
const { seededRng } = require('../src/engine/rng');

test('random player behaviour among bots keeps every chip and every table dealing', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-chaos-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const store = new Store(':memory:');
  const clock = new ManualClock();
  const rng = seededRng(11);
  const timing = { startDelay: 500, roundPause: 100, runoutPause: 100, resetDelay: 500, botThink: [100, 900], turnSeconds: 8 };
  const world = new World({ store, clock, tables: loadTables(), botsPerTable: 3, seed: 11, timing, outFor: () => ({ room() {}, player() {} }) });
  const people = Array.from({ length: 8 }, (_, i) => store.createPlayer({ username: `person${i}`, chips: 50000 }).id);
  world.start();
  const start = world.totalChips();
  const tables = [...world.tables.values()];
  const pick = (a) => a[rng.int(a.length)];
  const amount = () => pick([null, 0, 1, 150, 2000, 4000, 10000, 20000, 100000, 5e7]);

  const ops = [
    (t, id) => t.join(id, rng.int(t.cfg.maxPlayers + 2) - 1, pick([t.cfg.minBuyIn, t.cfg.maxBuyIn, amount()])),
    (t, id) => t.leave(id),
    (t, id) => t.addChips(id, amount(), store.balance(id)),
    (t, id) => t.playerAction(id, pick([2, 3, 4, 6, 8, 5, 0]), amount()),
    (t, id) => {
      if (!t.turn || t.turn.playerId !== id) return null;
      const l = t.hand.legalActions(id);
      const choices = [[6, 0], l.check ? [2, 0] : [4, 0]];
      if (l.raise || l.bet) choices.push([3, l.minAdd + rng.int(Math.max(1, l.maxAdd - l.minAdd + 1))]);
      if (l.allIn) choices.push([8, 0]);
      const [code, units] = pick(choices);
      return t.playerAction(id, code, units);
    },
    (t, id) => t.setPreAction(id, pick(['isFold', 'removeIsFold', 'isCheck', 'removeIsCheck', 'isCall', 'removeIsCall', 'bogus'])),
    (t, id) => t.setFlag(id, pick(['sitOutNextHand', 'sitOutNextBigBlind', 'waitForBB']), rng.int(2) === 1),
    (t, id) => t.playerOnline(id),
    (t, id) => t.extraTime(id),
    (t, id) => t.showMyCards(id, t.lastFinished ? t.lastFinished.gameId : ''),
  ];

  const handsAt = [];
  for (let step = 0; step < 6000; step++) {
    const t = pick(tables);
    const id = pick(people);
    // Acting on one's own turn is the most common thing a player does.
    const op = t.turn && people.includes(t.turn.playerId) && rng.int(3) === 0 ? ops[4] : pick(ops);
    op(t, t.turn && op === ops[4] ? t.turn.playerId : id);
    for (let k = rng.int(4); k > 0; k--) clock.step();
    assert.equal(world.totalChips(), start, `chips changed at step ${step}`);
    if (step % 1000 === 999) {
      handsAt.push(world.handsPlayed);
      // A crash now: a copy of the database, opened afresh, hands every chip back to a balance.
      const copy = path.join(dir, `crash-${step}.sqlite`);
      store.db.exec(`VACUUM INTO '${copy}'`);
      const recovered = new Store(copy);
      assert.equal(recovered.totalChips(), start, `chips after a crash at step ${step}`);
      recovered.close();
    }
  }
  // Tables kept dealing all along.
  for (let i = 1; i < handsAt.length; i++) assert.ok(handsAt[i] > handsAt[i - 1], `no hand between checks: ${handsAt}`);
  world.stop();
  assert.equal(store.totalChips(), start);
  store.close();
});
