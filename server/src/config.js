'use strict';
// The cash tables the practice server opens, and the settings the command line can change.
// Amounts in table definitions are in chips; they become units when the tables are built.
const fs = require('node:fs');
const { UNITS_PER_CHIP } = require('./game/money');
const { own } = require('./input');

const DEFAULT_TABLES = [
  { name: 'Starter', variant: 'texas', limit: 'no_limit', seats: 6, sb: 0.5, bb: 1, min: 20, max: 100 },
  { name: 'Heads-Up Duel', variant: 'texas', limit: 'no_limit', seats: 2, sb: 1, bb: 2, min: 40, max: 200 },
  { name: 'Full Ring', variant: 'texas', limit: 'no_limit', seats: 9, sb: 1, bb: 2, min: 40, max: 200 },
  { name: 'High Stakes', variant: 'texas', limit: 'no_limit', seats: 6, sb: 5, bb: 10, min: 200, max: 1000 },
  { name: 'Pot-Limit Hold\'em', variant: 'texas', limit: 'pot_limit', seats: 6, sb: 1, bb: 2, min: 40, max: 200 },
  { name: 'Fixed-Limit Hold\'em', variant: 'texas', limit: 'limit', seats: 9, sb: 1, bb: 2, min: 20, max: 100 },
  { name: 'Omaha Classic', variant: 'omaha', limit: 'pot_limit', seats: 6, sb: 1, bb: 2, min: 40, max: 200 },
  { name: 'Omaha Heads-Up', variant: 'omaha', limit: 'pot_limit', seats: 2, sb: 0.5, bb: 1, min: 20, max: 100 },
  { name: 'Omaha No-Limit', variant: 'omaha', limit: 'no_limit', seats: 9, sb: 0.5, bb: 1, min: 20, max: 100 },
  { name: 'Omaha Fixed-Limit', variant: 'omaha', limit: 'limit', seats: 6, sb: 5, bb: 10, min: 100, max: 500 },
  { name: 'Private Room', variant: 'texas', limit: 'no_limit', seats: 6, sb: 1, bb: 2, min: 40, max: 200, private: true },
  { name: 'Local Club', variant: 'texas', limit: 'no_limit', seats: 6, sb: 1, bb: 2, min: 40, max: 200, gps: true },
];

const LIMIT_LABEL = { no_limit: 'NL', pot_limit: 'PL', limit: 'FL' };
const VARIANT_LABEL = { texas: "Hold'em", omaha: 'Omaha' };

const chips = (n) => {
  const u = Math.round(n * UNITS_PER_CHIP);
  if (!Number.isFinite(n) || u <= 0 || Math.abs(u - n * UNITS_PER_CHIP) > 1e-6) throw new Error(`bad amount ${n}`);
  return u;
};

// Full table configurations (units) from definitions.
function buildTables(defs) {
  return defs.map((d, i) => {
    if (!['texas', 'omaha'].includes(d.variant)) throw new Error(`table ${i + 1}: variant must be texas or omaha`);
    if (!own(LIMIT_LABEL, d.limit)) throw new Error(`table ${i + 1}: limit must be no_limit, pot_limit or limit`);
    if (!Number.isInteger(d.seats) || d.seats < 2 || d.seats > 9) throw new Error(`table ${i + 1}: seats must be 2 to 9`);
    const n = i + 1;
    const cfg = {
      roomId: `room-${n}`,
      roomName: String(d.name || `Table ${n}`),
      tableNumber: String(n),
      namespace: `table_${n}`,
      variant: d.variant,
      limit: d.limit,
      maxPlayers: d.seats,
      smallBlind: chips(d.sb),
      bigBlind: chips(d.bb),
      minBuyIn: chips(d.min),
      maxBuyIn: chips(d.max),
      stake: `${d.sb}/${d.bb}`,
      type: `${own(LIMIT_LABEL, d.limit)} ${own(VARIANT_LABEL, d.variant)}`,
      isPrivate: !!d.private,
      gps: !!d.gps,
    };
    if (cfg.smallBlind > cfg.bigBlind || cfg.minBuyIn > cfg.maxBuyIn || cfg.minBuyIn < cfg.bigBlind) throw new Error(`table ${n}: blinds or buy-ins out of order`);
    return cfg;
  });
}

function loadTables(file) {
  if (!file) return buildTables(DEFAULT_TABLES);
  return buildTables(JSON.parse(fs.readFileSync(file, 'utf8')));
}

module.exports = { DEFAULT_TABLES, buildTables, loadTables };
