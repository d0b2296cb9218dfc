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

const MAX_CHIPS = 1e12;
const EXACT = /^(\d+)(?:\.(\d{1,2}))?$/;

// Units from an amount that must be exact: a number (or its plain decimal text) above 0 with
// at most two decimals, as a chip amount is written. Returns null for anything else: 0, a
// negative, NaN or Infinity, 1e-7, 12.345, 1e13. The amount's shortest decimal form is read
// digit by digit, so 0.29 is 29 units exactly and nothing is rounded.
function exactUnits(value) {
  let text;
  if (typeof value === 'number') {
    if (!Number.isFinite(value) || value <= 0 || value > MAX_CHIPS) return null;
    text = String(value);
  } else if (typeof value === 'string') text = value.trim();
  else return null;
  const m = EXACT.exec(text);
  if (!m) return null;
  const units = Number(m[1]) * UNITS_PER_CHIP + Number((m[2] || '').padEnd(2, '0'));
  return units > 0 && units <= MAX_CHIPS * UNITS_PER_CHIP ? units : null;
}

module.exports = { UNITS_PER_CHIP, toUnits, toChips, exactUnits };
