'use strict';
// Reading client input: text used as a key is looked up among an object's own keys only, and a
// whole number is taken only inside a range that every later step (arithmetic, SQLite) holds.

// The value stored under `key` in `table` itself. A key the object only inherits ("__proto__",
// "constructor", "toString", "hasOwnProperty" ...) and a key that is not a string or a number
// give undefined.
function own(table, key) {
  if (typeof key !== 'string' && typeof key !== 'number') return undefined;
  return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined;
}

// `value` when it is a whole number from `min` to `max`, else `fallback`. Bounds are safe
// integers, so 1e308 (a whole number to Number.isInteger) is out of range.
function intIn(value, min, max, fallback = null) {
  return Number.isSafeInteger(value) && value >= min && value <= max ? value : fallback;
}

module.exports = { own, intIn };
