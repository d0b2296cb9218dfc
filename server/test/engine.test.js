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
