'use strict';
// The command line: the ready line, bots dealing hands to a client, a clean stop on SIGTERM.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const { Player } = require('./helpers/client');

test('node src/index.js prints its line, deals bot hands and stops on SIGTERM', async (t) => {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'src', 'index.js'), '--port', '0', '--bots', '3', '--seed', '1', '--db', ':memory:', '--turn-seconds', '5', '--sng-bot-fill-seconds', '1', '--level-seconds', '30'], { stdio: ['ignore', 'pipe', 'pipe'] });
  t.after(() => { if (child.exitCode === null) child.kill('SIGKILL'); });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const line = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ready line; stderr: ${err}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) { clearTimeout(timer); resolve(out.split('\n')[0]); }
    });
    child.on('exit', (code) => reject(new Error(`exited with ${code}: ${err}`)));
  });
  assert.match(line, /^practice server listening on http:\/\/127\.0\.0\.1:\d+$/);
  const url = line.slice('practice server listening on '.length);

  const p = new Player(url);
  t.after(() => p.close());
  await p.register('watcher');
  await p.login('watcher');
  await p.request('/table_1', 'SubscribeRoom', { playerId: p.id, roomId: 'room-1' }).catch((e) => { throw new Error(`${e.message}; server said: ${err}`); });
  const started = await p.waitFor('GameStarted', () => true, { timeoutMs: 20000 });
  assert.equal(started.roomId, 'room-1');
  await p.waitFor('PlayerAction', () => true, { timeoutMs: 20000 });
  const sngs = await p.request('/', 'SearchSngLobby', { playerId: p.id });
  assert.ok(sngs.result.length >= 5 && sngs.result.every((r) => r.status === 'Registering'), JSON.stringify(sngs));
  const blinds = await p.request('/', 'SngTournamentBlinds', { playerId: p.id, roomId: sngs.result[0].id });
  assert.equal(blinds.result[0].duaration, 1, 'levels of 30 s, shown as a minute');
  p.close();

  const code = await new Promise((resolve) => { child.on('exit', (c) => resolve(c)); child.kill('SIGTERM'); });
  assert.equal(code, 0);
  assert.equal(out.trim().split('\n').length, 1, 'only the ready line goes to standard output');
});
