'use strict';
// Seeded random deals evaluated by the server's evaluator and by pokersolver's rules side by
// side. Each deal gives two players their hole cards over one board (as at a showdown), so
// kickers and split pots come up often; every hand is also compared with the previous deal's.
// Returns the counts and the first disagreements.
const { bestHand, compareHands } = require('../../src/engine/evaluator');
const { newDeck, shuffle } = require('../../src/engine/cards');
const { seededRng } = require('../../src/engine/rng');
const { solverBestHand, solverCompare } = require('./solver_reference');

const sign = (x) => (x > 0) - (x < 0);

function crossCheck({ variant, deals, seed }) {
  const holeCount = variant === 'omaha' ? 4 : 2;
  const rng = seededRng(seed);
  const deck = newDeck();
  const out = { hands: 0, comparisons: 0, splits: 0, names: {}, mismatches: [] };
  const miss = (what, detail) => { if (out.mismatches.length < 10) out.mismatches.push({ what, ...detail }); };
  let previous = null;
  for (let d = 0; d < deals; d++) {
    const cards = shuffle(deck, rng);
    const board = cards.slice(0, 5);
    const seats = [cards.slice(5, 5 + holeCount), cards.slice(5 + holeCount, 5 + 2 * holeCount)].map((hole) => ({
      hole, mine: bestHand(variant, hole, board), theirs: solverBestHand(variant, hole, board),
    }));
    for (const { hole, mine, theirs } of seats) {
      out.hands += 1;
      out.names[mine.name] = (out.names[mine.name] || 0) + 1;
      // The solver lists every suited card of a long flush and both sets of a double full
      // house; the five that count are its first five.
      const want = { rank: theirs.rank, name: theirs.name, bestCards: theirs.bestCards.slice(0, 5) };
      const got = { rank: mine.rank, name: mine.name, bestCards: mine.bestCards };
      if (JSON.stringify(got) !== JSON.stringify(want)) miss('hand', { hole, board, got, want });
    }
    const pairs = [[seats[0], seats[1], board, board]];
    if (previous) pairs.push([seats[0], previous.seat, board, previous.board]);
    for (const [a, b, boardA, boardB] of pairs) {
      out.comparisons += 1;
      const got = sign(compareHands(a.mine, b.mine)), want = sign(solverCompare(a.theirs, b.theirs));
      if (got !== want) miss('comparison', { a: [a.hole, boardA], b: [b.hole, boardB], got, want });
      if (boardA === boardB && want === 0) out.splits += 1;
    }
    previous = { seat: seats[1], board };
  }
  return out;
}

module.exports = { crossCheck };
