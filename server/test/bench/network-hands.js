'use strict';
// Hands per second through the real server: bots with instant decisions and no pauses on
// every table, one socket.io client subscribed to all of them counting "GameFinished".
//   node test/bench/network-hands.js [hands]
const { createServer } = require('../../src/server');
const { Player } = require('../helpers/client');

(async () => {
  const want = Number(process.argv[2] || 1000);
  const server = await createServer({
    port: 0, db: ':memory:', bots: 5, seed: 1, log: () => {},
    timing: { startDelay: 0, roundPause: 0, runoutPause: 0, resetDelay: 0, botThink: [0, 0], turnSeconds: 15 },
  });
  const p = new Player(server.url);
  await p.register('watcher');
  await p.login('watcher');
  let finished = 0, events = 0;
  const t0 = process.hrtime.bigint();
  for (const t of server.world.tables.values()) {
    const ns = `/${t.cfg.namespace}`;
    p.ns(ns).onAny((e) => { events += 1; if (e === 'GameFinished') finished += 1; });
    await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: t.roomId });
  }
  while (finished < want) await new Promise((r) => setTimeout(r, 10));
  const s = Number(process.hrtime.bigint() - t0) / 1e9;
  console.log(`${finished} hands seen by a socket.io client in ${s.toFixed(2)} s: ${(finished / s).toFixed(0)} hands/s, ${events} pushed events`);
  p.close();
  await server.close();
})();
