'use strict';
// Several app connections doing random things over the network — logging in over each other,
// dropping and resuming, sitting down, acting, leaving — against bots. Every request is
// answered, nobody acts for anyone else, and the chips add up at the end.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, Player } = require('./helpers/client');
const { seededRng } = require('../src/engine/rng');

test('random sessions over the network keep the server answering and the chips whole', async (t) => {
  const server = await startServer({ bots: 2, requestsPerSecond: 1e9 });
  const rng = seededRng(4);
  const pick = (a) => a[rng.int(a.length)];
  const names = ['ua', 'ub', 'uc'];
  const devices = { ua: 'dev-a', ub: 'dev-b', uc: 'dev-c' };
  const clients = [];
  const open = (name) => { const c = new Player(server.url, devices[name]); c.name = name; clients.push(c); return c; };
  t.after(async () => { clients.forEach((c) => c.close()); await server.close(); });
  for (const n of names) { const c = open(n); await c.register(`${n}user`); await c.login(`${n}user`); }
  const start = server.world.totalChips();
  const ids = Object.fromEntries(clients.map((c) => [c.name, c.id]));
  const rooms = ['room-1', 'room-2', 'room-7'];
  const nsOf = (roomId) => `/table_${roomId.split('-')[1]}`;

  for (let step = 0; step < 250; step++) {
    const live = clients.filter((c) => c.manager.engine && c.manager.engine.readyState === 'open');
    const c = pick(live.length ? live : clients);
    const me = ids[c.name];
    const roomId = pick(rooms);
    const ns = nsOf(roomId);
    const table = server.world.tables.get(roomId);
    const op = rng.int(9);
    let r;
    if (op === 0) r = await c.login(`${c.name}user`, 'secret-pass', rng.int(2) === 1);
    else if (op === 1) r = await c.request(ns, 'SubscribeRoom', { playerId: me, roomId });
    else if (op === 2) {
      const free = table.freeSeats();
      r = await c.request(ns, 'JoinRoom', { playerId: me, roomId, chips: String(table.cfg.minBuyIn / 100), seatIndex: free.length ? pick(free) : 0 });
    } else if (op === 3) r = await c.request(ns, 'LeaveRoom', { playerId: me, roomId });
    else if (op === 4 && table.turn && table.turn.playerId === me) {
      const l = table.hand.legalActions(me);
      r = await c.request(ns, 'PlayerAction', { playerId: me, roomId, action: l.check ? 2 : pick([4, 6]), betAmount: '0', hasRaised: false });
    } else if (op === 5) {
      // Drop the connection and come back on a new one from the same device.
      c.close();
      clients.splice(clients.indexOf(c), 1);
      await new Promise((res) => setTimeout(res, 20));
      const n = open(c.name);
      n.sessionToken = c.sessionToken; // the app keeps the token of its login across connections
      r = await n.request('/', 'ReconnectPlayer', { playerId: me, sessionToken: n.sessionToken });
      assert.ok(['success', 'failed'].includes(r.status));
      if (r.status === 'failed') assert.ok(['No Running Game Found!', 'forceLogout'].includes(r.message), r.message);
    } else if (op === 6) {
      // Naming another player is always refused.
      const other = ids[pick(names.filter((n) => n !== c.name))];
      r = await c.request(ns, 'JoinRoom', { playerId: other, roomId, chips: '100', seatIndex: 0 });
      assert.notEqual(r.status, 'success');
    } else if (op === 7) r = await c.request('/', 'Playerprofile', { playerId: me });
    else r = await c.request('/', 'CheckRunningGame', { playerId: me });
    if (r) assert.equal(typeof r.status, 'string');
    await new Promise((res) => setTimeout(res, rng.int(15)));
  }

  // Everyone gets up; every chip is back where it belongs.
  for (const table of server.world.tables.values()) for (const id of Object.values(ids)) if (table.seatOf(id) >= 0) table.leave(id);
  const deadline = Date.now() + 10000;
  while (Object.values(ids).some((id) => [...server.world.tables.values()].some((tb) => tb.seatOf(id) >= 0)) && Date.now() < deadline) {
    await new Promise((res) => setTimeout(res, 50));
  }
  assert.equal(server.world.totalChips(), start);
  for (const id of Object.values(ids)) for (const tb of server.world.tables.values()) assert.equal(tb.seatOf(id), -1);
});
