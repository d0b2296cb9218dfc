'use strict';
// Tournaments on a manual clock without the network: whole tournaments played by bots with the
// chips checked at every hand, balancing, registration and its money, levels and breaks, re-buys
// and a restart.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Store } = require('../src/db');
const { ManualClock } = require('../src/game/clock');
const { Tournaments } = require('../src/tournament/tournaments');
const { buildTournaments, prizeAmounts } = require('../src/tournament/structures');
const { nextStep } = require('../src/tournament/balancing');
const { checkShape } = require('./helpers/shapes');

const TABLE_TIMING = { startDelay: 2000, roundPause: 500, runoutPause: 500, resetDelay: 3000, botThink: [500, 2000], turnSeconds: 15 };
const U = 100; // units per chip

function setup({ sitAndGo = [], scheduled = [], timing = {}, db = ':memory:', seed = 1 } = {}) {
  const store = new Store(db);
  const clock = new ManualClock();
  const pushes = []; // { to: 'room' | 'player' | 'root', roomId, playerId, event, payload }
  const cache = new Map();
  const directory = {
    player(id) {
      if (!cache.has(id)) {
        const r = store.findById(id);
        if (!r) return null;
        cache.set(id, { id, username: r.username, avatar: r.avatar, isBot: !!r.is_bot });
      }
      return cache.get(id);
    },
  };
  const outFor = (cfg) => ({
    room(event, payload) { pushes.push({ to: 'room', roomId: cfg.roomId, event, payload: typeof payload === 'function' ? payload('') : payload }); },
    player(playerId, event, payload) { pushes.push({ to: 'player', roomId: cfg.roomId, playerId, event, payload }); },
  });
  const observer = {};
  const m = new Tournaments({
    store, clock, seed, directory, outFor, notify: (playerId, event, payload) => pushes.push({ to: 'root', playerId, event, payload }),
    set: buildTournaments({ sitAndGo, scheduled }), tableTiming: TABLE_TIMING, timing: { countdownSeconds: 0, ...timing }, observer, log: () => {},
  });
  m.start();
  return {
    store, clock, m, pushes, observer,
    person: (name, chips = 1000) => store.createPlayer({ username: name, chips: chips * U }).id,
    run: (until) => clock.runUntil(until, 5_000_000),
    // Runs everything due up to `ms` on the clock, nothing later.
    runTo: (ms) => { let done = false; clock.setTimeout(() => { done = true; }, ms - clock.now()); clock.runUntil(() => done, 5_000_000); },
    pushed: (event, pred = () => true) => pushes.filter((x) => x.event === event && pred(x)),
  };
}

const sng = (over = {}) => ({ name: 'Test SNG', variant: 'texas', limit: 'no_limit', seats: 6, buyIn: 20, fee: 2, stack: 1500, speed: 'turbo', payouts: [650, 350], ...over });
const mtt = (over = {}) => ({ name: 'Test MTT', variant: 'texas', limit: 'no_limit', seats: 6, buyIn: 10, fee: 1, stack: 1500, speed: 'turbo', everyMinutes: 60, minPlayers: 2, maxPlayers: 60, botField: 0, ...over });

// Every tournament chip is on a table or in the ledger, and no more than were issued.
const chipWatch = (f, problems) => {
  f.observer.handFinished = (t, table) => {
    if (t.chips() !== t.issued) problems.push(`${table.roomId} hand ${t.handsPlayed}: ${t.chips()} chips, ${t.issued} issued`);
  };
};

test('Sit-n-Go tournaments played out by bots: chips kept at every hand, the prize pool paid exactly', async (t) => {
  const cases = [
    ['no-limit six-max', sng(), 3],
    ['pot-limit Omaha with antes', sng({ variant: 'omaha', limit: 'pot_limit', levels: [[10, 20, 5], [20, 40, 10], [50, 100, 20], [100, 200, 40]] }), 4],
    ['fixed-limit nine-max, three paid', sng({ limit: 'limit', seats: 9, payouts: [500, 300, 200] }), 5],
    ['heads-up', sng({ seats: 2, payouts: [1000], speed: 'hyper_turbo' }), 6],
  ];
  for (const [name, def, seed] of cases) {
    await t.test(name, () => {
      const f = setup({ sitAndGo: [def], seed });
      const problems = [];
      chipWatch(f, problems);
      const tour = f.m.list('sng')[0];
      const ids = f.m.takeBots(def.seats);
      const before = new Map(ids.map((id) => [id, f.store.balance(id)]));
      for (const id of ids) assert.equal(tour.register(id).ok, true);
      assert.equal(tour.state, 'running');
      assert.equal(f.m.list('sng').filter((x) => x.open).length, 1, 'the next one opened for registration');
      f.run(() => tour.over);
      assert.equal(tour.state, 'finished');
      assert.deepEqual(problems, []);

      const pool = def.seats * def.buyIn * U;
      const prizes = prizeAmounts(pool, def.payouts);
      const ranked = tour.ranking();
      assert.deepEqual(ranked.slice(0, prizes.length).map((e) => e.prize), prizes);
      assert.equal(ranked.reduce((s, e) => s + e.prize, 0), pool);
      assert.deepEqual(ranked.map((e) => e.place), ranked.map((e, i) => i + 1));
      for (const id of ids) assert.equal(f.store.balance(id), before.get(id) - (def.buyIn + def.fee) * U + tour.entries.get(id).prize);
      assert.equal(f.store.paidInto(tour.id, ids[0]), 0, 'the entries are closed');

      const [done] = f.pushed('SngTournamentFinished');
      checkShape('SngTournamentFinished', done.payload);
      assert.deepEqual(done.payload.winners.map((w) => [w.playerId, w.winningChips]), ranked.slice(0, prizes.length).map((e) => [e.id, e.prize / U]));
      // Players out before the end were told their place.
      assert.equal(f.pushed('GamePopupNotification', (x) => /^You finished/.test(x.payload.message)).length, def.seats - 1);
      f.clock.step();
      assert.equal(tour.tables.size, 0, 'the last table closes after the closing pushes');
    });
  }
});

test('a scheduled tournament of 30 bots balances and breaks its tables down to the final one', () => {
  const def = mtt({ breakEvery: 4, breakSeconds: 60, rebuyLevels: 5, maxRebuys: 1 });
  const f = setup({ scheduled: [def], seed: 9 });
  const problems = [];
  chipWatch(f, problems);
  const tour = f.m.list('mtt')[0];
  for (const id of f.m.takeBots(30)) assert.equal(tour.register(id).ok, true);
  const closed = [];
  let finalTableAtFinish = 0;
  f.observer.tableClosed = (x, table) => closed.push(table.roomId);
  f.observer.finished = (x) => { finalTableAtFinish = x.tables.size; };
  // Whenever a table deals: everyone still in sits exactly once, at the table the tournament
  // has for them; the table is not one being broken up; it has no more than one player more
  // than the smallest table; and no more tables play than the players need.
  f.observer.handStarted = (x, table) => {
    const where = new Map();
    for (const tb of x.tables.values()) for (const s of tb.seats) {
      if (!s) continue;
      if (where.has(s.playerId)) problems.push(`${s.playerId} seated twice`);
      where.set(s.playerId, tb.roomId);
    }
    for (const e of x.alive()) if (where.get(e.id) !== e.roomId) problems.push(`${e.id} is not at ${e.roomId}`);
    if (where.size !== x.alive().length) problems.push(`${where.size} seated, ${x.alive().length} in`);
    const staying = [...x.tables.values()].filter((tb) => !tb.breaking);
    const min = Math.min(...staying.map((tb) => tb.seatedCount));
    if (table.breaking) problems.push(`table ${table.number} deals while being broken up`);
    if (table.seatedCount - min > 1) problems.push(`table ${table.number} deals with ${table.seatedCount} players while one has ${min}`);
    if (staying.length > Math.ceil(where.size / def.seats)) problems.push(`${staying.length} tables for ${where.size} players`);
  };
  tour.start();
  assert.deepEqual([...tour.tables.values()].map((tb) => tb.seatedCount), [6, 6, 6, 6, 6]);
  f.run(() => tour.over);
  assert.equal(tour.state, 'finished');
  assert.deepEqual(problems, []);
  assert.equal(closed.length, 4);
  assert.equal(finalTableAtFinish, 1);

  // Breaks and moves reached the players concerned.
  for (const roomId of closed) assert.equal(f.pushed('OnTournamentTableBreakMessage', (x) => x.roomId === roomId).length, 1, roomId);
  const switches = f.pushed('OnSwitchRoom');
  assert.ok(switches.length >= 10, `only ${switches.length} moves`);
  for (const s of switches) {
    checkShape('OnSwitchRoom', s.payload);
    assert.equal(s.payload.roomId, s.roomId);
    assert.equal(s.playerId && s.payload.newRoomId.startsWith(`${tour.id}-t`), true);
    assert.notEqual(s.payload.newRoomId, s.payload.roomId);
  }
  // Everyone learnt the end of the tournament for them; the prizes add up to the pool.
  const finished = f.pushed('RegularTournamentFinished');
  assert.deepEqual(finished.map((x) => x.playerId).sort(), [...tour.entries.keys()].sort());
  const rebuys = [...tour.entries.values()].reduce((s, e) => s + e.rebuys, 0);
  assert.ok(rebuys > 0, 'bots re-bought during the re-buy levels');
  assert.equal(tour.pool, (30 + rebuys) * def.buyIn * U);
  assert.equal(tour.issued, (30 + rebuys) * def.stack * U);
  assert.equal([...tour.entries.values()].reduce((s, e) => s + e.prize, 0), tour.pool);
  for (const x of finished) assert.equal(x.payload.winningChips, tour.entries.get(x.playerId).prize / U);
  assert.ok(f.pushed('OnBreak').some((x) => x.payload.timer === 0), 'a break ran to its end');
});

test('registration refusals leave the balance as it was', () => {
  const f = setup({ sitAndGo: [sng({ seats: 2, payouts: [1000] })], scheduled: [mtt({ maxPlayers: 2 })] });
  const [duel] = f.m.list('sng');
  const [small] = f.m.list('mtt');
  const ann = f.person('ann'), ben = f.person('ben'), cal = f.person('cal'), poor = f.person('poor', 5);
  assert.equal(small.register(ann).ok, true);
  assert.equal(duel.register(ben).ok, true);
  assert.equal(duel.register(cal).ok, true); // the Sit-n-Go is full and starts
  const cases = [
    ['twice', small, ann, 'You are already registered for this tournament.'],
    ['not enough balance', small, poor, 'You do not have enough chips for the buy-in.'],
    ['too late', duel, ann, 'Registration for this tournament is closed.'],
  ];
  for (const [name, tour, who, message] of cases) {
    const before = f.store.balance(who);
    assert.deepEqual(tour.register(who), { ok: false, message }, name);
    assert.equal(f.store.balance(who), before, name);
  }
  assert.equal(small.register(ben).ok, true);
  const before = f.store.balance(cal);
  assert.deepEqual(small.register(cal), { ok: false, message: 'This tournament is full.' });
  assert.equal(f.store.balance(cal), before);
});

test('unregistering and calling off give back the buy-in and the fee', () => {
  const f = setup({ scheduled: [mtt({ minPlayers: 3, botField: 0 })], sitAndGo: [sng({ seats: 3 })] });
  const [tour] = f.m.list('mtt');
  const [three] = f.m.list('sng');
  const ann = f.person('ann'), ben = f.person('ben');
  const start = f.store.balance(ann);
  assert.equal(tour.register(ann).ok, true);
  assert.equal(f.store.balance(ann), start - 11 * U);
  assert.equal(tour.info(ann, '').isRegistered, true);
  assert.equal(tour.unregister(ann).ok, true);
  assert.equal(f.store.balance(ann), start);
  assert.equal(tour.info(ann, '').isRegistered, false);
  assert.deepEqual(tour.unregister(ann), { ok: false, message: 'You are not registered for this tournament.' });

  // Two people for a field of at least three, no bots: called off at the start, all paid back.
  tour.register(ann);
  tour.register(ben);
  f.run(() => tour.over);
  assert.equal(tour.state, 'cancelled');
  assert.deepEqual([f.store.balance(ann), f.store.balance(ben)], [start, start]);
  assert.equal(f.m.list('mtt').filter((x) => x.open).length, 1, 'the next one is open');

  // Once a tournament has started its players stay in.
  const bots = f.m.takeBots(2);
  three.register(ann);
  for (const id of bots) three.register(id);
  assert.equal(three.state, 'running');
  assert.deepEqual(three.unregister(ann), { ok: false, message: 'The tournament has started: registration can no longer be cancelled.' });
  assert.equal(f.store.balance(ann), start - 22 * U);
});

test('a Sit-n-Go with a person waiting is filled with bots after the wait; people sit out until they take their seat', () => {
  const f = setup({ sitAndGo: [sng({ seats: 4 })], timing: { botFillSeconds: 30, countdownSeconds: 3 } });
  const [tour] = f.m.list('sng');
  const ann = f.person('ann');
  tour.register(ann);
  f.runTo(29_999);
  assert.equal(tour.state, 'registering');
  f.run(() => tour.state !== 'registering');
  assert.equal(f.clock.now(), 30_000);
  assert.equal(tour.entries.size, 4);
  // The invitation counts down once a second; taking the seat stops it and brings the seat in.
  f.run(() => f.pushed('OnSngTournamentStart').length >= 2);
  const invitations = f.pushed('OnSngTournamentStart');
  invitations.forEach((x) => checkShape('OnSngTournamentStart', x.payload));
  assert.deepEqual(invitations.map((x) => [x.playerId, x.payload.timer, x.payload.tournamentId, x.payload.type]), [[ann, 3, tour.id, 'sng'], [ann, 2, tour.id, 'sng']]);
  const table = tour.tables.get(invitations[0].payload.roomId);
  assert.equal(table.seatFor(ann).sittingOut, true);
  const r = tour.join(ann);
  assert.equal(r.ok, true);
  assert.equal(r.table, table);
  assert.equal(table.seatFor(ann).sittingOut, false);
  f.run(() => tour.state === 'running');
  assert.equal(f.pushed('OnSngTournamentStart').length, 2, 'no invitation after taking the seat');
  assert.ok(table.hand === null || table.hand.players.length === 4);
});

test('blinds rise on the clock from the next hand; a break stops new hands and counts down', () => {
  const levels = [[10, 20], [20, 40], [50, 100, 10]];
  const f = setup({ sitAndGo: [sng({ seats: 2, payouts: [1000], stack: 100000, levels, levelSeconds: 60, breakEvery: 2, breakSeconds: 30 })] });
  const [tour] = f.m.list('sng');
  for (const id of f.m.takeBots(2)) tour.register(id);
  const room = [...tour.tables.keys()][0];
  const at = (x) => f.pushes.indexOf(x);
  const boots = () => f.pushed('OnGameBoot').map((x) => [at(x), f.pushes.slice(0, at(x)).filter((y) => y.event === 'GameStarted').length, x.payload.bigBlindChips]);

  f.runTo(59_999);
  assert.ok(boots().every(([, , bb]) => bb === 20));
  f.run(() => f.pushed('OnBlindLevelsRaised').length >= 1);
  const [raised] = f.pushed('OnBlindLevelsRaised');
  checkShape('OnBlindLevelsRaised', raised.payload);
  assert.deepEqual([raised.roomId, raised.payload.smallBlind, raised.payload.bigBlind, raised.payload.message], [room, 20, 40, 'Level 2: blinds']);
  const levels2 = f.pushed('OnBlindLevels').at(-1).payload;
  checkShape('OnBlindLevels', levels2);
  assert.deepEqual([levels2.current, levels2.next, levels2.remain], [{ smallBlind: 20, bigBlind: 40 }, { smallBlind: 50, bigBlind: 100 }, 60]);
  // The hand running at the rise keeps its blinds; every hand dealt after it has the new ones.
  f.runTo(119_000);
  const rise = at(raised);
  for (const [i, , bb] of boots()) if (i > rise) assert.equal(bb, 40);
  assert.ok(boots().some(([i]) => i > rise));

  // At 120 s the break: no hand starts until it ends at 150 s; the table shows its time left.
  f.run(() => tour.state === 'break');
  const breakAt = f.clock.now();
  f.run(() => tour.state !== 'break');
  assert.equal(f.clock.now(), breakAt + 30_000);
  const started = f.pushed('GameStarted').map((x) => f.pushes.indexOf(x));
  const breakTicks = f.pushed('OnBreak');
  breakTicks.forEach((x) => checkShape('OnBreak', x.payload));
  const timers = breakTicks.map((x) => x.payload.timer);
  assert.equal(timers.at(-1), 0);
  assert.deepEqual(timers, timers.slice().sort((a, b) => b - a), 'the break counts down');
  assert.ok(!started.some((i) => i > at(breakTicks[0]) && i < at(breakTicks.at(-1))), 'no hand during the break');
  f.run(() => f.pushed('OnGameBoot').length > boots().filter(([i]) => i < at(breakTicks.at(-1))).length);
  assert.equal(f.pushed('OnGameBoot').at(-1).payload.bigBlindChips, 100);
  assert.ok(f.pushed('OnGameBoot').at(-1).payload.totalTablePotAmount >= 170, 'antes in the pot');
});

test('a person out of chips during the re-buy levels is offered a re-buy; an offer left open closes and the person is out', () => {
  const f = setup({ sitAndGo: [sng({ seats: 3, payouts: [1000], rebuyLevels: 10, maxRebuys: 1 })], timing: { rebuySeconds: 20 } });
  const [tour] = f.m.list('sng');
  const ann = f.person('ann');
  tour.register(ann);
  for (const id of f.m.takeBots(2)) tour.register(id);
  tour.join(ann);
  // Ann pushes every chip in whenever she can.
  const act = () => {
    const table = tour.tableOf(ann);
    if (!table || !table.turn || table.turn.playerId !== ann) return false;
    const l = table.hand.legalActions(ann);
    table.playerAction(ann, l.allIn ? 8 : 4, 0);
    return false;
  };
  const start = f.store.balance(ann);
  f.run(() => act() || f.pushed('OnReBuyIn').length > 0 || tour.over);
  const [offer] = f.pushed('OnReBuyIn');
  assert.ok(offer, 'ann lost her chips');
  checkShape('OnReBuyIn', offer.payload);
  assert.deepEqual([offer.playerId, offer.payload.tournamentId], [ann, tour.id]);
  assert.equal(tour.rebuy(ann).ok, true);
  assert.equal(f.store.balance(ann), start - 22 * U);
  assert.equal(tour.tableOf(ann).seatFor(ann).stack, 1500 * U);
  assert.equal(tour.pool, 4 * 20 * U);
  assert.equal(tour.chips(), tour.issued);
  assert.deepEqual(tour.rebuy(ann), { ok: false, message: 'You may re-buy when you have lost all your chips.' });

  // Ann may re-buy once: the next time she is out at once. If she wins first, the tournament ends.
  f.run(() => act() || tour.entries.get(ann).status === 'out' || tour.over);
  assert.equal(f.pushed('OnReBuyIn').length, 1);

  // A second tournament: the offer is left open and closes after its time.
  const g = setup({ sitAndGo: [sng({ seats: 2, payouts: [1000], rebuyLevels: 10, maxRebuys: 1 })], timing: { rebuySeconds: 20 }, seed: 3 });
  const [duel] = g.m.list('sng');
  const ben = g.person('ben');
  duel.register(ben);
  duel.register(g.m.takeBots(1)[0]);
  duel.join(ben);
  const act2 = () => {
    const table = duel.tableOf(ben);
    if (table && table.turn && table.turn.playerId === ben) table.playerAction(ben, table.hand.legalActions(ben).allIn ? 8 : 4, 0);
    return false;
  };
  g.run(() => act2() || g.pushed('OnReBuyIn').length > 0 || duel.over);
  assert.equal(duel.over, false, 'ben lost his chips');
  const openedAt = g.clock.now();
  g.run(() => g.pushed('OnCloseReBuyIn').length > 0);
  assert.equal(g.clock.now(), openedAt + 20_000);
  assert.equal(duel.state, 'finished');
  assert.equal(duel.entries.get(ben).place, 2);
  assert.deepEqual(duel.rebuy(ben), { ok: false, message: 'You are not playing in this tournament.' });
});

test('players out in the same hand with equal stacks share the prizes of their places', () => {
  const f = setup({ sitAndGo: [sng({ seats: 4, payouts: [500, 300, 200], stack: 100000 })] });
  const [tour] = f.m.list('sng');
  const ids = f.m.takeBots(4);
  for (const id of ids) tour.register(id);
  const table = [...tour.tables.values()][0];
  f.run(() => tour.handsPlayed >= 1); // between the first two hands
  // The hand that ended: a and b had 1000 each when it was dealt and lost everything.
  const [a, b, c, d] = ids;
  const total = tour.chips();
  table.startStacks = new Map([[a, 1000], [b, 1000], [c, 3000], [d, 2000]]);
  for (const id of ids) table.seatFor(id).stack = 0;
  table.seatFor(c).stack = total - 100;
  table.seatFor(d).stack = 100;
  tour.afterHand(table);
  const third = prizeAmounts(4 * 20 * U, [500, 300, 200])[2];
  assert.deepEqual([tour.entries.get(a).place, tour.entries.get(b).place].sort(), [3, 4]);
  assert.deepEqual([tour.entries.get(a).prize, tour.entries.get(b).prize].sort(), [third / 2, third / 2]);
  assert.equal(tour.chips(), total);
});

test('balancing steps', async (t) => {
  const T = (id, count, { idle = true, breaking = false, seats = 6 } = {}) => ({ id, number: Number(id.slice(1)), count, seats, idle, breaking });
  const cases = [
    ['balanced tables stay', [T('t1', 5), T('t2', 4), T('t3', 5)], null],
    ['two players more than the smallest: the table between hands gives one', [T('t1', 6), T('t2', 4)], { move: { from: 't1', to: 't2' } }],
    ['a table in a hand gives nobody', [T('t1', 6, { idle: false }), T('t2', 4)], null],
    ['a table too many: the one with the fewest players breaks', [T('t1', 4), T('t2', 1)], { mark: 't2' }],
    ['ties break at an idle table, then the highest number', [T('t1', 3, { idle: false }), T('t2', 3), T('t3', 3, { idle: false }), T('t4', 2), T('t5', 2, { idle: false })], { mark: 't4' }],
    ['a broken table between hands hands its players to the smallest table', [T('t1', 4), T('t2', 3), T('t3', 2, { breaking: true })], { move: { from: 't3', to: 't2' } }],
    ['a broken table in a hand waits', [T('t1', 4), T('t2', 2, { idle: false, breaking: true })], null],
    ['an empty broken table closes', [T('t1', 5), T('t2', 0, { breaking: true })], { close: 't2' }],
    ['a lone table does nothing', [T('t1', 2)], null],
  ];
  for (const [name, tables, want] of cases) await t.test(name, () => assert.deepEqual(nextStep(tables), want));
});

test('a restart gives back what every unfinished tournament took', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-tour-'));
  const db = path.join(dir, 'restart.sqlite');
  try {
    const f = setup({ db, sitAndGo: [sng({ seats: 3 })], scheduled: [mtt()] });
    const [three] = f.m.list('sng');
    const [later] = f.m.list('mtt');
    const ann = f.person('ann'), ben = f.person('ben');
    const bots = f.m.takeBots(2);
    const balances = () => [ann, ben, ...bots].map((id) => f.store.balance(id));
    const before = balances();
    later.register(ann);
    three.register(ben);
    for (const id of bots) three.register(id);
    f.run(() => three.handsPlayed >= 3); // the Sit-n-Go is in play, the scheduled one registering
    assert.notDeepEqual(balances(), before);
    // The process dies here: the next start finds the entries and pays them back.
    const again = new Store(db);
    assert.deepEqual([ann, ben, ...bots].map((id) => again.balance(id)), before);
    assert.equal(again.totalChips(), f.store.totalChips());
    again.close();
    f.store.close();

    // A clean stop does the same at once.
    const g = setup({ sitAndGo: [sng({ seats: 2, payouts: [1000] })] });
    const [duel] = g.m.list('sng');
    const cal = g.person('cal');
    const calStart = g.store.balance(cal);
    duel.register(cal);
    duel.register(g.m.takeBots(1)[0]);
    g.run(() => duel.handsPlayed >= 2 || duel.over);
    assert.equal(duel.state, 'running');
    g.m.stop();
    assert.equal(duel.state, 'cancelled');
    assert.equal(g.store.balance(cal), calStart);
    assert.equal(g.store.paidInto(duel.id, cal), 0);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
