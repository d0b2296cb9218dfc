'use strict';
// Card codes and the deck. A card is a two-character code: rank ("2".."9", "T", "J", "Q",
// "K", "A") then suit ("S", "D", "C", "H"). "BC" stands for a card whose face is hidden.

const RANKS = ['2', '3', '4', '5', '6', '7', '8', '9', 'T', 'J', 'Q', 'K', 'A'];
const SUITS = ['S', 'D', 'C', 'H'];
const HIDDEN = 'BC';

function newDeck() {
  const deck = [];
  for (const s of SUITS) for (const r of RANKS) deck.push(r + s);
  return deck;
}

function isCardCode(code) {
  return typeof code === 'string' && code.length === 2 &&
    RANKS.includes(code[0]) && SUITS.includes(code[1]);
}

// Fisher-Yates shuffle driven by rng.int(n), which returns a uniform integer in [0, n).
function shuffle(cards, rng) {
  const a = cards.slice();
  for (let i = a.length - 1; i > 0; i--) {
    const j = rng.int(i + 1);
    const t = a[i]; a[i] = a[j]; a[j] = t;
  }
  return a;
}

module.exports = { RANKS, SUITS, HIDDEN, newDeck, isCardCode, shuffle };
