'use strict';
// A fingerprint of a seeded simulation: every record the tables push, hashed in order, so
// that two versions of the engine or the bots can be shown to play the same hands. Prints the
// hands played, the chips in play, a digest of all records and a digest of the winners.
//   node bench/sim-digest.js [--hands N] [--seed N] [--bots N]
// Player and game ids are random, so each is replaced by its order of first appearance.
// bestCards are cut to five cards in the digests, so a fix that only trims an over-long best
// hand leaves them equal; the count of over-long ones is printed beside them.
const crypto = require('crypto');
const path = require('path');
const { simulate } = require(path.join(__dirname, '..', 'src', 'sim'));

const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : dflt; };

const all = crypto.createHash('sha256');
const winners = crypto.createHash('sha256');
let longBest = 0, finished = 0;
const names = new Map();
const alias = new Map();
const stable = (value) => {
  if (typeof value !== 'string' || !/^[0-9a-f-]{16,}$/.test(value)) return value;
  if (!alias.has(value)) alias.set(value, `id${alias.size}`);
  return alias.get(value);
};
const trim = (key, value) => {
  if (key === 'bestCards' && Array.isArray(value)) {
    if (value.length > 5) longBest += 1;
    return value.slice(0, 5);
  }
  return stable(value);
};
const r = simulate({
  hands: opt('--hands', 2000), seed: opt('--seed', 1), bots: opt('--bots', 5),
  onRecord(event, rec, cfg, to) {
    const body = typeof rec === 'function' ? rec('') : rec;
    const line = `${cfg.roomId} ${stable(to) || '*'} ${event} ${JSON.stringify(body, trim)}\n`;
    all.update(line);
    if (event === 'GameFinished') {
      finished += 1;
      for (const w of body.winners) {
        winners.update(`${cfg.roomId} ${stable(w.playerId)} ${w.amount} ${w.winningType} ${JSON.stringify(w.bestCards.slice(0, 5))}\n`);
        if (w.winningType) names.set(w.winningType, (names.get(w.winningType) || 0) + 1);
      }
    }
  },
});
console.log(`hands ${r.hands}, finished ${finished}, chips ${r.chips}, problems ${r.problems.length}`);
console.log(`records ${all.digest('hex').slice(0, 16)}, winners ${winners.digest('hex').slice(0, 16)}, best hands over five cards ${longBest}`);
console.log(`winning hands: ${[...names].sort().map(([n, c]) => `${n} ${c}`).join(', ')}`);
