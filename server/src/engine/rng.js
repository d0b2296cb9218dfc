'use strict';
// Random sources. Play uses the cryptographic generator of node:crypto; a seeded generator
// exists only so that tests and measured runs can replay the same decks and bot choices.
const crypto = require('node:crypto');

function cryptoRng() {
  return {
    int(n) { return crypto.randomInt(n); },
    float() { return crypto.randomInt(0x1000000) / 0x1000000; },
  };
}

// xoshiro128** seeded through splitmix32; deterministic for a given seed.
function seededRng(seed) {
  let x = (Number(seed) >>> 0) || 0x9e3779b9;
  const split = () => {
    x = (x + 0x9e3779b9) >>> 0;
    let z = x;
    z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
    z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
    return (z ^ (z >>> 16)) >>> 0;
  };
  let a = split(), b = split(), c = split(), d = split();
  const next = () => {
    const result = Math.imul(rotl(Math.imul(b, 5) >>> 0, 7), 9) >>> 0;
    const t = (b << 9) >>> 0;
    c ^= a; d ^= b; b ^= c; a ^= d; c ^= t; d = rotl(d, 11);
    return result;
  };
  return {
    int(n) {
      // Rejection sampling keeps the result uniform for any n.
      const limit = Math.floor(0x100000000 / n) * n;
      let v;
      do { v = next(); } while (v >= limit);
      return v % n;
    },
    float() { return next() / 0x100000000; },
  };
}

function rotl(v, k) { return ((v << k) | (v >>> (32 - k))) >>> 0; }

// Derives an independent seeded generator per table (or per bot) from one base seed.
function childRng(baseSeed, label) {
  if (baseSeed === undefined || baseSeed === null) return cryptoRng();
  const h = crypto.createHash('sha256').update(`${baseSeed}:${label}`).digest();
  return seededRng(h.readUInt32LE(0));
}

module.exports = { cryptoRng, seededRng, childRng };
