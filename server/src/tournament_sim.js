'use strict';
// Plays a scheduled tournament of bots to the end on a manual clock, without the network,
// printing its levels, breaks, table breaks and payouts. Tournament chips are checked at every
// hand and the prizes against the pool; the figure is the wall time and hands per second.
//   node src/tournament_sim.js [--players N] [--seed N] [--kind K]   (K: 1.. of the scheduled set)
const { Store } = require('./db');
const { ManualClock } = require('./game/clock');
const { DEFAULT_TIMING } = require('./game/table');
const { Tournaments } = require('./tournament/tournaments');
const { DEFAULT_TOURNAMENTS, buildTournaments } = require('./tournament/structures');
const { ordinal } = require('./tournament/tournament');
const { toChips } = require('./game/money');

function simulateTournament({ players = 30, seed = 1, kind = 1, print = () => {} } = {}) {
  const store = new Store(':memory:');
  const clock = new ManualClock();
  const set = buildTournaments({ sitAndGo: [], scheduled: [{ ...DEFAULT_TOURNAMENTS.scheduled[kind - 1], maxPlayers: Math.max(players, 2) }] });
  const cache = new Map();
  const directory = {
    player(id) {
      if (!cache.has(id)) { const r = store.findById(id); if (!r) return null; cache.set(id, { id, username: r.username, avatar: r.avatar, isBot: !!r.is_bot }); }
      return cache.get(id);
    },
  };
  const problems = [];
  const at = () => {
    const s = Math.floor(clock.now() / 1000);
    const hms = [Math.floor(s / 3600), Math.floor(s / 60) % 60, s % 60].map((n) => String(n).padStart(2, '0'));
    return hms.join(':');
  };
  const chips = (u) => toChips(u).toLocaleString('en-US');
  const observer = {
    started: (t) => print(`${t.name}: ${t.entries.size} players at ${t.tables.size} tables of ${t.def.seats}, buy-in ${t.buyInText()}, starting stack ${chips(t.def.stack)}`),
    level: (t, n, l) => print(`${at()}  level ${n}: blinds ${chips(l.sb)}/${chips(l.bb)}${l.ante ? `, ante ${chips(l.ante)}` : ''}`),
    breakStarted: (t) => print(`${at()}  break`),
    tableBreaking: (t, table) => print(`${at()}  table ${table.number} is broken up (${t.alive().length} players left)`),
    tableClosed: (t) => { if (t.tables.size === 1) print(`${at()}  final table: ${t.alive().length} players`); },
    rebought: (t, id) => print(`${at()}  ${directory.player(id).username} re-buys`),
    handFinished: (t, table) => { if (t.chips() !== t.issued) problems.push(`hand ${t.handsPlayed} at ${table.roomId}: ${t.chips()} tournament chips, ${t.issued} issued`); },
  };
  const m = new Tournaments({
    store, clock, seed, directory, outFor: () => ({ room() {}, player() {} }), set, tableTiming: DEFAULT_TIMING, timing: { countdownSeconds: 0 }, observer,
  });
  m.start();
  const t = m.list('mtt')[0];
  for (const id of m.takeBots(players)) t.register(id);
  const t0 = process.hrtime.bigint();
  t.start();
  clock.runUntil(() => t.over || problems.length > 20);
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  const ranking = t.ranking();
  const paid = ranking.reduce((s, e) => s + e.prize, 0);
  if (paid !== t.pool) problems.push(`prizes ${paid}, pool ${t.pool}`);
  print(`${at()}  won by ${directory.player(ranking[0].id).username}`);
  print(`Prize pool ${chips(t.pool)}: ${ranking.filter((e) => e.prize).map((e) => `${ordinal(e.place)} ${directory.player(e.id).username} ${chips(e.prize)}`).join(', ')}`);
  const result = { state: t.state, hands: t.handsPlayed, seconds, handsPerSecond: t.handsPlayed / seconds, clockSeconds: clock.now() / 1000, problems, pool: t.pool, paid };
  m.stop();
  store.close();
  return result;
}

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : dflt; };
  const r = simulateTournament({ players: opt('--players', 30), seed: opt('--seed', 1), kind: opt('--kind', 1), print: (line) => console.log(line) });
  console.log(`${r.hands} hands, ${(r.clockSeconds / 60).toFixed(0)} minutes of play, in ${r.seconds.toFixed(2)} s: ${r.handsPerSecond.toFixed(0)} hands/s; ${r.problems.length} problems`);
  for (const p of r.problems) console.log(p);
  process.exitCode = r.problems.length || r.state !== 'finished' ? 1 : 0;
}

module.exports = { simulateTournament };
