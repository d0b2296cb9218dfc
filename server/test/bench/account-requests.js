'use strict';
// What the account requests cost the server: the checks of a 2 MB picture (Base64, every chunk's
// CRC), a picture upload over socket.io to the file on disk, and the leaderboard answer over a
// database of many stored hands.
//   node test/bench/account-requests.js [hands]
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createServer } = require('../../src/server');
const { readPicture } = require('../../src/picture');
const { Player } = require('../helpers/client');
const { makePng } = require('../helpers/png');

const ms = (t0) => Number(process.hrtime.bigint() - t0) / 1e6;
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const hands = Number(process.argv[2] || 20000);
  // Random pixels do not compress: 1024 x 680 RGB is just under 2 MB of PNG.
  const png = makePng(1024, 680, { noise: true });
  const text = png.toString('base64');
  const checks = [];
  for (let i = 0; i < 20; i++) { const t0 = process.hrtime.bigint(); readPicture(text); checks.push(ms(t0)); }
  console.log(`picture check of ${(png.length / 1e6).toFixed(2)} MB: median ${median(checks).toFixed(1)} ms`);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-bench-'));
  const server = await createServer({ port: 0, db: ':memory:', bots: 0, picturesDir: dir, log: () => {}, requestsPerSecond: 1e9 });
  const p = new Player(server.url);
  await p.register('bencher');
  await p.login('bencher');
  const uploads = [];
  for (let i = 0; i < 10; i++) {
    const t0 = process.hrtime.bigint();
    const r = await p.request('/', 'playerProfilePic', { playerId: p.id, profilePic: 0, customProfileBase64Key: text }, 30000);
    if (r.status !== 'success') throw new Error(r.message);
    uploads.push(ms(t0));
  }
  console.log(`picture upload round trip (socket.io, check, file): median ${median(uploads).toFixed(1)} ms`);

  // Hands of six players: the bencher and five others, one winner each.
  const others = Array.from({ length: 50 }, (_, i) => server.store.createPlayer({ username: `rival${i}`, chips: 0 }).id);
  const t1 = process.hrtime.bigint();
  for (let h = 0; h < hands; h++) {
    const ids = [p.id, ...Array.from({ length: 5 }, (_, k) => others[(h * 7 + k * 11) % others.length])];
    const winner = ids[h % ids.length];
    server.store.settleHand('room-1', {
      gameId: `b${h}`, gameNumber: String(h), startedAt: new Date(1e12 + h).toISOString(),
      players: ids.map((id) => ({ id, won: id === winner ? 600 : 0 })),
      events: ids.map((id) => ({ id, kind: 'call', amount: 100 })),
    }, []);
  }
  console.log(`${hands} hands of 6 stored in ${(ms(t1) / 1000).toFixed(1)} s`);
  const boards = [];
  for (let i = 0; i < 20; i++) {
    const t0 = process.hrtime.bigint();
    const r = await p.request('/', 'Leaderboard', { playerId: p.id });
    if (r.status !== 'success') throw new Error(r.message);
    boards.push(ms(t0));
  }
  console.log(`Leaderboard answer over ${hands * 6} hand results: median ${median(boards).toFixed(1)} ms`);
  p.close();
  await server.close();
  fs.rmSync(dir, { recursive: true, force: true });
})();
