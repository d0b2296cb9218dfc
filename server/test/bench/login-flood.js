'use strict';
// A real login's time while twenty connections flood logins for unknown users (each costs a
// password hash), every connection inside its limit of 40 requests a second.
//   node test/bench/login-flood.js [--rate N] [--logins N] [--server DIR]
// --rate: logins a second per flood connection (38); --logins: real logins measured per case (10);
// --server: the server folder to measure (default this one), e.g. an older copy for a comparison.
// The flood comes from 127.0.0.2 (one address) or from 127.0.0.2-21 (an address per connection);
// the real player from 127.0.0.1. Prints the median and the slowest real login of each case.
const path = require('node:path');
const { Player } = require('../helpers/client');

const arg = (name, fallback) => { const i = process.argv.indexOf(name); return i >= 0 ? process.argv[i + 1] : fallback; };
const rate = Number(arg('--rate', 38));
const logins = Number(arg('--logins', 10));
const serverDir = path.resolve(arg('--server', path.join(__dirname, '..', '..')));
const { createServer } = require(path.join(serverDir, 'src', 'server'));
const tick = (ms) => new Promise((r) => setTimeout(r, ms));

async function measure(server, real, flood) {
  let stop = false;
  const answers = new Map();
  const senders = flood.map((p, i) => (async () => {
    for (let n = 0; !stop; n++) {
      p.request('/', 'LoginPlayer', { username: `ghost${i}x${n}`, password: 'whatever-1', forceLogin: false }, 60000)
        .then((r) => answers.set(r.message, (answers.get(r.message) || 0) + 1), () => {});
      await tick(1000 / rate);
    }
  })());
  await tick(flood.length ? 1000 : 0); // the flood is under way
  const times = [];
  for (let k = 0; k < logins; k++) {
    const t0 = process.hrtime.bigint();
    const r = await real.request('/', 'LoginPlayer', { username: 'rita', password: 'secret-pass', forceLogin: true, deviceId: 'real' }, 120000);
    if (r.status !== 'success') throw new Error(`the real login failed: ${r.message}`);
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
    await tick(200);
  }
  stop = true;
  await Promise.all(senders);
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], slowest: times[times.length - 1], answers };
}

(async () => {
  const cases = [
    ['no flood', () => []],
    ['flood of 20 connections from one address', () => Array.from({ length: 20 }, (_, i) => ({ dev: `f${i}`, addr: '127.0.0.2' }))],
    ['flood of 20 connections from 20 addresses', () => Array.from({ length: 20 }, (_, i) => ({ dev: `f${i}`, addr: `127.0.0.${i + 2}` }))],
  ];
  console.log(`server: ${serverDir}; ${rate} logins/s per flood connection, ${logins} real logins per case`);
  for (const [name, floodPeers] of cases) {
    const server = await createServer({ port: 0, host: '127.0.0.1', db: ':memory:', bots: 0, log: () => {} });
    const real = new Player(server.url, 'real');
    await real.register('rita');
    const flood = floodPeers().map(({ dev, addr }) => new Player(server.url, dev, { localAddress: addr }));
    const r = await measure(server, real, flood);
    const seen = [...r.answers].map(([m, n]) => `${n} "${m}"`).join(', ');
    console.log(`${name}: real login median ${r.median.toFixed(0)} ms, slowest ${r.slowest.toFixed(0)} ms${seen ? `; flood answers: ${seen}` : ''}`);
    flood.forEach((p) => p.close());
    real.close();
    await server.close();
  }
  process.exit(0);
})().catch((err) => { console.error(err); process.exit(1); });
