'use strict';
// The bots' strategy: a rough hand strength between 0 and 1, compared with the price of
// continuing. Strong hands bet and raise, middling hands call when the price is right, weak
// hands check or fold, with an occasional bluff so that bots are not read like a book.
const { handRank } = require('../engine/evaluator');
const { RANKS } = require('../engine/cards');

const rankValue = (c) => RANKS.indexOf(c[0]) + 2; // 2..14

function preflopStrength(variant, hole) {
  const v = hole.map(rankValue).sort((a, b) => b - a);
  const suits = hole.map((c) => c[1]);
  if (variant === 'omaha') {
    let s = (v[0] + v[1] + v[2] + v[3]) / 56;
    if (new Set(v).size < 4) s += 0.15; // a pair
    if (new Set(suits).size <= 2) s += 0.1; // double-suited or better
    const span = v[0] - v[3];
    if (span <= 4) s += 0.1; // connected
    return Math.min(1, s * 0.8);
  }
  const [hi, lo] = v;
  let s;
  if (hi === lo) s = 0.5 + (hi - 2) / 24; // 22 = 0.5, AA = 1.0
  else {
    s = (hi + lo) / 28 * 0.55;
    if (suits[0] === suits[1]) s += 0.06;
    if (hi - lo === 1) s += 0.05;
    if (hi >= 13) s += 0.08;
  }
  return Math.min(1, s);
}

const MADE = [0, 0.12, 0.5, 0.68, 0.78, 0.84, 0.88, 0.94, 0.98, 1]; // by hand category 1 (high card) .. 9 (straight flush)

function postflopStrength(variant, hole, board) {
  const rank = handRank(variant, hole, board);
  let s = MADE[rank] ?? 0.1;
  // A pair or two pair made only by the board is worth little.
  if (rank <= 3 && board.length === 5 && handRank('texas', [], board) >= rank) s = 0.15;
  if (rank === 1 && hole.some((c) => rankValue(c) >= 13)) s = 0.2;
  return s;
}

// A bot's cards and the board only change between streets, so its strength is rated once
// per street: kept with its hole cards (a new array every hand) beside the board it was rated
// on (a new array every hand, one more street each time it grows).
const rated = new WeakMap(); // hole -> { board, seen, variant, strength }

function strengthFor(variant, hole, board) {
  const last = rated.get(hole);
  if (last && last.board === board && last.seen === board.length && last.variant === variant) return last.strength;
  const strength = board.length ? postflopStrength(variant, hole, board) : preflopStrength(variant, hole);
  rated.set(hole, { board, seen: board.length, variant, strength });
  return strength;
}

// view: { legal, variant, hole, board, pot (units), toCall (units), bigBlind (units), rng }
// Returns { kind: 'fold'|'check'|'call'|'raise'|'allin', amount }.
function decide(view) {
  const { legal, rng } = view;
  const strength = strengthFor(view.variant, view.hole, view.board);
  const r = rng.float();
  const canBet = legal.bet || legal.raise;
  const size = (fraction) => {
    const want = Math.round(Math.max(view.bigBlind, (view.pot + view.toCall) * fraction) / view.bigBlind) * view.bigBlind + view.toCall;
    return Math.max(legal.minAdd, Math.min(legal.maxAdd, want));
  };
  if (legal.check) {
    if (canBet && strength > 0.7 && r < 0.75) return { kind: 'raise', amount: size(0.6) };
    if (canBet && strength < 0.3 && r < 0.08) return { kind: 'raise', amount: size(0.5) };
    return { kind: 'check', amount: 0 };
  }
  const price = view.toCall / (view.pot + view.toCall);
  if (canBet && strength > 0.85 && r < 0.6) return { kind: 'raise', amount: size(0.8) };
  if (strength >= price + 0.2 || (strength > 0.55 && r < 0.85)) {
    if (legal.call) return { kind: 'call', amount: 0 };
    if (legal.allIn) return { kind: 'allin', amount: 0 };
  }
  if (canBet && r < 0.04) return { kind: 'raise', amount: legal.minAdd };
  return { kind: 'fold', amount: 0 };
}

module.exports = { decide, preflopStrength, postflopStrength };
