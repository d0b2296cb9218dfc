'use strict';
// The table's own rules, driven with a manual clock and a recording output.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Table } = require('../src/game/table');
const { ManualClock } = require('../src/game/clock');
const { Store } = require('../src/db');
const { seededRng } = require('../src/engine/rng');
const { buildTables } = require('../src/config');
const { toUnits } = require('../src/game/money');

const TIMING = { startDelay: 10, roundPause: 0, runoutPause: 0, resetDelay: 10, botThink: [0, 0], turnSeconds: 10 };

function setup({ seats = 6, people = 3, limit = 'no_limit' } = {}) {
  const store = new Store(':memory:');
  const clock = new ManualClock();
  const pushes = []; // [to, event, payload]  (to: viewer id for room pushes seen by `viewer`, or player id)
  const viewers = [];
  const out = {
    room(event, payload) {
      if (!viewers.length) pushes.push(['room', event, typeof payload === 'function' ? payload('') : payload]);
      for (const v of viewers) pushes.push([`room:${v}`, event, typeof payload === 'function' ? payload(v) : payload]);
    },
    player(id, event, payload) { pushes.push([id, event, payload]); },
  };
  const cfg = buildTables([{ name: 'T', variant: 'texas', limit, seats, sb: 1, bb: 2, min: 40, max: 200 }])[0];
  const ids = [];
  for (let i = 0; i < people; i++) ids.push(store.createPlayer({ username: `p${i}`, chips: 100000 }).id);
  const directory = { player: (id) => { const r = store.findById(id); return r && { id, username: r.username, avatar: 0, isBot: !!r.is_bot }; } };
  const table = new Table(cfg, { clock, rng: seededRng(5), out, bank: store, directory, timing: TIMING });
  const last = (event, to = null) => pushes.filter(([t, e]) => e === event && (!to || t === to)).map(([, , p]) => p).at(-1);
  const runUntil = (pred) => clock.runUntil(pred, 100000);
  const turnOf = () => table.turn && table.turn.playerId;
  return { store, clock, table, ids, pushes, viewers, last, runUntil, turnOf, cfg };
}

test('turn timeouts: check when free, else fold; two in a row sit the player out until back online', () => {
  const { table, ids, pushes, last, runUntil, turnOf } = setup({ people: 2 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  runUntil(() => turnOf());
  const button = turnOf(); // heads-up the button acts first
  const bb = ids.find((id) => id !== button);
  assert.equal(table.playerAction(button, 4, 0).ok, true);
  runUntil(() => pushes.some(([, e]) => e === 'onIdealPlayer'));
  const actions = pushes.filter(([, e]) => e === 'PlayerAction').map(([, , p]) => [p.action.playerId === button ? 'button' : 'bb', p.action.action]);
  // The big blind's option and its first flop turn time out as checks: two in a row.
  assert.deepEqual(actions, [['button', 4], ['bb', 2], ['bb', 2]]);
  assert.deepEqual(last('onIdealPlayer'), { roomId: table.roomId, playerId: bb, status: true });
  runUntil(() => !table.hand);
  for (const id of ids) assert.equal(table.playerOnline(id).ok, true);
  assert.deepEqual(last('onIdealPlayer'), { roomId: table.roomId, playerId: bb, status: false });
  assert.equal(table.seatFor(bb).sittingOut, false);
  // Next hand: the first to act owes the rest of the big blind, so the timeout folds.
  const n = pushes.length;
  runUntil(() => pushes.slice(n).some(([, e]) => e === 'PlayerAction'));
  assert.equal(pushes.slice(n).find(([, e]) => e === 'PlayerAction')[2].action.action, 6);
});

test('a pre-selected action is carried out on the player\'s turn; check-only does not call a bet', () => {
  const { table, ids, last, runUntil, turnOf } = setup({ people: 3 });
  ids.forEach((id, i) => table.join(id, i, 10000)); // button seat 0, blinds seats 1 and 2
  runUntil(() => turnOf());
  assert.equal(turnOf(), ids[0]);
  table.setPreAction(ids[1], 'isCall');
  table.setPreAction(ids[2], 'isCheck');
  assert.equal(table.playerAction(ids[0], 3, 600).ok, true); // raise to 6 chips
  assert.deepEqual([last('PlayerAction').action.playerId, last('PlayerAction').action.action, last('PlayerAction').action.totalBetAmount], [ids[1], 4, 6]);
  assert.equal(turnOf(), ids[2]); // facing a raise, "check" is dropped and the player decides
  assert.deepEqual(table.seatFor(ids[2]).preAction, {});
  assert.equal(last('OnTurnTimer').playerId, ids[2]);
});

test('a refused action keeps the turn and offers it again, whatever the refusal', () => {
  const { table, ids, pushes, runUntil, turnOf } = setup({ people: 2 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  runUntil(() => turnOf());
  const who = turnOf();
  const timers = () => pushes.filter(([t, e]) => t === who && e === 'OnTurnTimer').length;
  // [action code, betAmount as the request carries it, refusal]
  const cases = [
    [2, '0', 'You cannot check when facing a bet.'],
    [3, '1.5', 'The least you may put in is 300.'],
    [5, '0', 'Unknown action.'],
    [0, '0', 'Unknown action.'],
    ...['', '-5', '0', 'abc', '1e99'].map((amount) => [3, amount, 'Invalid bet amount.']),
  ];
  for (const [code, amount, message] of cases) {
    const n = timers();
    assert.deepEqual(table.playerAction(who, code, toUnits(amount)), { ok: false, message }, `${code} ${JSON.stringify(amount)}`);
    assert.equal(timers(), n + 1, `a fresh turn after ${code} ${JSON.stringify(amount)}`);
  }
  assert.equal(turnOf(), who);
  const other = ids.find((id) => id !== who);
  const n = timers();
  assert.deepEqual(table.playerAction(other, 2, 0), { ok: false, message: 'It is not your turn.' });
  assert.equal(timers(), n, 'a request out of turn does not touch the turn');
});

test('a player who sits down mid-game posts a big blind, or waits for it', () => {
  const { table, ids, last, runUntil, turnOf } = setup({ people: 4 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  table.join(ids[2], 2, 10000);
  runUntil(() => turnOf());
  table.join(ids[3], 4, 10000);
  // Finish this hand by folding around.
  runUntil(() => !table.hand || table.hand.finished ? true : (table.playerAction(turnOf(), 6, 0), false));
  runUntil(() => last('OnGameBoot') && table.hand && table.handPlayer(ids[3]));
  const boot = last('OnGameBoot');
  const posted = boot.bigBlindPlayerId === ids[3] || boot.bigBlindPlayerList.some((b) => b.playerId === ids[3] && b.chips === 2);
  assert.ok(posted, JSON.stringify(boot));
});

test('a player who sits down mid-game is offered the wait for the big blind and is dealt in only at it', () => {
  const { table, ids, last, runUntil, turnOf } = setup({ people: 4 });
  const offer = (id) => table.playerInfo(table.seatFor(id), table.seatOf(id), id).waitForBigBlindData;
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  table.join(ids[2], 2, 10000);
  // Players who start a game together are never offered it.
  assert.equal(offer(ids[0]).waitForBigBlindCheckbox, false);
  runUntil(() => turnOf());
  table.join(ids[3], 4, 10000);
  assert.deepEqual(offer(ids[3]), { waitForBigBlindCheckbox: true, waitForBigBlindCheckboxValue: false });
  assert.equal(table.setFlag(ids[3], 'waitForBB', true).ok, true);
  assert.deepEqual(offer(ids[3]), { waitForBigBlindCheckbox: true, waitForBigBlindCheckboxValue: true });

  // Hands are played without the waiting player until the big blind comes round to the seat.
  const seen = [];
  for (let hands = 0; hands < 6 && !table.handPlayer(ids[3]); hands++) {
    runUntil(() => !table.hand || table.hand.finished ? true : (table.playerAction(turnOf(), 6, 0), false));
    runUntil(() => table.hand && !table.hand.finished && last('OnGameBoot'));
    const boot = last('OnGameBoot');
    seen.push(boot.bigBlindPlayerId === ids[3] ? 'bb' : table.handPlayer(ids[3]) ? 'dealt' : 'out');
    assert.equal(boot.bigBlindPlayerList.some((b) => b.playerId === ids[3]), false, JSON.stringify(boot));
  }
  assert.equal(seen.at(-1), 'bb', seen.join(','));
  assert.ok(seen.slice(0, -1).every((x) => x === 'out'), seen.join(','));
  // Dealt in: the offer is gone.
  assert.equal(offer(ids[3]).waitForBigBlindCheckbox, false);
});

test('side pots are placed at view slots seen from each viewer\'s own seat', () => {
  const { table, ids, viewers, pushes, last, runUntil, turnOf } = setup({ people: 3, seats: 6 });
  viewers.push(...ids, '');
  const stacks = [4000, 10000, 20000];
  ids.forEach((id, i) => table.join(id, i * 2, stacks[i])); // seats 0, 2, 4
  runUntil(() => turnOf());
  while (table.hand && !table.hand.finished) {
    const id = turnOf();
    if (!id) { runUntil(() => turnOf() || !table.hand || table.hand.finished); continue; }
    const l = table.hand.legalActions(id);
    table.playerAction(id, l.allIn ? 8 : 4, 0);
  }
  const sawSide = (viewer) => last('RoundComplete', `room:${viewer}`).PlayerSidePot;
  const anchor = sawSide('').sidePot[0].sidePotPlayerID;
  const anchorSeat = table.seatOf(anchor);
  for (const [k, viewer] of ids.entries()) {
    const own = k * 2;
    assert.equal(sawSide(viewer).sidePot[0].sidePotPlayerSeatIndex, (9 + own - anchorSeat) % 9, `viewer at seat ${own}`);
  }
  assert.equal(sawSide('').mainPot, 120); // three times the shortest stack of 40
  const fin = last('GameFinished', 'room:');
  assert.equal(fin.winners.at(-1).sidePotPlayerIndex, -1); // the main pot's share comes last
  // Each action reports the stacks of that moment, even when the hand was settled at once.
  for (const [to, e, rec] of pushes) {
    if (to === 'room:' && e === 'PlayerAction') assert.equal(rec.players.find((p) => p.id === rec.action.playerId).chips, rec.playerBuyIn);
  }
});

test('cards not shown down may be shown once after the hand', () => {
  const { table, ids, last, runUntil, turnOf } = setup({ people: 2 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  runUntil(() => turnOf());
  const folder = turnOf();
  const winner = ids.find((id) => id !== folder);
  table.playerAction(folder, 6, 0);
  const offer = last('DisplayShowCardButton');
  assert.deepEqual(offer.playerIdList.sort(), ids.slice().sort());
  assert.equal(last('RevertPointFolded').playerId, winner);
  assert.equal(table.showMyCards(winner, 'another-hand').ok, false);
  assert.equal(table.showMyCards(winner, offer.gameId).ok, true);
  assert.deepEqual(last('ShowCardResult').cards, table.lastFinished.cards.get(winner));
  assert.equal(table.showMyCards(winner, offer.gameId).ok, false);
});

test('top-ups: limits, a top-up during a hand lands when it ends', () => {
  const { table, ids, store, last, runUntil, turnOf } = setup({ people: 2 });
  table.join(ids[0], 0, 10000); // 100 chips, table 40..200
  table.join(ids[1], 1, 20000);
  assert.deepEqual(table.rebuyLimits(ids[1], store.balance(ids[1])), { ok: false, message: 'Your stack is already at the table maximum.' });
  runUntil(() => turnOf());
  const lim = table.rebuyLimits(ids[0], store.balance(ids[0]));
  assert.equal(lim.ok, true);
  assert.equal(table.addChips(ids[0], lim.maxBuyIn + 1, store.balance(ids[0])).ok, false);
  const before = table.liveStack(table.seatFor(ids[0]));
  const r = table.addChips(ids[0], 5000, store.balance(ids[0]));
  assert.deepEqual(r, { ok: true, message: 'Your chips will be added when this hand ends.' });
  assert.equal(table.liveStack(table.seatFor(ids[0])), before);
  table.playerAction(turnOf(), 6, 0);
  const afterHand = last('GameFinished').players.find((p) => p.id === ids[0]).chips * 100;
  runUntil(() => !table.hand);
  assert.deepEqual([table.seatFor(ids[0]).stack, table.seatFor(ids[0]).pendingAdd], [afterHand + 5000, 0]);
});

test('leaving during a hand folds the player, pays the stack back and the hand goes on', () => {
  const { table, ids, store, last, runUntil, turnOf } = setup({ people: 3 });
  ids.forEach((id, i) => table.join(id, i, 10000));
  const total = () => ids.reduce((s, id) => s + store.balance(id), 0) + table.chipsOnTable();
  const start = total();
  runUntil(() => turnOf());
  const leaver = ids.find((id) => id !== turnOf());
  const stack = table.liveStack(table.seatFor(leaver));
  const balance = store.balance(leaver);
  assert.equal(table.leave(leaver).ok, true);
  assert.equal(last('PlayerLeft').playerId, leaver);
  assert.equal(last('PlayerAction').action.action, 6);
  assert.equal(store.balance(leaver), balance + stack);
  assert.equal(table.join(leaver, 5, 10000).message, 'You can sit down again when this hand ends.');
  assert.equal(total(), start);
  runUntil(() => !table.hand);
  assert.equal(total(), start);
});

test('extra time comes from the time bank, and the bank runs out', () => {
  const { table, ids, last, runUntil, turnOf } = setup({ people: 2 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  runUntil(() => turnOf());
  const who = turnOf();
  assert.equal(table.extraTime(ids.find((id) => id !== who)).ok, false);
  assert.equal(table.extraTime(who).ok, true);
  assert.equal(last('OnTurnTimer').timer, 25);
  assert.equal(table.extraTime(who).ok, true);
  assert.deepEqual(table.extraTime(who), { ok: false, message: 'Your time bank is used up.' });
});

test('a seat sitting out too long is given up and its stack goes back to the balance', () => {
  const { table, ids, store, pushes, runUntil } = setup({ people: 2 });
  table.join(ids[0], 0, 10000);
  table.join(ids[1], 1, 10000);
  const total = () => ids.reduce((s, id) => s + store.balance(id), 0) + table.chipsOnTable();
  const start = total();
  // Nobody acts: someone times out twice and sits out; after the idle limit the seat goes.
  runUntil(() => pushes.some(([, e]) => e === 'PlayerLeft'));
  const idle = pushes.find(([, e]) => e === 'onIdealPlayer')[2].playerId;
  assert.equal(pushes.find(([, e]) => e === 'PlayerLeft')[2].playerId, idle);
  assert.equal(table.seatOf(idle), -1);
  assert.ok(pushes.some(([to, e]) => to === idle && e === 'GamePopupNotification'));
  assert.equal(table.playerCount, 1);
  assert.equal(total(), start);
});
