'use strict';
// Showdown evaluation on integers. A hand's strength is one score: its category (1 high card
// .. 9 straight flush) times 2^20, plus up to five 4-bit rank values (rank + 1, highest
// first) that decide between hands of the same category, so two hands compare by
// subtraction and tie exactly when they split a pot. The score is read from four 13-bit
// masks (ranks seen at least once, twice, three and four times) and one mask per suit,
// with small tables over those masks for the highest rank, the top kickers and straights.
// Hold'em uses the best five of all the cards; Omaha must use exactly two hole cards and
// three board cards, so every such combination is scored and the first best one kept.
//
// The best five cards are listed in the order the clients have always been sent: the cards
// that make the category first (the set, then the pair; the higher pair first; a straight
// from its top card down, the wheel's ace last), then the kickers highest first; cards of
// equal rank keep the order they were given in (hole cards, then the board).

const RANK_CHARS = '23456789TJQKA';
const SUIT_CHARS = 'SDCH';
const RANK_OF = new Int8Array(128).fill(-1);
const SUIT_OF = new Int8Array(128).fill(-1);
for (let i = 0; i < RANK_CHARS.length; i++) RANK_OF[RANK_CHARS.charCodeAt(i)] = i;
for (let i = 0; i < SUIT_CHARS.length; i++) SUIT_OF[SUIT_CHARS.charCodeAt(i)] = i;

const HIGH_CARD = 1, PAIR = 2, TWO_PAIR = 3, TRIPS = 4, STRAIGHT = 5, FLUSH = 6, FULL_HOUSE = 7, QUADS = 8, STRAIGHT_FLUSH = 9;
const NAMES = ['', 'High Card', 'Pair', 'Two Pair', 'Three of a Kind', 'Straight', 'Flush', 'Full House', 'Four of a Kind', 'Straight Flush'];
const ACE = 12;
const WHEEL = (1 << ACE) | 0xf; // A 2 3 4 5

// Tables over a 13-bit rank mask.
const MASKS = 1 << 13;
const TOP = new Int8Array(MASKS); // highest rank in the mask, -1 for none
const COUNT = new Uint8Array(MASKS); // ranks in the mask
const STRAIGHT_TOP = new Int8Array(MASKS); // top rank of the highest five-rank run (3 for the wheel), -1 for none
const KICKERS = [null, new Int32Array(MASKS), new Int32Array(MASKS), new Int32Array(MASKS), null, new Int32Array(MASKS)]; // top k ranks as nibbles
for (let m = 0; m < MASKS; m++) {
  TOP[m] = m ? 31 - Math.clz32(m) : -1;
  COUNT[m] = m ? COUNT[m & (m - 1)] + 1 : 0;
  let top = -1;
  for (let t = ACE; t >= 4 && top < 0; t--) if (((m >> (t - 4)) & 0x1f) === 0x1f) top = t;
  if (top < 0 && (m & WHEEL) === WHEEL) top = 3;
  STRAIGHT_TOP[m] = top;
  for (const k of [1, 2, 3, 5]) {
    let v = 0, rest = m;
    for (let i = 0; i < k; i++) {
      const r = rest ? 31 - Math.clz32(rest) : -1;
      v = (v << 4) | (r + 1);
      if (r >= 0) rest &= ~(1 << r);
    }
    KICKERS[k][m] = v;
  }
}
const KICK1 = KICKERS[1], KICK2 = KICKERS[2], KICK3 = KICKERS[3], KICK5 = KICKERS[5];

// Scratch space for one evaluation: ranks and suits of up to nine cards, the suit masks.
const ranks = new Int8Array(9);
const suits = new Int8Array(9);
const suitMask = new Int32Array(4);

// Reads card codes into ranks/suits at offset; throws on anything that is not a card.
function load(codes, offset) {
  for (let i = 0; i < codes.length; i++) {
    const c = codes[i];
    const r = typeof c === 'string' && c.length === 2 && c.charCodeAt(0) < 128 ? RANK_OF[c.charCodeAt(0)] : -1;
    const s = r >= 0 && c.charCodeAt(1) < 128 ? SUIT_OF[c.charCodeAt(1)] : -1;
    if (s < 0) throw new Error(`not a card: ${c}`);
    ranks[offset + i] = r;
    suits[offset + i] = s;
  }
}

// The score of the cards at the given indices of the scratch arrays (any count up to nine;
// fewer than five can only make pairs, sets and quads).
function scoreAt(idx, n) {
  let m1 = 0, m2 = 0, m3 = 0, m4 = 0;
  suitMask[0] = 0; suitMask[1] = 0; suitMask[2] = 0; suitMask[3] = 0;
  for (let i = 0; i < n; i++) {
    const j = idx[i];
    const b = 1 << ranks[j];
    m4 |= m3 & b; m3 |= m2 & b; m2 |= m1 & b; m1 |= b;
    suitMask[suits[j]] |= b;
  }
  return scoreOfMasks(m1, m2, m3, m4);
}

function scoreOfMasks(m1, m2, m3, m4) {
  let flush = 0;
  for (let s = 0; s < 4; s++) if (COUNT[suitMask[s]] >= 5) { flush = suitMask[s]; break; }
  if (flush) {
    const top = STRAIGHT_TOP[flush];
    if (top >= 0) return (STRAIGHT_FLUSH << 20) | ((top + 1) << 16);
  }
  if (m4) {
    const q = TOP[m4];
    return (QUADS << 20) | ((q + 1) << 16) | (KICK1[m1 & ~(1 << q)] << 12);
  }
  if (m3) {
    const t = TOP[m3];
    const pairs = m2 & ~(1 << t);
    if (pairs) return (FULL_HOUSE << 20) | ((t + 1) << 16) | ((TOP[pairs] + 1) << 12);
  }
  if (flush) return (FLUSH << 20) | KICK5[flush];
  const top = STRAIGHT_TOP[m1];
  if (top >= 0) return (STRAIGHT << 20) | ((top + 1) << 16);
  if (m3) {
    const t = TOP[m3];
    return (TRIPS << 20) | ((t + 1) << 16) | (KICK2[m1 & ~(1 << t)] << 8);
  }
  if (m2) {
    const p = TOP[m2];
    const second = m2 & ~(1 << p);
    if (second) {
      const q = TOP[second];
      return (TWO_PAIR << 20) | ((p + 1) << 16) | ((q + 1) << 12) | (KICK1[m1 & ~((1 << p) | (1 << q))] << 8);
    }
    return (PAIR << 20) | ((p + 1) << 16) | (KICK3[m1 & ~(1 << p)] << 4);
  }
  return (HIGH_CARD << 20) | KICK5[m1];
}

const ALL = Int8Array.from({ length: 9 }, (_, i) => i);
const five = new Int8Array(5);

// Omaha: the first best of the two-hole + three-board combinations (hole cards at 0..h-1,
// board at h..h+b-1). Returns the score; the chosen indices are left in `chosen`.
const chosen = new Int8Array(5);
function omahaScore(h, b) {
  let best = -1;
  for (let i = 0; i < h - 1; i++) {
    for (let j = i + 1; j < h; j++) {
      five[0] = i; five[1] = j;
      for (let x = h; x < h + b - 2; x++) {
        five[2] = x;
        for (let y = x + 1; y < h + b - 1; y++) {
          five[3] = y;
          for (let z = y + 1; z < h + b; z++) {
            five[4] = z;
            const s = scoreAt(five, 5);
            if (s > best) { best = s; chosen.set(five); }
          }
        }
      }
    }
  }
  return best;
}

function scoreFor(variant, hole, board) {
  const omaha = variant === 'omaha';
  if (hole.length + board.length > ranks.length || (omaha && (hole.length < 2 || board.length < 3))) {
    throw new Error(`cannot evaluate ${hole.length} hole and ${board.length} board cards for ${variant}`);
  }
  load(hole, 0);
  load(board, hole.length);
  if (omaha) return omahaScore(hole.length, board.length);
  return scoreAt(ALL, hole.length + board.length);
}

// The category (1..9) alone, for the bots' rating of a hand.
function handRank(variant, hole, board) {
  return scoreFor(variant, hole, board) >>> 20;
}

// The best five cards of `codes` (already loaded at the given scratch indices) for a score.
function bestCardsOf(codes, idx, score) {
  const n = codes.length;
  // Highest rank first; equal ranks keep their given order.
  const order = [];
  for (let i = 0; i < n; i++) {
    let k = order.length;
    while (k > 0 && ranks[idx[order[k - 1]]] < ranks[idx[i]]) k--;
    order.splice(k, 0, i);
  }
  const rankOf = (i) => ranks[idx[i]];
  const suitOf = (i) => suits[idx[i]];
  const cat = score >>> 20;
  const a = ((score >>> 16) & 15) - 1, b = ((score >>> 12) & 15) - 1;
  const picked = [];
  const take = (pred, limit) => { for (const i of order) if (picked.length < limit && !picked.includes(i) && pred(i)) picked.push(i); };
  let flushSuit = -1;
  if (cat === FLUSH || cat === STRAIGHT_FLUSH) {
    const counts = [0, 0, 0, 0];
    for (const i of order) counts[suitOf(i)] += 1;
    flushSuit = counts.findIndex((c) => c >= 5);
  }
  switch (cat) {
    case STRAIGHT_FLUSH:
    case STRAIGHT:
      for (let r = a; r > a - 5; r--) {
        const want = r < 0 ? ACE : r;
        const before = picked.length;
        take((i) => rankOf(i) === want && (flushSuit < 0 || suitOf(i) === flushSuit), before + 1);
      }
      break;
    case FLUSH: take((i) => suitOf(i) === flushSuit, 5); break;
    case QUADS: take((i) => rankOf(i) === a, 4); take(() => true, 5); break;
    case FULL_HOUSE: take((i) => rankOf(i) === a, 3); take((i) => rankOf(i) === b, 5); break;
    case TRIPS: take((i) => rankOf(i) === a, 3); take(() => true, 5); break;
    case TWO_PAIR: take((i) => rankOf(i) === a, 2); take((i) => rankOf(i) === b, 4); take(() => true, 5); break;
    case PAIR: take((i) => rankOf(i) === a, 2); take(() => true, 5); break;
    default: take(() => true, 5);
  }
  return picked.map((i) => codes[i]);
}

// The player's best hand for the variant ("texas" or "omaha"): { score, rank (the category
// 1..9), name (as shown to players), bestCards }.
function bestHand(variant, hole, board) {
  const score = scoreFor(variant, hole, board);
  let codes, idx;
  if (variant === 'omaha') {
    const all = hole.concat(board);
    codes = Array.from(chosen, (i) => all[i]);
    idx = chosen.slice();
  } else {
    codes = hole.concat(board);
    idx = ALL;
  }
  const rank = score >>> 20;
  const royal = rank === STRAIGHT_FLUSH && ((score >>> 16) & 15) - 1 === ACE;
  return { score, rank, name: royal ? 'Royal Flush' : NAMES[rank], bestCards: bestCardsOf(codes, idx, score) };
}

// Negative when a beats b, positive when b beats a, 0 for a tie.
function compareHands(a, b) { return b.score - a.score; }

function combinations(items, k) {
  const out = [];
  const pick = (start, acc) => {
    if (acc.length === k) { out.push(acc.slice()); return; }
    for (let i = start; i < items.length; i++) { acc.push(items[i]); pick(i + 1, acc); acc.pop(); }
  };
  pick(0, []);
  return out;
}

module.exports = { bestHand, compareHands, handRank, combinations, NAMES };
