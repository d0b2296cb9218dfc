'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { bestHand, compareHands } = require('../src/engine/evaluator');
const { decide } = require('../src/game/bot');
const { crossCheck } = require('./helpers/cross_check');

const sign = (x) => (x > 0) - (x < 0);

test('hands named and listed as the players are shown them', async (t) => {
  const cases = [
    // [what, variant, hole, board, name, best five]
    ['a wheel is a five-high straight, its ace last', 'texas', ['AD', '2C'], ['3D', '4S', '5H', 'KC', 'KD'], 'Straight', ['5H', '4S', '3D', '2C', 'AD']],
    ['a six-high straight is taken over the wheel inside it', 'texas', ['AD', '2C'], ['3D', '4S', '5H', '6C', 'KD'], 'Straight', ['6C', '5H', '4S', '3D', '2C']],
    ['a straight over a pair takes the first card of the paired rank', 'texas', ['9D', '8C'], ['8S', '7H', '6D', '5C', '2S'], 'Straight', ['9D', '8C', '7H', '6D', '5C']],
    ['a suited wheel is a straight flush', 'texas', ['AS', '2S'], ['3S', '4S', '5S', 'KC', 'KD'], 'Straight Flush', ['5S', '4S', '3S', '2S', 'AS']],
    ['a royal flush on the board', 'texas', ['2S', '7D'], ['AS', 'KS', 'QS', 'JS', 'TS'], 'Royal Flush', ['AS', 'KS', 'QS', 'JS', 'TS']],
    ['seven suited cards make a flush of the top five', 'texas', ['2S', '9S'], ['AS', 'KS', '4S', 'JS', '7S'], 'Flush', ['AS', 'KS', 'JS', '9S', '7S']],
    ['two sets make a full house of five: the higher set, then a pair of the lower', 'texas', ['TS', 'TD'], ['9C', '9H', '9D', 'TC', '2S'], 'Full House', ['TS', 'TD', 'TC', '9C', '9H']],
    ['of three pairs the top two play, the kicker may come from the third', 'texas', ['QS', 'QD'], ['JC', 'JH', '9D', '9C', '2S'], 'Two Pair', ['QS', 'QD', 'JC', 'JH', '9D']],
    ['quads on the board play the best kicker', 'texas', ['AH', '3C'], ['KH', 'KD', 'KC', 'KS', '9D'], 'Four of a Kind', ['KH', 'KD', 'KC', 'KS', 'AH']],
    ['omaha: two hole cards and three of the board make the straight', 'omaha', ['AS', 'KD', '7C', '2H'], ['QS', 'JS', 'TS', '3S', '9D'], 'Straight', ['AS', 'KD', 'QS', 'JS', 'TS']],
    ['omaha: a five-card board flush with one suited hole card is no flush', 'omaha', ['AS', 'KD', '7C', '2H'], ['QS', 'JS', '8S', '3S', '5S'], 'High Card', ['AS', 'KD', 'QS', 'JS', '8S']],
    ['omaha: two suited hole cards make the flush with the board', 'omaha', ['AS', '2S', '7C', '7H'], ['QS', 'JS', '8S', '3D', '5D'], 'Flush', ['AS', 'QS', 'JS', '8S', '2S']],
    ['omaha: quads on the board count as a set', 'omaha', ['AH', '2C', '3D', '4S'], ['KH', 'KD', 'KC', 'KS', '9D'], 'Three of a Kind', ['KH', 'KD', 'KC', 'AH', '4S']],
  ];
  for (const [what, variant, hole, board, name, cards] of cases) {
    await t.test(what, () => {
      const h = bestHand(variant, hole, board);
      assert.deepEqual([h.name, h.bestCards], [name, cards]);
    });
  }
});

test('showdown comparisons: who wins, who splits', async (t) => {
  const cases = [
    // [what, variant, board, hole a, hole b, -1 when a wins, 1 when b wins, 0 for a split]
    ['the kicker decides one pair against the same pair', 'texas', ['KS', '9D', '7C', '4H', '2S'], ['KD', 'QC'], ['KC', 'JD'], -1],
    ['the board plays for both: split', 'texas', ['TC', 'JD', 'QH', 'KC', 'AS'], ['2S', '3D'], ['4S', '4D'], 0],
    ['a sixth card does not count: split', 'texas', ['AS', 'AD', 'KC', 'KH', 'QS'], ['JD', '2C'], ['JC', '3C'], 0],
    ['a full house from two sets loses to the same set over a higher pair', 'texas', ['9C', '9H', '9D', '5C', '2S'], ['5S', '5D'], ['KC', 'KD'], 1],
    ['a full house with a higher set wins over a lower set with a higher pair', 'texas', ['9C', '9H', '5D', '5C', '2S'], ['9S', '2D'], ['5S', 'KD'], -1],
    ['a wheel loses to a six-high straight', 'texas', ['3D', '4S', '5H', 'KC', '9D'], ['AD', '2C'], ['6C', '2H'], 1],
    ['flushes compare down to the fifth card', 'texas', ['AS', 'KS', '8S', '4S', '2D'], ['3S', 'QD'], ['5S', '2C'], 1],
    ['omaha: a board flush helps only a hand with two of the suit', 'omaha', ['AS', 'KS', '8S', '4S', '2S'], ['QS', 'JS', '3D', '3C'], ['3S', '7H', '7D', '9C'], -1],
    ['omaha: the same straight from different hole cards splits', 'omaha', ['9S', '8D', '7C', '2H', '2D'], ['TS', 'JD', '3C', '4C'], ['TH', 'JC', '5S', '5D'], 0],
  ];
  for (const [what, variant, board, a, b, want] of cases) {
    await t.test(what, () => {
      assert.equal(sign(compareHands(bestHand(variant, a, board), bestHand(variant, b, board))), want);
      assert.equal(sign(compareHands(bestHand(variant, b, board), bestHand(variant, a, board))), sign(-want));
    });
  }
});

test('agrees with pokersolver on seeded random showdowns', async (t) => {
  // Every hand's name, rank and best five, every comparison of the two hands at a deal and of
  // hands from consecutive deals. The million-hand version is bench/evaluator-crosscheck.js.
  for (const [variant, deals, seed] of [['texas', 8500, 20261], ['omaha', 1500, 20262]]) {
    await t.test(variant, () => {
      const r = crossCheck({ variant, deals, seed });
      assert.deepEqual(r.mismatches, []);
      assert.ok(r.splits > 0, 'some deals end in a split pot');
    });
  }
});

test('what is not a hand is refused, not scored', () => {
  for (const [variant, hole, board] of [
    ['texas', ['A\u00d3', 'KS'], ['2C', '3D', '4H']], // a non-ASCII suit that masks to a real one
    ['texas', ['AS', 'ks'], ['2C', '3D', '4H']],
    ['texas', ['AS', null], ['2C', '3D', '4H']],
    ['omaha', ['AS', 'KS', 'QS', 'JS'], ['2C', '3D']], // Omaha needs three board cards
  ]) {
    assert.throws(() => bestHand(variant, hole, board), /not a card|cannot evaluate/);
  }
});

test('a bot rates its hand again when the board grows or changes', () => {
  // With this draw a bot that can check raises strong hands and checks the rest.
  const rng = { float: () => 0.5 };
  const legal = { check: true, bet: true, raise: true, call: false, allIn: true, minAdd: 2, maxAdd: 200 };
  const hole = ['AS', 'KS'];
  const act = (board) => decide({ legal, variant: 'texas', hole, board, pot: 10, toCall: 0, bigBlind: 2, rng }).kind;
  const board = ['2S', '7D', '9C'];
  assert.equal(act(board), 'check'); // ace high
  board.push('3S');
  assert.equal(act(board), 'check'); // a flush draw
  board.push('QS');
  assert.equal(act(board), 'raise'); // the river makes the flush
  assert.equal(act(['2D', '7D', '9C', '3H', 'QD']), 'check'); // another board of the same length
});
