'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { makeHand, play, stacks } = require('./helpers/hands');
const { buildPots, splitAmount } = require('../src/engine/pots');
const { bestHand } = require('../src/engine/evaluator');

const award = (events) => events.find((e) => e.type === 'award');

test('blinds and first to act', async (t) => {
  await t.test('heads-up: the button posts the small blind and acts first before the flop, last after it', () => {
    const h = makeHand({ button: 4, players: [{ id: 'a', seat: 4, stack: 100, hole: ['AS', 'AD'] }, { id: 'b', seat: 7, stack: 100, hole: ['KS', 'KD'] }], board: ['2C', '7D', '9H', 'JC', '3S'] });
    const [blinds] = h.start();
    assert.deepEqual([blinds.sb.id, blinds.sb.amount, blinds.bb.id, blinds.bb.amount], ['a', 1, 'b', 2]);
    assert.equal(h.toAct, 'a');
    play(h, [['a', 'call'], ['b', 'check']]);
    assert.equal(h.round, 'Flop');
    assert.equal(h.toAct, 'b');
  });

  await t.test('three handed: left of the big blind acts first; the big blind gets its option', () => {
    const h = makeHand({ button: 0, players: [{ id: 'a', seat: 0, stack: 100, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 100, hole: ['KS', 'KD'] }, { id: 'c', seat: 2, stack: 100, hole: ['QS', 'QD'] }], board: ['2C', '7D', '9H', 'JC', '3S'] });
    h.start();
    assert.equal(h.toAct, 'a');
    play(h, [['a', 'call'], ['b', 'call']]);
    assert.equal(h.toAct, 'c');
    assert.equal(h.legalActions('c').check, true);
    play(h, [['c', 'check']]);
    assert.equal(h.toAct, 'b'); // first left of the button after the flop
  });

  await t.test('a live extra big blind may check when nobody raised', () => {
    const h = makeHand({ button: 0, extra: [3], players: [{ id: 'a', seat: 0, stack: 100, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 100, hole: ['KS', 'KD'] }, { id: 'c', seat: 2, stack: 100, hole: ['QS', 'QD'] }, { id: 'd', seat: 3, stack: 100, hole: ['JS', 'JD'] }], board: ['2C', '7D', '9H', 'JC', '3S'] });
    const [blinds] = h.start();
    assert.deepEqual(blinds.extra, [{ id: 'd', amount: 2, stack: 98 }]);
    assert.equal(h.toAct, 'd');
    assert.equal(h.legalActions('d').check, true);
  });
});

test('raise limits', async (t) => {
  const three = (limit, stacksBy = {}) => makeHand({ limit, button: 0, sb: 5, bb: 10, players: ['a', 'b', 'c'].map((id, seat) => ({ id, seat, stack: stacksBy[id] ?? 1000, hole: [['AS', 'AD'], ['KS', 'KD'], ['QS', 'QD']][seat] })), board: ['2C', '7D', '9H', 'JC', '3S'] });

  const cases = [
    // [name, limit, steps before, who, expected {minAdd, maxAdd}]
    ['no-limit opening raise: to twice the blind, up to the stack', 'no_limit', [], 'a', { minAdd: 20, maxAdd: 1000 }],
    ['no-limit re-raise: at least the last raise again', 'no_limit', [['a', 'raise', 30]], 'b', { minAdd: 45, maxAdd: 995 }],
    ['pot-limit opening: raise to 35 (call 10 then the pot of 25)', 'pot_limit', [], 'a', { minAdd: 20, maxAdd: 35 }],
    ['pot-limit after a pot raise: call 30 then the pot of 80, to 115', 'pot_limit', [['a', 'raise', 35]], 'b', { minAdd: 55, maxAdd: 110 }],
    ['fixed-limit preflop: one small bet', 'limit', [], 'a', { minAdd: 20, maxAdd: 20 }],
    ['no-limit after a short all-in: the last full raise still sets the minimum (to 45 + 20)', 'no_limit', [['a', 'raise', 30], ['b', 'allin']], 'c', { minAdd: 55, maxAdd: 990 }, { b: 45 }],
  ];
  for (const [name, limit, steps, who, want, stacksBy] of cases) {
    await t.test(name, () => {
      const h = three(limit, stacksBy);
      h.start();
      play(h, steps);
      const l = h.legalActions(who);
      assert.deepEqual({ minAdd: l.minAdd, maxAdd: l.maxAdd }, want);
    });
  }

  await t.test('pot-limit refuses more than the pot and no-limit refuses less than a min-raise', () => {
    const pl = three('pot_limit'); pl.start();
    assert.equal(pl.act('a', 'raise', 36).ok, false);
    const nl = three('no_limit'); nl.start();
    assert.equal(nl.act('a', 'raise', 15).ok, false);
  });

  await t.test('fixed-limit: big bets on the turn and four bets cap a round', () => {
    const h = three('limit'); h.start();
    play(h, [['a', 'raise', 20], ['b', 'raise', 25], ['c', 'raise', 30]]); // 10, 20, 30, 40: capped
    assert.equal(h.legalActions('a').raise, false);
    play(h, [['a', 'call'], ['b', 'call'], ['b', 'check'], ['c', 'check'], ['a', 'check']]);
    assert.equal(h.round, 'Turn');
    assert.equal(h.legalActions('b').minAdd, 20);
  });

  await t.test('a short all-in does not reopen the betting for a player who already acted', () => {
    const h = three('no_limit', { c: 45 });
    h.start();
    play(h, [['a', 'raise', 30], ['b', 'call'], ['c', 'allin']]); // to 30, then c all-in to 45: 15 more, short of 20
    const la = h.legalActions('a');
    assert.deepEqual([la.call, la.raise, la.callAmount], [true, false, 15]);
    assert.equal(h.act('a', 'raise', 100).ok, false);
    play(h, [['a', 'call']]);
    assert.equal(h.legalActions('b').raise, false);
  });

  await t.test('a full raise after a short all-in reopens the betting', () => {
    const h = three('no_limit', { c: 75 });
    h.start();
    play(h, [['a', 'raise', 30], ['b', 'call'], ['c', 'allin']]); // to 75: 45 more, a full raise
    assert.equal(h.legalActions('a').raise, true);
    assert.equal(h.legalActions('a').minAdd, 90); // to 120: the raise of 45 again
  });
});

test('pots and settlement', async (t) => {
  await t.test('three all-ins of different sizes make a main pot and two side pots, each to its best eligible hand', () => {
    const h = makeHand({
      button: 0, sb: 5, bb: 10,
      players: [
        { id: 'short', seat: 1, stack: 50, hole: ['AS', 'AD'] },
        { id: 'mid', seat: 2, stack: 150, hole: ['KS', 'KD'] },
        { id: 'big', seat: 3, stack: 300, hole: ['QS', 'QD'] },
        { id: 'deep', seat: 0, stack: 1000, hole: ['7C', '2D'] },
      ],
      board: ['3C', '8D', '9H', 'JC', '4S'],
    });
    h.start();
    const ev = play(h, [['big', 'allin'], ['deep', 'call'], ['short', 'allin'], ['mid', 'allin']]);
    const { shares, pots } = award(ev);
    assert.deepEqual(pots.map((p) => p.amount), [200, 300, 300]);
    assert.deepEqual(shares.map((s) => [s.id, s.amount, s.potIndex]), [['short', 200, 0], ['mid', 300, 1], ['big', 300, 2]]);
    assert.deepEqual(stacks(h), { short: 200, mid: 300, big: 300, deep: 700 });
  });

  await t.test('an uncalled all-in is returned before the showdown', () => {
    const h = makeHand({ button: 0, players: [{ id: 'a', seat: 0, stack: 500, hole: ['2S', '7D'] }, { id: 'b', seat: 1, stack: 100, hole: ['AS', 'AD'] }], board: ['3C', '8D', '9H', 'JC', '4S'] });
    h.start();
    const ev = play(h, [['a', 'allin'], ['b', 'call']]);
    const back = ev.find((e) => e.type === 'uncalled');
    assert.deepEqual([back.id, back.amount, back.everyoneFolded], ['a', 400, false]);
    assert.deepEqual(award(ev).pots.map((p) => p.amount), [200]);
    assert.deepEqual(stacks(h), { a: 400, b: 200 });
  });

  await t.test('everyone folds: the uncalled raise goes back and the rest is the pot', () => {
    const h = makeHand({ button: 0, sb: 5, bb: 10, players: [{ id: 'a', seat: 0, stack: 100, hole: ['2S', '7D'] }, { id: 'b', seat: 1, stack: 100, hole: ['AS', 'AD'] }, { id: 'c', seat: 2, stack: 100, hole: ['KS', 'KD'] }], board: ['3C', '8D', '9H', 'JC', '4S'] });
    h.start();
    const ev = play(h, [['a', 'raise', 30], ['b', 'fold'], ['c', 'fold']]);
    const back = ev.find((e) => e.type === 'uncalled');
    assert.deepEqual([back.id, back.amount, back.everyoneFolded], ['a', 20, true]);
    assert.deepEqual(award(ev).shares.map((s) => [s.id, s.amount, s.handName]), [['a', 25, '']]);
    assert.deepEqual(stacks(h), { a: 115, b: 95, c: 90 });
    assert.equal(ev.some((e) => e.type === 'showdown'), false);
  });

  await t.test('a split pot gives the odd unit to the first winner left of the button', () => {
    // Both play the board's straight; the folded small blind leaves an odd pot of 5.
    const h = makeHand({ button: 2, sb: 1, bb: 2, players: [{ id: 'btn', seat: 2, stack: 100, hole: ['2S', '3D'] }, { id: 'sb', seat: 0, stack: 100, hole: ['2C', '3H'] }, { id: 'bb', seat: 1, stack: 100, hole: ['4S', '4D'] }], board: ['TC', 'JD', 'QH', 'KC', 'AS'] });
    h.start();
    const ev = play(h, [['btn', 'call'], ['sb', 'fold'], ['bb', 'check'], ['bb', 'check'], ['btn', 'check'], ['bb', 'check'], ['btn', 'check'], ['bb', 'check'], ['btn', 'check']]);
    assert.deepEqual(award(ev).shares.map((s) => [s.id, s.amount]), [['bb', 3], ['btn', 2]]);
  });

  await t.test('pots from contributions, folded chips included', () => {
    const pots = buildPots([{ id: 'a', committed: 10, folded: false }, { id: 'b', committed: 40, folded: true }, { id: 'c', committed: 60, folded: false }, { id: 'd', committed: 60, folded: false }]);
    assert.deepEqual(pots.map((p) => [p.amount, p.eligible]), [[40, ['a', 'c', 'd']], [130, ['c', 'd']]]);
    assert.deepEqual(splitAmount(7, ['x', 'y', 'z']).map((s) => s.amount), [3, 2, 2]);
  });
});

test('hand evaluation', async (t) => {
  const cases = [
    ['texas uses the board', 'texas', ['2S', '7D'], ['AS', 'KS', 'QS', 'JS', 'TS'], 'Royal Flush'],
    ['omaha needs two hole cards: four spades on board and one in hand is no flush', 'omaha', ['AS', 'KD', '7C', '2H'], ['QS', 'JS', 'TS', '3S', '9D'], 'Straight'],
    ['omaha cannot play one hole card with four board cards', 'omaha', ['AH', '2C', '3D', '4S'], ['KH', 'KD', 'KC', 'KS', '9D'], 'Three of a Kind'],
    ['a wheel is a straight', 'texas', ['AD', '2C'], ['3D', '4S', '5H', 'KC', 'KD'], 'Straight'],
  ];
  for (const [name, variant, hole, board, want] of cases) {
    await t.test(name, () => assert.equal(bestHand(variant, hole, board).name, want));
  }

  await t.test('omaha showdown awards the hand made with exactly two hole cards', () => {
    const h = makeHand({ variant: 'omaha', limit: 'pot_limit', button: 0, players: [{ id: 'a', seat: 0, stack: 100, hole: ['AS', '2D', '7C', '8H'] }, { id: 'b', seat: 1, stack: 100, hole: ['KD', 'KC', '3H', '4D'] }], board: ['QS', 'JS', 'TS', '3S', 'KH'] });
    h.start();
    const ev = play(h, [['a', 'call'], ['b', 'check'], ['b', 'check'], ['a', 'check'], ['b', 'check'], ['a', 'check'], ['b', 'check'], ['a', 'check']]);
    // a holds one spade only; b's set of kings wins.
    assert.deepEqual(award(ev).shares.map((s) => [s.id, s.handName]), [['b', 'Three of a Kind']]);
  });
});

test('refusals', () => {
  const h = makeHand({ button: 0, players: [{ id: 'a', seat: 0, stack: 100, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 100, hole: ['KS', 'KD'] }], board: ['2C', '7D', '9H', 'JC', '3S'] });
  h.start();
  for (const [id, kind, amount] of [['b', 'call'], ['a', 'check'], ['a', 'raise', 0], ['a', 'raise', 1.5], ['a', 'dance']]) {
    assert.equal(h.act(id, kind, amount).ok, false, `${id} ${kind} ${amount}`);
  }
  assert.deepEqual(stacks(h), { a: 99, b: 98 });
});

test('nobody left to bet against', async (t) => {
  const board = ['2C', '7D', '9H', 'JC', '3S'];
  await t.test('facing an all-in with every opponent all-in: call or fold only, no raise offered or accepted', () => {
    const h = makeHand({ button: 0, players: [{ id: 'a', seat: 0, stack: 100, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 500, hole: ['KS', 'KD'] }], board });
    h.start();
    play(h, [['a', 'allin']]);
    const l = h.legalActions('b');
    assert.deepEqual([l.call, l.callAmount, l.raise, l.bet, l.allIn, l.minAdd, l.maxAdd], [true, 98, false, false, false, 0, 0]);
    assert.equal(h.act('b', 'raise', 300).ok, false);
    assert.deepEqual(h.act('b', 'allin'), { ok: false, error: 'You may only call or fold.' });
    const ev = play(h, [['b', 'call']]);
    assert.equal(ev.some((e) => e.type === 'uncalled'), false, 'nothing was put in that had to come back');
  });

  await t.test('one opponent still able to bet keeps the raise open', () => {
    const h = makeHand({ button: 0, players: ['a', 'b', 'c'].map((id, seat) => ({ id, seat, stack: id === 'a' ? 50 : 500, hole: [['AS', 'AD'], ['KS', 'KD'], ['QS', 'QD']][seat] })), board });
    h.start();
    play(h, [['a', 'allin']]);
    assert.equal(h.legalActions('b').raise, true);
  });

  await t.test('a player who has matched gets no turn while everyone else is all-in', () => {
    // The button calls all-in for exactly the big blind, the small blind folds: the big blind
    // has nothing to decide and the board is dealt out.
    const h = makeHand({ button: 0, players: [{ id: 'btn', seat: 0, stack: 2, hole: ['AS', 'AD'] }, { id: 'sb', seat: 1, stack: 100, hole: ['KS', 'KD'] }, { id: 'bb', seat: 2, stack: 100, hole: ['QS', 'QD'] }], board });
    h.start();
    const ev = play(h, [['btn', 'call'], ['sb', 'fold']]);
    assert.equal(h.toAct, null);
    assert.ok(award(ev), 'the hand went to the showdown');
    assert.equal(ev.filter((e) => e.type === 'street').length, 4);
  });

  await t.test('heads-up: a small blind all-in for less than the big blind ends the betting at once', () => {
    const h = makeHand({ button: 0, players: [{ id: 'a', seat: 0, stack: 1, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 100, hole: ['KS', 'KD'] }], board });
    const ev = h.start();
    assert.equal(h.toAct, null);
    assert.deepEqual(ev.filter((e) => e.type === 'uncalled').map((e) => [e.id, e.amount]), [['b', 1]]);
    assert.ok(award(ev));
  });
});

test('fixed-limit rules of a card room', async (t) => {
  const board = ['2C', '7D', '9H', 'JC', '3S'];
  const holes = [['AS', 'AD'], ['KS', 'KD'], ['QS', 'QD'], ['JS', 'JD']];
  const limitHand = (stacks) => makeHand({ limit: 'limit', button: 0, sb: 5, bb: 10, board, players: stacks.map((stack, seat) => ({ id: 'abcd'[seat], seat, stack, hole: holes[seat] })) });

  // Three players, blinds 5/10: the button calls, the small blind completes, the big blind goes
  // all-in for its stack. What may the button do then?
  const cases = [
    ['an all-in of half a bet or more is a raise: the betting reopens, to one bet above it', 17, { call: 7, raise: true, minAdd: 20 }],
    ['an all-in of less than half a bet is not: call only', 14, { call: 4, raise: false, minAdd: 0 }],
    ['a full raise all-in reopens as always', 20, { call: 10, raise: true, minAdd: 20 }],
  ];
  for (const [name, bbStack, want] of cases) {
    await t.test(name, () => {
      const h = limitHand([200, 200, bbStack]);
      h.start();
      play(h, [['a', 'call'], ['b', 'call'], ['c', 'allin']]);
      const l = h.legalActions('a');
      assert.deepEqual({ call: l.callAmount, raise: l.raise, minAdd: l.minAdd }, want);
    });
  }

  await t.test('an all-in counted as a raise counts toward the cap of four bets', () => {
    // Four handed, the big blind has 35: the blind is the first bet, raises to 20 and 30 the
    // second and third, and the all-in to 35 (half a bet over 30) the fourth.
    const h = limitHand([200, 200, 35, 200]);
    h.start();
    play(h, [['d', 'raise', 20], ['a', 'raise', 30], ['b', 'fold'], ['c', 'allin']]);
    assert.equal(h.legalActions('d').raise, false, 'capped by the all-in');
    assert.equal(h.legalActions('d').callAmount, 15);
  });

  await t.test('a bet smaller than the bet unit, all-in, may be completed to the full bet', () => {
    const h = limitHand([200, 14, 200]);
    h.start();
    play(h, [['a', 'call'], ['b', 'call'], ['c', 'check'], ['b', 'allin']]); // flop: b bets its last 4
    const l = h.legalActions('c');
    assert.deepEqual([l.callAmount, l.minAdd, l.maxAdd], [4, 10, 10]);
    play(h, [['c', 'raise', 10]]);
    assert.deepEqual([h.legalActions('a').callAmount, h.legalActions('a').minAdd], [10, 20]);
  });

  await t.test('heads-up there is no cap on raises', () => {
    const h = limitHand([1000, 1000]);
    h.start();
    play(h, [['a', 'raise', 15], ['b', 'raise', 20], ['a', 'raise', 20], ['b', 'raise', 20]]); // to 20, 30, 40, 50
    assert.equal(h.currentBet, 50);
    assert.equal(h.legalActions('a').raise, true);
  });
});

test('antes are dead money posted by everyone before the blinds', () => {
  const h = makeHand({ button: 0, sb: 5, bb: 10, players: [{ id: 'a', seat: 0, stack: 3, hole: ['AS', 'AD'] }, { id: 'b', seat: 1, stack: 200, hole: ['KS', 'KD'] }, { id: 'c', seat: 2, stack: 200, hole: ['QS', 'QD'] }], board: ['2C', '7D', '9H', 'JC', '3S'] });
  h.ante = 3;
  const [blinds] = h.start();
  assert.deepEqual(blinds.antes.map((x) => [x.id, x.amount]), [['b', 3], ['c', 3], ['a', 3]]);
  assert.equal(blinds.pot, 24);
  assert.equal(h.currentBet, 10);
  assert.equal(h.toAct, 'b', 'the button is all-in from the ante');
  const ev = play(h, [['b', 'call'], ['c', 'check'], ['b', 'check'], ['c', 'check'], ['b', 'check'], ['c', 'check'], ['b', 'check'], ['c', 'check']]);
  const { pots, shares } = award(ev);
  assert.deepEqual(pots.map((p) => [p.amount, p.eligible.length]), [[9, 3], [20, 2]]);
  assert.deepEqual(shares.map((s) => [s.id, s.amount]), [['a', 9], ['b', 20]]);
});

test('random short-stacked hands: no raise against all-ins, no turn with nothing to decide, chips kept', () => {
  const { Hand } = require('../src/engine/hand');
  const { newDeck, shuffle } = require('../src/engine/cards');
  const { seededRng } = require('../src/engine/rng');
  const rng = seededRng(21);
  const problems = [];
  for (let n = 0; n < 600 && problems.length < 5; n++) {
    const limit = ['no_limit', 'pot_limit', 'limit'][n % 3];
    const count = 2 + rng.int(5);
    const players = Array.from({ length: count }, (_, i) => ({ id: `p${i}`, seat: i, stack: 1 + rng.int(rng.int(2) ? 40 : 400) }));
    const total = players.reduce((s, p) => s + p.stack, 0);
    const h = new Hand({
      variant: 'texas', limit, smallBlind: 1, bigBlind: 2, ante: rng.int(3) === 0 ? 1 : 0, deck: shuffle(newDeck(), rng), maxSeats: 6,
      buttonSeat: 0, sbSeat: count === 2 ? 0 : 1, bbSeat: count === 2 ? 1 : 2, players,
    });
    h.start();
    for (let guard = 0; !h.finished && guard < 200; guard++) {
      const id = h.toAct;
      const p = h.byId.get(id);
      const l = h.legalActions(id);
      const others = h.players.filter((q) => q !== p && !q.folded && !q.allIn);
      if (!others.length && (l.raise || l.bet || l.minAdd > 0)) problems.push(`hand ${n}: ${id} offered a raise against all-ins`);
      if (!others.length && p.bet >= h.currentBet) problems.push(`hand ${n}: ${id} has a turn with nothing to decide`);
      const choices = [['fold'], [l.check ? 'check' : 'call']];
      if (l.raise || l.bet) choices.push(['raise', l.minAdd + rng.int(Math.max(1, l.maxAdd - l.minAdd + 1))]);
      if (l.allIn) choices.push(['allin']);
      choices.push(['raise', 1 + rng.int(500)]); // often refused: must change nothing
      const [kind, amount] = choices[rng.int(choices.length)];
      const before = JSON.stringify(h.players.map((q) => [q.stack, q.bet]));
      const r = h.act(id, kind, amount);
      if (!r.ok && JSON.stringify(h.players.map((q) => [q.stack, q.bet])) !== before) problems.push(`hand ${n}: a refused ${kind} moved chips`);
      if (limit === 'limit' && h.raises > 4 && h.liveCount() > 2) problems.push(`hand ${n}: ${h.raises} bets in a capped round`);
    }
    if (!h.finished) problems.push(`hand ${n} did not end`);
    if (h.players.reduce((s, q) => s + q.stack, 0) !== total) problems.push(`hand ${n}: chips changed`);
  }
  assert.deepEqual(problems, []);
});
