'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, Player } = require('./helpers/client');
const { checkShape, check, ROOM } = require('./helpers/shapes');

let n = 0;
const uniq = (base) => `${base}${++n}`;

test('accounts and the authentication rule', async (t) => {
  const server = await startServer();
  const players = [];
  const player = (dev) => { const p = new Player(server.url, dev); players.push(p); return p; };
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });

  await t.test('registration is validated and a user name is taken once', async () => {
    const a = player();
    const base = { name: 'Ann', username: 'ann', password: 'secret-pass', email: 'ann@example.com', device_id: 'd', os: 'android', appVersion: '1', productName: 'Q' };
    const cases = [
      [{ email: 'ann@example' }, 'Email is invalid.'],
      [{ password: 'short' }, 'Password must be at least 6 characters.'],
      [{ name: '' }, 'Name is empty.'],
      [{ username: '' }, 'Username is empty.'],
      [{ username: 'bot_ann' }, 'This username is reserved.'],
    ];
    for (const [change, message] of cases) {
      const r = await a.request('/', 'RegisterPlayer', { ...base, ...change });
      assert.deepEqual([r.status, r.message], ['failed', message], JSON.stringify(change));
    }
    assert.equal((await a.request('/', 'RegisterPlayer', base)).status, 'success');
    assert.equal((await a.request('/', 'RegisterPlayer', { ...base, username: 'ANN' })).message, 'This username is taken.');
  });

  await t.test('login: wrong password and unknown user get the same refusal; success carries the player record', async () => {
    const a = player();
    assert.equal((await a.login('ann', 'wrong-pass')).message, 'Invalid username or password.');
    assert.equal((await a.login('nobody', 'secret-pass')).message, 'Invalid username or password.');
    const r = await a.login('ANN');
    assert.equal(r.status, 'success');
    check(r.result, { playerId: 'string', username: 'string', chips: 'number', profilePic: 'int', isCash: 'boolean', isMultipleTableAllowed: 'boolean', isChipsTransferAllowed: 'boolean', profilePicUrl: 'string' }, 'login');
    assert.equal(r.result.chips, 10000);
    assert.equal(JSON.stringify(r).includes('secret-pass'), false);
  });

  await t.test('a second login elsewhere is refused with alreadyLogin; forceLogin logs the first one out', async () => {
    const first = player();
    assert.equal((await first.login('ann', 'secret-pass', true)).status, 'success');
    const second = player();
    assert.equal((await second.login('ann')).message, 'alreadyLogin');
    assert.equal((await second.login('ann', 'secret-pass', true)).status, 'success');
    const notice = await first.waitFor('forceLogOut');
    assert.equal(notice.playerId, second.id);
    assert.equal((await first.request('/', 'Playerprofile', { playerId: second.id })).status, 'unauthorized');
    assert.equal((await second.request('/', 'Playerprofile', { playerId: second.id })).status, 'success');
  });

  await t.test('requests before login, or naming another player, are refused', async () => {
    const stranger = player();
    const r = await stranger.request('/', 'GetStacks', { playerId: '', productName: 'Q' });
    assert.deepEqual([r.status, r.message], ['unauthorized', 'Please log in first.']);
    const b = player();
    await b.register('bob');
    await b.login('bob');
    const ann = (await server.store.findByUsername('ann')).id;
    for (const [ns, event, payload] of [['/', 'Playerprofile', { playerId: ann }], ['/table_1', 'JoinRoom', { roomId: 'room-1', playerId: ann, chips: '50', seatIndex: 0 }]]) {
      const res = await b.request(ns, event, payload);
      assert.equal(res.status, 'unauthorized', event);
      assert.equal(res.message, 'This request names another player.');
    }
    assert.equal(server.world.tables.get('room-1').seatOf(ann), -1);
  });

  await t.test('ReconnectPlayer resumes only from the device that logged in', async () => {
    const c = player('device-c');
    await c.register('cat');
    await c.login('cat');
    const id = c.id;
    c.close();
    await new Promise((r) => setTimeout(r, 100));
    const thief = player('other-device');
    const refused = await thief.request('/', 'ReconnectPlayer', { playerId: id, productName: 'Q', sessionToken: c.sessionToken });
    assert.deepEqual([refused.status, refused.message], ['failed', 'forceLogout']);
    assert.equal((await thief.request('/', 'Playerprofile', { playerId: id })).status, 'unauthorized');
    const back = player('device-c');
    const ok = await back.request('/', 'ReconnectPlayer', { playerId: id, productName: 'Q', sessionToken: c.sessionToken });
    assert.deepEqual([ok.status, ok.message], ['failed', 'No Running Game Found!']);
    assert.equal((await back.request('/', 'Playerprofile', { playerId: id })).status, 'success');
  });
});

test('lobby', async (t) => {
  const server = await startServer({ privatePassword: 'open-sesame' });
  const p = new Player(server.url);
  t.after(async () => { p.close(); await server.close(); });
  await p.register('lou');
  await p.login('lou');

  await t.test('stakes and every search filter', async () => {
    const stacks = await p.request('/', 'GetStacks', { playerId: p.id });
    assert.equal(stacks.statusCode, 200);
    assert.deepEqual(stacks.result.map((s) => `${s.minStack}/${s.maxStack}`), ['0.5/1', '1/2', '5/10']);
    const search = async (f) => (await p.request('/', 'SearchLobby', { pokerGameType: 'all', gametype: 'texas', game: 'all', stacks: 'all', maxPlayer: 'all', currencyType: 'coin', playerId: p.id, productName: 'Q', ...f })).result;
    const all = await search({});
    all.forEach((r, i) => check(r, ROOM, `room ${i}`));
    const cases = [
      [{ pokerGameType: 'omaha' }, (r) => r.pokerGameType === 'omaha'],
      [{ game: 'pot_limit' }, (r) => r.gameLimit === 'pot_limit'],
      [{ game: 'limit' }, (r) => r.gameLimit === 'limit'],
      [{ maxPlayer: '2' }, (r) => r.maxPlayers === 2],
      [{ stacks: '5/10' }, (r) => r.smallBlind === 5 && r.bigBlind === 10],
      [{ pokerGameType: 'texas', game: 'no_limit', maxPlayer: '6', stacks: '1/2' }, (r) => r.pokerGameType === 'texas' && r.maxPlayers === 6 && r.bigBlind === 2 && r.gameLimit === 'no_limit'],
    ];
    for (const [f, pred] of cases) {
      const rows = await search(f);
      assert.ok(rows.length > 0, JSON.stringify(f));
      assert.deepEqual(rows, all.filter(pred), JSON.stringify(f));
    }
  });

  await t.test('the password table opens with its password only; the location table within its area only', async () => {
    const rooms = (await p.request('/', 'SearchLobby', { playerId: p.id })).result;
    const priv = rooms.find((r) => r.isPasswordProtected);
    const local = rooms.find((r) => r.isGPSRestriction);
    const buyins = (room) => p.request('/', 'GetBuyinsAndPlayerchips', { playerId: p.id, roomId: room.roomId, latitude: 0, longitude: 0 });
    assert.equal((await buyins(priv)).message, 'This table needs its password.');
    assert.equal((await p.request('/', 'PrivateRoomLogin', { playerId: p.id, roomId: priv.roomId, password: 'guess' })).status, 'failed');
    assert.equal((await p.request('/', 'PrivateRoomLogin', { playerId: p.id, roomId: priv.roomId, password: 'open-sesame' })).status, 'success');
    assert.deepEqual((await buyins(priv)).result, { playerChips: 10000, minBuyIn: 40, maxBuyIn: 200 });

    assert.equal((await buyins(local)).status, 'failed');
    assert.equal((await p.request('/', 'LocationTableValidation', { playerId: p.id, roomId: local.roomId, latitude: 48.85, longitude: 2.35 })).status, 'failed');
    assert.equal((await p.request('/', 'LocationTableValidation', { playerId: p.id, roomId: local.roomId, latitude: 52.5, longitude: 13.4 })).status, 'success');
    assert.equal((await buyins(local)).status, 'success');
  });
});

// Two players at the heads-up table play hands through the real server, reading only the
// records the app reads, until one hand has gone to a showdown.
test('a full hand between two socket.io players', async (t) => {
  const server = await startServer();
  const a = new Player(server.url), b = new Player(server.url);
  t.after(async () => { a.close(); b.close(); await server.close(); });
  await a.register('amy'); await a.login('amy');
  await b.register('ben'); await b.login('ben');
  const room = (await a.request('/', 'SearchLobby', { playerId: a.id, maxPlayer: '2', pokerGameType: 'texas' })).result[0];
  const ns = `/${room.namespaceString}`;
  for (const p of [a, b]) await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: room.roomId, latitude: 0, longitude: 0, productName: 'Q' });
  await a.waitFor('OnSubscribeRoom', (r) => r.roomId === room.roomId);

  const join = (p, chips, seatIndex) => p.request(ns, 'JoinRoom', { roomId: room.roomId, playerId: p.id, chips, seatIndex, latitude: 0, longitude: 0, productName: 'Q' });
  assert.equal((await join(a, '5000', 0)).status, 'failed'); // above the table maximum
  assert.equal((await join(a, '200', 0)).status, 'success');
  assert.equal((await join(b, '200', 0)).message, 'This seat is taken.');
  assert.equal((await join(b, '150', 1)).status, 'success');

  // Play: call or check every turn until a hand reaches the showdown.
  const acting = new Set();
  const onTurn = (p) => p.ns(ns).on('OnTurnTimer', async (rec) => {
    if (rec.playerId !== p.id || acting.has(rec)) return;
    acting.add(rec);
    const ba = rec.buttonAction;
    const action = ba.check ? 2 : 4;
    const r = await p.request(ns, 'PlayerAction', { playerId: p.id, betAmount: String(ba.check ? 0 : ba.callAmount), action, roomId: room.roomId, hasRaised: false, productName: 'Q' });
    assert.equal(r.status, 'success', r.message);
  });
  onTurn(a); onTurn(b);
  const finished = await a.waitFor('GameFinished', (r) => r.winners.some((w) => w.winningType !== ''), { timeoutMs: 20000 });
  await a.waitFor('ResetGame', () => true, { since: a.events.findIndex(([, e, p]) => e === 'GameFinished' && p === finished) });

  // Every record has the keys and types the app decodes.
  let checked = 0;
  for (const p of [a, b]) for (const [, event, payload] of p.events) if (checkShape(event, payload)) checked++;
  assert.ok(checked > 20);

  // Hole cards: each player sees only their own.
  const dealA = a.pushed('OnPlayersCardsDistribution')[0];
  assert.ok(dealA.playersCards.find((c) => c.playerId === a.id).cards.every((c) => c !== 'BC'));
  assert.ok(dealA.playersCards.find((c) => c.playerId === b.id).cards.every((c) => c === 'BC'));
  assert.equal(b.pushed('OnPlayerCards').every((c) => c.playerId === b.id), true);

  // The showdown hand pays exactly its pot, and the stacks add up to the buy-ins.
  const shown = a.pushed('GameFinishedPlayersCards').at(-1);
  assert.equal(shown.playersCards.length, 2);
  const total = finished.winners.reduce((s, w) => s + w.amount, 0);
  assert.equal(total, 4); // blinds 1/2, checked down: 2 + 2
  const table = server.world.tables.get(room.roomId);
  const stacks = [a.id, b.id].map((id) => table.seatFor(id).stack / 100);
  assert.equal(stacks[0] + stacks[1], 350);

  // The hand is in both players' histories; cards shown at the showdown are visible to both.
  const page = (await b.request('/', 'playerGameHistory', { playerId: b.id, productName: 'Q' })).result;
  assert.ok(page.recordsTotal >= 1);
  assert.ok(page.gamesHistoryList.some((g) => g.gameId === finished.previousGameId));
  const full = await b.request('/', 'GameHistory', { playerId: b.id, gameId: finished.previousGameId, productName: 'Q' });
  check(full.result.gameHistory, { dataTime: 'string', gameName: 'string', stack: 'string', gameId: 'string', players: { list: { id: 'string', playerName: 'string', cards: { list: 'card' } } }, winners: { list: { id: 'string', playerName: 'string', winningAmount: 'number', winningHands: { list: 'card' } } }, handsEvents: { list: { id: 'string', playerName: 'string', gameRound: 'string', playerAction: 'string', betAmount: 'number', cards: { list: 'card' } } }, tableCards: { Flop: { list: 'card' }, Turn: { list: 'card' }, River: { list: 'card' } } }, 'GameHistory');
  const hist = full.result.gameHistory;
  assert.deepEqual(hist.players.map((pl) => pl.cards.length), [2, 2]);
  assert.deepEqual(hist.handsEvents.slice(0, 2).map((e) => e.playerAction), ['0', '1']);
  assert.deepEqual([hist.tableCards.Flop.length, hist.tableCards.Turn.length, hist.tableCards.River.length], [3, 1, 1]);
  assert.equal((await b.request('/', 'GameHistory', { playerId: b.id, gameId: 'nope' })).status, 'failed');

  // A request this server does not offer is answered at once.
  assert.equal((await b.request('/', 'AvailableInAppPurchase', { playerId: b.id })).status, 'failed');

  // A watcher who subscribes now gets the table rebuilt, the running hand included.
  const w = new Player(server.url);
  t.after(() => w.close());
  await w.register('wes'); await w.login('wes');
  await w.request(ns, 'SubscribeRoom', { playerId: w.id, roomId: room.roomId });
  const snap = await w.waitFor('OnSubscribeRoom');
  checkShape('OnSubscribeRoom', snap);
  const list = await w.waitFor('playerInfoList');
  assert.deepEqual(list.playerInfo.map((pi) => [pi.id, pi.seatIndex]).sort(), [[a.id, 0], [b.id, 1]].sort());
  for (const pi of list.playerInfo) assert.ok(pi.cards.every((c) => c === 'BC'));

  // Leaving returns the stack to the balance.
  const before = (await a.request('/', 'Playerprofile', { playerId: a.id })).result.chips;
  const stackA = table.seatFor(a.id) ? table.liveStack(table.seatFor(a.id)) / 100 : 0;
  assert.equal((await a.request(ns, 'LeaveRoom', { roomId: room.roomId, playerId: a.id, productName: 'Q' })).status, 'success');
  await b.waitFor('PlayerLeft', (r) => r.playerId === a.id);
  const after = (await a.request('/', 'Playerprofile', { playerId: a.id })).result.chips;
  assert.equal(after, before + stackA);
});

test('stopping mid-hand refunds the hand and returns every stack to its balance', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-server-'));
  const db = path.join(dir, 'stop.sqlite');
  const server = await startServer({ db, timing: { startDelay: 0, roundPause: 0, runoutPause: 0, resetDelay: 10_000, botThink: [0, 0], turnSeconds: 30 } });
  const a = new Player(server.url), b = new Player(server.url);
  try {
    await a.register('sal'); await a.login('sal');
    await b.register('sid'); await b.login('sid');
    const ns = '/table_2';
    await a.request(ns, 'JoinRoom', { roomId: 'room-2', playerId: a.id, chips: '200', seatIndex: 0 });
    await b.request(ns, 'JoinRoom', { roomId: 'room-2', playerId: b.id, chips: '100', seatIndex: 1 });
    const turn = await a.waitFor('OnTurnTimer');
    const actor = turn.playerId === a.id ? a : b;
    assert.equal((await actor.request(ns, 'PlayerAction', { playerId: actor.id, betAmount: '10', action: 3, roomId: 'room-2', hasRaised: true })).status, 'success');
  } finally {
    a.close(); b.close();
    await server.close();
  }
  const { Store } = require('../src/db');
  const store = new Store(db);
  const balances = ['sal', 'sid'].map((u) => store.findByUsername(u).chips / 100);
  store.close();
  assert.deepEqual(balances, [10000, 10000]);
  fs.rmSync(dir, { recursive: true, force: true });
});

test('HTTP: the IP answer and profile pictures', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-pics-'));
  const server = await startServer({ picturesDir: dir });
  t.after(async () => { await server.close(); fs.rmSync(dir, { recursive: true, force: true }); });
  const ip = await (await fetch(`${server.url}/ip-location`)).json();
  assert.equal(ip.ip, '127.0.0.1');
  assert.equal(typeof ip.timezone, 'string');
  const id = 'a'.repeat(24);
  fs.writeFileSync(path.join(dir, `${id}.png`), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  const pic = await fetch(`${server.url}/profile-pictures/${id}.png`);
  assert.deepEqual([pic.status, pic.headers.get('content-type')], [200, 'image/png']);
  for (const bad of ['/profile-pictures/..%2f..%2fetc%2fpasswd', '/profile-pictures/../db.sqlite', `/profile-pictures/${'b'.repeat(24)}.png`]) {
    assert.equal((await fetch(`${server.url}${bad}`)).status, 404, bad);
  }
});

test('a person among bots plays hands to the end', async (t) => {
  const server = await startServer({ bots: 3 });
  const p = new Player(server.url);
  t.after(async () => { p.close(); await server.close(); });
  await p.register('pat'); await p.login('pat');
  const start = server.world.totalChips();
  const ns = '/table_1';
  await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: 'room-1' });
  const list = await p.waitFor('playerInfoList');
  const taken = new Set(list.playerInfo.map((pi) => pi.seatIndex));
  const seat = [0, 1, 2, 3, 4, 5].find((s) => !taken.has(s));
  assert.equal((await p.request(ns, 'JoinRoom', { roomId: 'room-1', playerId: p.id, chips: '100', seatIndex: seat })).status, 'success');
  p.ns(ns).on('OnTurnTimer', (rec) => {
    if (rec.playerId !== p.id) return;
    const ba = rec.buttonAction;
    p.request(ns, 'PlayerAction', { playerId: p.id, betAmount: String(ba.check ? 0 : ba.callAmount), action: ba.check ? 2 : 4, roomId: 'room-1', hasRaised: false });
  });
  let mine = 0;
  await p.waitFor('GameFinished', (r) => r.players.some((pl) => pl.id === p.id) && ++mine >= 3, { timeoutMs: 30000 });
  for (const [, event, payload] of p.events) checkShape(event, payload);
  assert.equal(server.world.totalChips(), start);
});
