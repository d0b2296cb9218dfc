'use strict';
// Showdown evaluation on top of pokersolver. Hold'em uses the best five of the seven cards;
// Omaha must use exactly two hole cards and three board cards, so every such combination is
// solved and the best one kept.
const { Hand } = require('pokersolver');

function toSolver(code) { return code[0] + code[1].toLowerCase(); }

function fromSolverCard(card) {
  const v = card.value === '1' ? 'A' : card.value; // pokersolver writes a wheel ace as "1"
  return v + card.suit.toUpperCase();
}

function describe(solved) {
  return {
    solved,
    rank: solved.rank,
    name: solved.descr === 'Royal Flush' ? 'Royal Flush' : solved.name,
    bestCards: solved.cards.map(fromSolverCard),
  };
}

function combinations(items, k) {
  const out = [];
  const pick = (start, acc) => {
    if (acc.length === k) { out.push(acc.slice()); return; }
    for (let i = start; i < items.length; i++) { acc.push(items[i]); pick(i + 1, acc); acc.pop(); }
  };
  pick(0, []);
  return out;
}

// Returns the player's best hand for the variant ("texas" or "omaha").
function bestHand(variant, hole, board) {
  if (variant === 'omaha') {
    let best = null;
    for (const h of combinations(hole, 2)) {
      for (const b of combinations(board, 3)) {
        const solved = Hand.solve(h.concat(b).map(toSolver));
        if (!best || solved.compare(best) < 0) best = solved;
      }
    }
    return describe(best);
  }
  return describe(Hand.solve(hole.concat(board).map(toSolver)));
}

// Negative when a beats b, positive when b beats a, 0 for a tie.
function compareHands(a, b) { return a.solved.compare(b.solved); }

module.exports = { bestHand, compareHands, combinations };
