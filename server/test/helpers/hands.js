'use strict';
// Builds hands with chosen cards for engine tests.
const { Hand } = require('../../src/engine/hand');
const { newDeck } = require('../../src/engine/cards');

// players: [{ id, seat, stack, hole: [codes] }]; board: five codes. Cards not named fill the
// rest of the deck (burns included), so the named cards land where they are asked for.
function makeHand({ variant = 'texas', limit = 'no_limit', sb = 1, bb = 2, maxSeats = 9, button, sbSeat, bbSeat, extra = [], players, board }) {
  const perPlayer = variant === 'omaha' ? 4 : 2;
  const n = maxSeats;
  const order = players.slice().sort((a, b) => ((a.seat - button - 1 + n) % n) - ((b.seat - button - 1 + n) % n));
  const used = new Set();
  for (const p of players) for (const c of p.hole) used.add(c);
  for (const c of board) used.add(c);
  const filler = newDeck().filter((c) => !used.has(c));
  const deck = [];
  for (let r = 0; r < perPlayer; r++) for (const p of order) deck.push(p.hole[r]);
  deck.push(filler.shift(), board[0], board[1], board[2], filler.shift(), board[3], filler.shift(), board[4]);
  deck.push(...filler);
  if (sbSeat === undefined) {
    const seats = order.map((p) => p.seat);
    if (players.length === 2) { sbSeat = button; bbSeat = seats.find((s) => s !== button); } else { sbSeat = seats[0]; bbSeat = seats[1]; }
  }
  return new Hand({
    variant, limit, smallBlind: sb, bigBlind: bb, deck, maxSeats, buttonSeat: button, sbSeat, bbSeat,
    extraBlindSeats: extra, players: players.map(({ id, seat, stack }) => ({ id, seat, stack })),
  });
}

// Plays a list of [id, kind, amount] steps; fails loudly on a refused step.
function play(hand, steps) {
  const events = [];
  for (const [id, kind, amount] of steps) {
    const r = hand.act(id, kind, amount);
    if (!r.ok) throw new Error(`${id} ${kind} ${amount ?? ''} refused: ${r.error}`);
    events.push(...r.events);
  }
  return events;
}

function stacks(hand) { return Object.fromEntries(hand.players.map((p) => [p.id, p.stack])); }

module.exports = { makeHand, play, stacks };
