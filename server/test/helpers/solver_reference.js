'use strict';
// The showdown rules as pokersolver applies them, for cross-checking the server's own
// evaluator: Hold'em solves the whole pool, Omaha solves every two-hole plus three-board
// combination and keeps the first best one. Same result shape as the server's bestHand, with
// the solver's hand in place of the score.
const { Hand } = require('pokersolver');

const toSolver = (code) => code[0] + code[1].toLowerCase();
const fromSolver = (card) => (card.value === '1' ? 'A' : card.value) + card.suit.toUpperCase(); // a wheel ace is "1"

function describe(solved) {
  return {
    solved,
    rank: solved.rank,
    name: solved.descr === 'Royal Flush' ? 'Royal Flush' : solved.name,
    bestCards: solved.cards.map(fromSolver),
  };
}

function pairsOf(items, k, start = 0, acc = [], out = []) {
  if (acc.length === k) { out.push(acc.slice()); return out; }
  for (let i = start; i < items.length; i++) { acc.push(items[i]); pairsOf(items, k, i + 1, acc, out); acc.pop(); }
  return out;
}

function solverBestHand(variant, hole, board) {
  if (variant !== 'omaha') return describe(Hand.solve(hole.concat(board).map(toSolver)));
  let best = null;
  for (const h of pairsOf(hole, 2)) {
    for (const b of pairsOf(board, 3)) {
      const solved = Hand.solve(h.concat(b).map(toSolver));
      if (!best || solved.compare(best) < 0) best = solved;
    }
  }
  return describe(best);
}

// Negative when a beats b, positive when b beats a, 0 for a tie.
const solverCompare = (a, b) => a.solved.compare(b.solved);

module.exports = { solverBestHand, solverCompare };
