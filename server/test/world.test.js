'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../src/game/world');
const { ManualClock } = require('../src/game/clock');
const { Store } = require('../src/db');
const { buildTables } = require('../src/config');
const { FAST } = require('../src/sim');

function world(defs, bots) {
  const store = new Store(':memory:');
  const clock = new ManualClock();
  const w = new World({ store, clock, tables: buildTables(defs), botsPerTable: bots, seed: 2, timing: FAST, outFor: () => ({ room() {}, player() {} }) });
  w.start();
  const person = (name) => store.createPlayer({ username: name, chips: 100000 }).id;
  return { w, store, clock, person, table: [...w.tables.values()][0] };
}

const def = (seats) => ({ name: 'T', variant: 'texas', limit: 'no_limit', seats, sb: 1, bb: 2, min: 40, max: 200 });

test('bots: a lone person at a heads-up table keeps a bot to play against', () => {
  const { w, clock, person, table } = world([def(2)], 3);
  assert.equal(table.playerCount, 1);
  const me = person('me');
  assert.equal(table.join(me, table.freeSeats()[0], 10000).ok, true);
  clock.runUntil(() => w.handsPlayed >= 3);
  assert.equal(table.playerCount, 2);
  assert.ok(table.seatOf(me) >= 0);
});

test('bots: people filling a table take the bots\' seats over between hands', () => {
  const { w, clock, person, table } = world([def(3)], 2);
  assert.equal(table.playerCount, 2);
  const a = person('a'), b = person('b');
  table.join(a, table.freeSeats()[0], 10000);
  clock.runUntil(() => w.handsPlayed >= 1);
  assert.equal(table.freeSeats().length, 1, 'a bot made room');
  assert.equal(table.join(b, table.freeSeats()[0], 10000).ok, true);
  clock.runUntil(() => w.handsPlayed >= 3);
  const people = [a, b].filter((id) => table.seatOf(id) >= 0).length;
  assert.equal(people, 2);
});
