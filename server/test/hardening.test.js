'use strict';
// Hostile and careless clients: resuming someone else's session, flooding logins that cost a
// password hash each, names that an object inherits, and numbers too large for the database.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, Player } = require('./helpers/client');
const { HashGate, BUSY } = require('../src/accounts');
const { own, intIn } = require('../src/input');

const tick = (ms) => new Promise((r) => setTimeout(r, ms));

test('a session is resumed only with the token of its login', async (t) => {
  const server = await startServer({ resumeWindowMs: 400 });
  const players = [];
  const player = (dev, connect) => { const p = new Player(server.url, dev, connect); players.push(p); return p; };
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });

  const victim = player('victim-device');
  await victim.register('vera');
  const login = await victim.login('vera');
  assert.match(login.result.sessionToken, /^[A-Za-z0-9_-]{32}$/);
  const table = server.world.tables.get('room-1');
  assert.equal((await victim.request('/table_1', 'JoinRoom', { playerId: victim.id, roomId: 'room-1', chips: '50', seatIndex: 0 })).status, 'success');
  const seat = table.seatFor(victim.id);

  await t.test('the device id and the player id alone take nothing over', async () => {
    // Both are known to others: the device id travels in every handshake, the player id is in
    // every player list.
    const wrongToken = `${login.result.sessionToken.slice(0, -1)}${login.result.sessionToken.endsWith('A') ? 'B' : 'A'}`;
    for (const sessionToken of [undefined, '', wrongToken, { toString: login.result.sessionToken }, 'x'.repeat(5000)]) {
      const thief = player('victim-device');
      const r = await thief.request('/', 'ReconnectPlayer', { playerId: victim.id, productName: 'Q', sessionToken });
      assert.deepEqual([r.status, r.message], ["failed", "forceLogout"], JSON.stringify(sessionToken || null).slice(0, 40));
      assert.equal((await thief.request('/', 'Playerprofile', { playerId: victim.id })).status, 'unauthorized');
      assert.equal((await thief.request('/table_1', 'SitOutNextHand', { playerId: victim.id, roomId: 'room-1', actionValue: true })).status, 'unauthorized');
      thief.close();
    }
    assert.equal(seat.sitOutNextHand, false);
    assert.deepEqual(victim.pushed('forceLogOut'), []);
    assert.equal((await victim.request('/', 'Playerprofile', { playerId: victim.id })).status, 'success');
  });

  await t.test('the right token moves the login and tells the connection that held it', async () => {
    const next = player('victim-device');
    const r = await next.request('/', 'ReconnectPlayer', { playerId: victim.id, productName: 'Q', sessionToken: login.result.sessionToken });
    assert.equal(r.status, 'success'); // seated at room-1
    const notice = await victim.waitFor('forceLogOut');
    assert.equal(notice.playerId, victim.id);
    assert.ok(notice.message);
    assert.equal((await victim.request('/', 'Playerprofile', { playerId: victim.id })).status, 'unauthorized');
    assert.equal((await next.request('/', 'Playerprofile', { playerId: victim.id })).status, 'success');

    // Dropped: the same token resumes within the window, not after it.
    next.close();
    await tick(50);
    const again = player('victim-device');
    assert.equal((await again.request('/', 'ReconnectPlayer', { playerId: victim.id, sessionToken: login.result.sessionToken })).status, 'success');
    again.close();
    await tick(600);
    const late = player('victim-device');
    assert.equal((await late.request('/', 'ReconnectPlayer', { playerId: victim.id, sessionToken: login.result.sessionToken })).message, 'forceLogout');
  });

  await t.test('a new login makes the token of the old one worthless', async () => {
    const fresh = player('victim-device');
    const second = await fresh.login('vera', 'secret-pass', true);
    assert.equal(second.status, 'success');
    assert.notEqual(second.result.sessionToken, login.result.sessionToken);
    const stale = player('victim-device');
    assert.equal((await stale.request('/', 'ReconnectPlayer', { playerId: victim.id, sessionToken: login.result.sessionToken })).message, 'forceLogout');
    assert.deepEqual(fresh.pushed('forceLogOut'), []);
    const resumed = player('victim-device');
    assert.equal((await resumed.request('/', 'ReconnectPlayer', { playerId: victim.id, sessionToken: second.result.sessionToken })).status, 'success');
    assert.equal((await fresh.waitFor('forceLogOut')).playerId, victim.id);
  });
});

test('password hashes wait their turn: a bounded number at once, fairly, with limits per caller', async (t) => {
  await t.test('the gate', async () => {
    const gate = new HashGate({ concurrency: 2, perConnection: 1, perAddress: 3 });
    let running = 0, most = 0;
    const order = [];
    const releases = [];
    const work = (name) => () => new Promise((resolve) => {
      running += 1; most = Math.max(most, running); order.push(name);
      releases.push(() => { running -= 1; resolve(name); });
    });
    const results = [];
    const ask = (conn, addr, name) => gate.run(conn, addr, work(name)).then((r) => { results.push([name, r]); return r; });
    // Three connections of one address, one each of two others.
    const asks = [ask('a1', 'A', 'a1'), ask('a2', 'A', 'a2'), ask('a3', 'A', 'a3'), ask('b1', 'B', 'b1'), ask('c1', 'C', 'c1')];
    // Over the limits: a second one for a connection, a fourth for an address.
    assert.deepEqual(await ask('a1', 'A', 'a1-again'), { ok: false, message: BUSY });
    assert.deepEqual(await ask('a4', 'A', 'a4'), { ok: false, message: BUSY });
    await tick(0);
    assert.equal(running, 2);
    while (releases.length) { releases.shift()(); await tick(0); }
    await Promise.all(asks);
    assert.equal(most, 2);
    assert.deepEqual(order, ['a1', 'a2', 'a3', 'b1', 'c1']);
    assert.ok(results.filter(([, r]) => r.ok).every(([name, r]) => r.value === name));

    // Turns go round the connections: one with several waiting does not hold up the others.
    const wide = new HashGate({ concurrency: 1, perConnection: 3, perAddress: 10 });
    const seen = [];
    const quick = (name) => () => { seen.push(name); return Promise.resolve(name); };
    await Promise.all(['x1', 'x2', 'x3'].map((n) => wide.run('x', 'X', quick(n))).concat([wide.run('y', 'Y', quick('y1'))]));
    assert.deepEqual(seen, ['x1', 'y1', 'x2', 'x3']);

    // Work of a connection that closed is dropped, and frees its places.
    const slow = new HashGate({ concurrency: 1, perConnection: 2, perAddress: 2 });
    let finish;
    const first = slow.run('p', 'P', () => new Promise((r) => { finish = r; }));
    const waiting = slow.run('q', 'P', () => Promise.resolve('never'));
    slow.drop('q');
    assert.equal((await waiting).ok, false);
    assert.equal(slow.waiting, 0);
    finish('done');
    assert.deepEqual(await first, { ok: true, value: 'done' });
    assert.equal((await slow.run('q', 'P', () => Promise.resolve(1))).ok, true);
  });

  await t.test('a real login goes ahead of a flood of unknown-user logins from twenty connections', async () => {
    const server = await startServer();
    const flood = Array.from({ length: 20 }, (_, i) => new Player(server.url, `flood-${i}`, { localAddress: '127.0.0.2' }));
    const real = new Player(server.url, 'real');
    t.after(async () => { flood.forEach((p) => p.close()); real.close(); await server.close(); });
    await real.register('rita');

    // Each flood connection sends 30 logins a second for names nobody has, under its own limit
    // of 40 requests a second.
    let hashedFloodAnswers = 0, busy = 0, other = 0, stop = false;
    const sender = (p, i) => (async () => {
      for (let n = 0; !stop; n++) {
        p.request('/', 'LoginPlayer', { username: `ghost${i}x${n}`, password: 'whatever-1', forceLogin: false }, 30000).then((r) => {
          if (r.message === 'Invalid username or password.') hashedFloodAnswers += 1;
          else if (r.message === BUSY) busy += 1;
          else other += 1;
        }, () => {});
        await tick(33);
      }
    })();
    const senders = flood.map(sender);
    await tick(500);
    const before = hashedFloodAnswers;
    const r = await real.login('rita');
    const hashedMeanwhile = hashedFloodAnswers - before;
    stop = true;
    await Promise.all(senders);
    assert.equal(r.status, 'success');
    // The flood's address never has more than its few hashes waiting or running; the rest is
    // refused at once, so the real login waits for a handful of hashes, not for the flood.
    assert.ok(hashedMeanwhile <= 8, `${hashedMeanwhile} flood hashes went ahead of the login`);
    assert.ok(busy > hashedFloodAnswers, `${busy} refused, ${hashedFloodAnswers} hashed`);
    assert.equal(other, 0);
  });
});

test('client text names only what the server offers, and numbers stay in range', async (t) => {
  await t.test('own keys and whole numbers', () => {
    const table = { isCall: 1, 3: 'raise' };
    for (const [key, want] of [['isCall', 1], [3, 'raise'], ['3', 'raise'], ['__proto__', undefined], ['constructor', undefined],
      ['toString', undefined], ['hasOwnProperty', undefined], ['valueOf', undefined], [{}, undefined], [null, undefined]]) {
      assert.equal(own(table, key), want, String(key));
    }
    for (const [value, want] of [[1, 1], [5, 5], [0, null], [6, null], [2.5, null], [1e308, null], [-1e308, null],
      [2 ** 53, null], ['2', null], [NaN, null], [Infinity, null]]) {
      assert.equal(intIn(value, 1, 5), want, String(value));
    }
  });

  await t.test('over the wire', async () => {
    const server = await startServer({ requestsPerSecond: 1e9 });
    const p = new Player(server.url);
    t.after(async () => { p.close(); await server.close(); });
    await p.register('otto');
    await p.login('otto');
    assert.equal((await p.request('/table_1', 'JoinRoom', { playerId: p.id, roomId: 'room-1', chips: '50', seatIndex: 0 })).status, 'success');
    const select = (option) => p.request('/table_1', 'DefaultActionSelection', { playerId: p.id, roomId: 'room-1', option });
    for (const option of ['__proto__', 'constructor', 'toString', 'hasOwnProperty', 'valueOf', '__defineGetter__']) {
      assert.deepEqual(((r) => [r.status, r.message])(await select(option)), ['failed', 'Unknown option.'], option);
    }
    assert.equal((await select('isCall')).status, 'success');

    for (const pageNo of [1e308, -1e308, 2 ** 53, 1e7, 1.5]) {
      const r = await p.request('/', 'playerGameHistory', { playerId: p.id, pageNo });
      assert.deepEqual([r.status, r.result.currentPage], ['success', 1], String(pageNo));
    }
    const page3 = await p.request('/', 'playerGameHistory', { playerId: p.id, pageNo: 3 });
    assert.deepEqual([page3.status, page3.result.currentPage, page3.result.gamesHistoryList], ['success', 3, []]);
    for (const action of [1e308, 2 ** 53 + 2, -0]) {
      const r = await p.request('/table_1', 'PlayerAction', { playerId: p.id, roomId: 'room-1', action, betAmount: '0', hasRaised: false });
      assert.equal(r.status, 'failed', String(action));
      assert.notEqual(r.message, 'Something went wrong.');
    }
  });
});
