'use strict';
// The tournaments the practice server runs: Sit-n-Go tournaments, which start when their seats
// are filled, and scheduled tournaments, which start at fixed times over several tables. The
// blind ladder, level lengths by speed, breaks, re-buys and payout tables live here; amounts in
// definitions are in chips and become units when the set is built.
const fs = require('node:fs');
const { UNITS_PER_CHIP } = require('../game/money');
const { own } = require('../input');

// Small blind, big blind, ante (chips). Levels past the end double the last one.
const LADDER = [
  [10, 20, 0], [15, 30, 0], [25, 50, 0], [50, 100, 0], [75, 150, 0], [100, 200, 25], [150, 300, 25], [200, 400, 50],
  [300, 600, 75], [400, 800, 100], [600, 1200, 150], [800, 1600, 200], [1000, 2000, 250], [1500, 3000, 400],
  [2000, 4000, 500], [3000, 6000, 750], [4000, 8000, 1000], [6000, 12000, 1500], [8000, 16000, 2000], [10000, 20000, 2500],
];
const SPEEDS = { regular: 480, turbo: 240, hyper_turbo: 120 }; // seconds a level lasts

// Payout tables of scheduled tournaments by the number of entrants: per mille of the prize pool
// for each place from the first.
const FIELD_PAYOUTS = [
  [3, [1000]],
  [6, [650, 350]],
  [10, [500, 300, 200]],
  [18, [400, 250, 170, 110, 70]],
  [27, [330, 210, 150, 110, 85, 65, 50]],
  [45, [280, 180, 130, 100, 80, 65, 55, 45, 35, 30]],
  [Infinity, [250, 160, 115, 90, 75, 60, 50, 40, 35, 30, 25, 25, 25, 20]],
];

const DEFAULT_TOURNAMENTS = {
  sitAndGo: [
    { name: 'Heads-Up Sprint', variant: 'texas', limit: 'no_limit', seats: 2, buyIn: 10, fee: 1, stack: 1000, speed: 'hyper_turbo', payouts: [1000] },
    { name: 'Six-Max Turbo', variant: 'texas', limit: 'no_limit', seats: 6, buyIn: 20, fee: 2, stack: 1500, speed: 'turbo', payouts: [650, 350] },
    { name: 'Nine-Max Classic', variant: 'texas', limit: 'no_limit', seats: 9, buyIn: 50, fee: 5, stack: 3000, speed: 'regular', payouts: [500, 300, 200] },
    { name: 'Omaha Six-Max', variant: 'omaha', limit: 'pot_limit', seats: 6, buyIn: 20, fee: 2, stack: 1500, speed: 'turbo', payouts: [650, 350] },
    { name: 'Fixed-Limit Six-Max', variant: 'texas', limit: 'limit', seats: 6, buyIn: 10, fee: 1, stack: 1500, speed: 'turbo', payouts: [650, 350] },
  ],
  scheduled: [
    { name: 'Five-Minute Freezeout', variant: 'texas', limit: 'no_limit', seats: 9, buyIn: 20, fee: 2, stack: 3000, speed: 'regular',
      everyMinutes: 5, offsetMinutes: 0, minPlayers: 2, maxPlayers: 90, botField: 18, breakEvery: 6, breakSeconds: 300 },
    { name: 'Turbo Re-buy', variant: 'texas', limit: 'no_limit', seats: 6, buyIn: 10, fee: 1, stack: 1500, speed: 'turbo',
      everyMinutes: 5, offsetMinutes: 2, minPlayers: 2, maxPlayers: 60, botField: 24, rebuyLevels: 3, maxRebuys: 2, breakEvery: 6, breakSeconds: 180 },
    { name: 'Hyper Omaha', variant: 'omaha', limit: 'pot_limit', seats: 6, buyIn: 10, fee: 1, stack: 1000, speed: 'hyper_turbo',
      everyMinutes: 10, offsetMinutes: 4, minPlayers: 2, maxPlayers: 36, botField: 12 },
    { name: 'Fixed-Limit Turbo', variant: 'texas', limit: 'limit', seats: 9, buyIn: 10, fee: 1, stack: 1500, speed: 'turbo',
      everyMinutes: 10, offsetMinutes: 7, minPlayers: 2, maxPlayers: 45, botField: 18, breakEvery: 6, breakSeconds: 180 },
  ],
};

const LIMIT_LABEL = { no_limit: 'NL', pot_limit: 'PL', limit: 'FL' };
const VARIANT_LABEL = { texas: "Hold'em", omaha: 'Omaha' };

const units = (n, what, { zero = false } = {}) => {
  const u = Math.round(n * UNITS_PER_CHIP);
  if (typeof n !== 'number' || !Number.isFinite(n) || (zero ? u < 0 : u <= 0) || Math.abs(u - n * UNITS_PER_CHIP) > 1e-6) throw new Error(`bad ${what} ${n}`);
  return u;
};
const wholeChips = (n, what) => {
  if (!Number.isInteger(n) || n <= 0) throw new Error(`${what} must be a whole number of chips above 0`);
  return n * UNITS_PER_CHIP;
};

// The blind schedule of a definition: levels from the ladder (or the definition's own `levels`,
// [small, big, ante] in chips) with a break after every `breakEvery` levels.
function schedule(d, where) {
  const seconds = d.levelSeconds ?? own(SPEEDS, d.speed);
  if (!(seconds > 0)) throw new Error(`${where}: a level must last longer than 0 seconds`);
  const ladder = d.levels || LADDER;
  if (!Array.isArray(ladder) || !ladder.length) throw new Error(`${where}: levels must be a list`);
  const out = [];
  ladder.forEach(([sb, bb, ante = 0], i) => {
    if (!(wholeChips(sb, `${where} level ${i + 1} small blind`) <= wholeChips(bb, `${where} level ${i + 1} big blind`))) throw new Error(`${where}: level ${i + 1} blinds out of order`);
    out.push({ sb: sb * UNITS_PER_CHIP, bb: bb * UNITS_PER_CHIP, ante: units(ante, 'ante', { zero: true }), seconds });
    if (d.breakEvery && (i + 1) % d.breakEvery === 0 && i + 1 < ladder.length) out.push({ break: true, seconds: d.breakSeconds ?? 300 });
  });
  return out;
}

function checkPayouts(list, where) {
  if (!Array.isArray(list) || !list.length || list.some((p) => !Number.isInteger(p) || p <= 0) || list.reduce((a, b) => a + b, 0) !== 1000) {
    throw new Error(`${where}: payouts must be whole per mille shares that add up to 1000`);
  }
  return list.slice();
}

function build(d, i, kind) {
  const where = `${kind === 'sng' ? 'Sit-n-Go' : 'tournament'} ${i + 1}`;
  if (!own(VARIANT_LABEL, d.variant)) throw new Error(`${where}: variant must be texas or omaha`);
  if (!own(LIMIT_LABEL, d.limit)) throw new Error(`${where}: limit must be no_limit, pot_limit or limit`);
  if (!own(SPEEDS, d.speed)) throw new Error(`${where}: speed must be regular, turbo or hyper_turbo`);
  if (!Number.isInteger(d.seats) || d.seats < 2 || d.seats > 9) throw new Error(`${where}: seats must be 2 to 9`);
  const def = {
    kind,
    key: i + 1,
    name: String(d.name || `Tournament ${i + 1}`),
    variant: d.variant,
    limit: d.limit,
    speed: d.speed,
    seats: d.seats,
    buyIn: units(d.buyIn, `${where} buy-in`),
    fee: units(d.fee ?? 0, `${where} fee`, { zero: true }),
    stack: wholeChips(d.stack, `${where} stack`),
    levels: schedule(d, where),
    rebuyLevels: d.rebuyLevels || 0,
    maxRebuys: d.rebuyLevels ? (d.maxRebuys ?? 1) : 0,
    type: `${own(LIMIT_LABEL, d.limit)} ${own(VARIANT_LABEL, d.variant)}`,
  };
  if (!Number.isInteger(def.rebuyLevels) || def.rebuyLevels < 0 || !Number.isInteger(def.maxRebuys) || def.maxRebuys < 0) throw new Error(`${where}: re-buy levels and count must be whole numbers`);
  if (kind === 'sng') {
    def.minPlayers = def.seats;
    def.maxPlayers = def.seats;
    def.payouts = checkPayouts(d.payouts || [1000], where);
    if (def.payouts.length > def.seats) throw new Error(`${where}: more places paid than seats`);
  } else {
    def.everyMinutes = d.everyMinutes;
    def.offsetMinutes = d.offsetMinutes || 0;
    if (!(def.everyMinutes > 0) || def.offsetMinutes < 0) throw new Error(`${where}: everyMinutes must be above 0`);
    def.minPlayers = d.minPlayers ?? 2;
    def.maxPlayers = d.maxPlayers ?? def.seats * 10;
    def.botField = Math.min(d.botField ?? def.seats * 2, def.maxPlayers); // 0: no bots
    if (!Number.isInteger(def.minPlayers) || def.minPlayers < 2 || !Number.isInteger(def.maxPlayers) || def.maxPlayers < def.minPlayers) throw new Error(`${where}: players out of order`);
    def.fieldPayouts = d.fieldPayouts ? d.fieldPayouts.map(([upTo, list]) => [upTo ?? Infinity, checkPayouts(list, where)]) : FIELD_PAYOUTS;
  }
  return def;
}

// Full definitions (units) from a { sitAndGo: [...], scheduled: [...] } set.
function buildTournaments(set = DEFAULT_TOURNAMENTS) {
  return {
    sitAndGo: (set.sitAndGo || []).map((d, i) => build(d, i, 'sng')),
    scheduled: (set.scheduled || []).map((d, i) => build(d, i, 'mtt')),
  };
}

function loadTournaments(file) {
  if (!file) return buildTournaments(DEFAULT_TOURNAMENTS);
  return buildTournaments(JSON.parse(fs.readFileSync(file, 'utf8')));
}

// The level at schedule position i: past the end the last level doubles each time.
function levelAt(levels, i) {
  if (i < levels.length) return levels[i];
  const plain = levels.filter((l) => !l.break);
  const last = plain[plain.length - 1];
  const k = 2 ** (i - levels.length + 1);
  return { sb: last.sb * k, bb: last.bb * k, ante: last.ante * k, seconds: last.seconds };
}

// Per mille shares of the prize pool for a field of `entrants`.
function payoutShares(def, entrants) {
  if (def.kind === 'sng') return def.payouts;
  const list = def.fieldPayouts.find(([upTo]) => entrants <= upTo)[1];
  return list.slice(0, Math.max(1, entrants));
}

// Prize of each place in units: shares of the pool rounded down, what rounding leaves to the
// first place, so the prizes add up to the pool exactly.
function prizeAmounts(pool, shares) {
  const total = shares.reduce((a, b) => a + b, 0);
  const prizes = shares.map((s) => Math.floor((pool * s) / total));
  prizes[0] += pool - prizes.reduce((a, b) => a + b, 0);
  return prizes;
}

module.exports = { DEFAULT_TOURNAMENTS, LADDER, SPEEDS, buildTournaments, loadTournaments, levelAt, payoutShares, prizeAmounts };
