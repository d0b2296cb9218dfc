'use strict';
// Plays bot hands on every table with a manual clock and no network, checking on the way
// that no chip is created or lost and that every "GameFinished" pays out exactly the pot as
// the pushed records announced it.
//   node src/sim.js [--hands N] [--seed N] [--bots N] [--runs N]
// With --runs the same seeded simulation is played N times and the median rate printed last.
const { Store } = require('./db');
const { World } = require('./game/world');
const { ManualClock } = require('./game/clock');
const { loadTables } = require('./config');

const FAST = { startDelay: 0, roundPause: 0, runoutPause: 0, resetDelay: 0, botThink: [0, 0], turnSeconds: 15 };

function simulate({ hands = 1000, seed = 1, bots = 5, tables = loadTables(), onRecord = null } = {}) {
  const store = new Store(':memory:');
  const clock = new ManualClock();
  const problems = [];
  const pots = new Map(); // roomId -> { pot, reverted }
  let finished = 0;
  const outFor = (cfg) => ({
    room(event, payload) {
      const rec = typeof payload === 'function' ? payload('') : payload;
      if (onRecord) onRecord(event, rec, cfg);
      const p = pots.get(cfg.roomId) || { pot: 0, reverted: 0 };
      if (event === 'GameStarted') { p.pot = 0; p.reverted = 0; }
      if (event === 'OnGameBoot') p.pot = rec.totalTablePotAmount;
      if (event === 'PlayerAction') p.pot = rec.totalTablePotAmount;
      if (event === 'RevertPoint' || event === 'RevertPointFolded') p.reverted += rec.amount;
      if (event === 'GameFinished') {
        const paid = rec.winners.reduce((s, w) => s + w.amount, 0);
        if (Math.round((paid - (p.pot - p.reverted)) * 100) !== 0) problems.push(`${cfg.roomId}: paid ${paid}, pot ${p.pot - p.reverted}`);
        finished += 1;
      }
      pots.set(cfg.roomId, p);
    },
    player(id, event, payload) { if (onRecord) onRecord(event, payload, cfg, id); },
  });
  const world = new World({ store, clock, tables, botsPerTable: bots, seed, timing: FAST, outFor });
  const before = world.totalChips();
  world.onHand = () => {
    const now = world.totalChips();
    if (now !== before) problems.push(`after hand ${world.handsPlayed}: ${now} chips, expected ${before}`);
  };
  world.start();
  const t0 = process.hrtime.bigint();
  clock.runUntil(() => world.handsPlayed >= hands || problems.length > 20);
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  world.stop();
  const after = store.totalChips();
  if (after !== before) problems.push(`after stopping: ${after} chips, expected ${before}`);
  store.close();
  return { hands: world.handsPlayed, finished, seconds, handsPerSecond: world.handsPlayed / seconds, problems, chips: before };
}

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : dflt; };
  const runs = Math.max(1, opt('--runs', 1));
  const rates = [];
  let failed = false;
  for (let i = 0; i < runs; i++) {
    const r = simulate({ hands: opt('--hands', 1000), seed: opt('--seed', 1), bots: opt('--bots', 5) });
    console.log(`${r.hands} hands in ${r.seconds.toFixed(2)} s: ${r.handsPerSecond.toFixed(0)} hands/s; ${r.problems.length} problems`);
    for (const p of r.problems) console.log(p);
    failed ||= r.problems.length > 0;
    rates.push(r.handsPerSecond);
  }
  if (runs > 1) {
    rates.sort((a, b) => a - b);
    const mid = rates.length >> 1;
    const median = rates.length % 2 ? rates[mid] : (rates[mid - 1] + rates[mid]) / 2;
    console.log(`median of ${runs} runs: ${median.toFixed(0)} hands/s (${rates[0].toFixed(0)}..${rates[rates.length - 1].toFixed(0)})`);
  }
  process.exitCode = failed ? 1 : 0;
}

module.exports = { simulate, FAST };
