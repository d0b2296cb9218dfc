'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { simulate } = require('../src/sim');
const { buildTables, DEFAULT_TABLES } = require('../src/config');

test('1,000 seeded bot hands on every kind of table create and lose no chip', () => {
  const r = simulate({ hands: 1000, seed: 7 });
  assert.deepEqual(r.problems, []);
  assert.ok(r.hands >= 1000);
});

test('short stacks force all-ins and side pots; chips still add up', () => {
  // Buy-ins of four big blinds: most hands end all-in, many with side pots.
  const tables = buildTables(DEFAULT_TABLES.map((d) => ({ ...d, min: d.bb * 4, max: d.bb * 4 })));
  let allIns = 0, sidePots = 0;
  const r = simulate({
    hands: 600, seed: 3, tables,
    onRecord(event, rec) {
      if (event === 'PlayerAction' && rec.action.action === 8) allIns += 1;
      if (event === 'RoundComplete' && rec.PlayerSidePot.sidePot.length) sidePots += 1;
    },
  });
  assert.deepEqual(r.problems, []);
  assert.ok(allIns > 50, `only ${allIns} all-ins`);
  assert.ok(sidePots > 5, `only ${sidePots} side pots`);
});
