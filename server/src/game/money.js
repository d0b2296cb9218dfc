'use strict';
// Chips travel as doubles (whole chips with up to two decimals); inside the server they are
// integers of a hundredth of a chip, so pots split and add up without rounding drift.
const UNITS_PER_CHIP = 100;

// Units from a wire amount (a number or its text). Returns null for anything that is not a
// finite number at least 0. Client sliders work in single precision, so the value is rounded
// to the nearest unit.
function toUnits(value) {
  let n;
  if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && /^\s*[+]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$/.test(value)) n = Number(value);
  else return null;
  if (!Number.isFinite(n) || n < 0 || n > 1e12) return null;
  return Math.round(n * UNITS_PER_CHIP);
}

function toChips(units) { return units / UNITS_PER_CHIP; }

module.exports = { UNITS_PER_CHIP, toUnits, toChips };
