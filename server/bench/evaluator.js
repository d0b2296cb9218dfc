'use strict';
// Hand evaluations per second: the server's evaluator (the whole showdown result, and the
// category alone as the bots ask for it) against pokersolver's rules as the server used them
// before, on the same seeded deals. Medians of several timed rounds.
//   node bench/evaluator.js [--seconds S] [--rounds N]
const path = require('path');
const { bestHand, handRank } = require(path.join(__dirname, '..', 'src', 'engine', 'evaluator'));
const { newDeck, shuffle } = require(path.join(__dirname, '..', 'src', 'engine', 'cards'));
const { seededRng } = require(path.join(__dirname, '..', 'src', 'engine', 'rng'));
const { solverBestHand } = require(path.join(__dirname, '..', 'test', 'helpers', 'solver_reference'));

const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : dflt; };
const seconds = opt('--seconds', 0.5);
const rounds = opt('--rounds', 5);

function deals(variant, n) {
  const rng = seededRng(variant === 'omaha' ? 2 : 1);
  const holeCount = variant === 'omaha' ? 4 : 2;
  return Array.from({ length: n }, () => {
    const d = shuffle(newDeck(), rng);
    return { hole: d.slice(0, holeCount), board: d.slice(holeCount, holeCount + 5) };
  });
}

// Evaluations per second: rounds of about `seconds` each, the median round.
function rate(variant, list, fn) {
  let sink = 0;
  const perRound = [];
  for (let r = 0; r < rounds + 1; r++) {
    let n = 0;
    const t0 = process.hrtime.bigint();
    const end = t0 + BigInt(Math.round(seconds * 1e9));
    let now = t0;
    while (now < end) {
      for (let i = 0; i < 100; i++) { const d = list[(n + i) % list.length]; sink += fn(variant, d.hole, d.board).rank ?? 0; }
      n += 100;
      now = process.hrtime.bigint();
    }
    if (r > 0) perRound.push(n / (Number(now - t0) / 1e9)); // the first round warms up
  }
  perRound.sort((a, b) => a - b);
  if (sink < 0) console.log(sink);
  return perRound[Math.floor(perRound.length / 2)];
}

const rankOnly = (variant, hole, board) => ({ rank: handRank(variant, hole, board) });
const fmt = (x) => (x >= 1e6 ? `${(x / 1e6).toFixed(2)} M` : `${(x / 1e3).toFixed(1)} k`);
for (const [variant, label] of [['texas', "Hold'em, 2 + 5 cards"], ['omaha', 'Omaha, 4 + 5 cards']]) {
  const list = deals(variant, 20000);
  const solver = rate(variant, list, solverBestHand);
  const full = rate(variant, list, bestHand);
  const cat = rate(variant, list, rankOnly);
  console.log(`${label}: pokersolver ${fmt(solver)}/s; ours ${fmt(full)}/s with the best five (${(full / solver).toFixed(0)}x), ${fmt(cat)}/s the category alone (${(cat / solver).toFixed(0)}x)`);
}
