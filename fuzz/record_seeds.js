#!/usr/bin/env node
'use strict';
// Records the fuzz targets' seed corpora from the practice server, and writes their
// dictionaries. Run once from the repository when the server's records change; the output is
// committed:
//   node fuzz/record_seeds.js
//
// A socket.io client plays the app's part against the practice server (bots, quick timings):
// registers, logs in (also with wrong passwords), reads the lobby, the tournament lists and
// details, takes a seat and plays hands by checking or calling, registers for a Sit-n-Go and
// plays it, and reads the hand history. Every answer and pushed event it receives is kept as the
// app receives it:
//   fuzz/corpus/fuzz_records/<event>-<n>   the event's argument array: ["Event",{...}] for a
//                                          pushed event, [{...}] for an acknowledgement
//   fuzz/corpus/fuzz_packets/rec-<event>-<n>  the whole Engine.IO frame ("42/table_1,[...]")
// with at most three samples of each event, new shapes (key sets) first. The dictionaries
// (fuzz/<target>.dict) hold every event name of src/core/constants.h and every record key
// declared in src/ (Json::Field{"key", ...}), with the JSON and packet tokens around them.
const fs = require('node:fs');
const path = require('node:path');

const top = path.resolve(__dirname, '..');
const { createServer } = require(path.join(top, 'server', 'src', 'server'));
const { Manager } = require(require.resolve('socket.io-client', { paths: [path.join(top, 'server')] }));

const PER_EVENT = 3;
const MAX_BYTES = 60000; // under the fuzz runs' -max_len
const tick = (ms) => new Promise((r) => setTimeout(r, ms));

// The shape of a value: its keys at every depth, without the values.
function shape(v) {
  if (Array.isArray(v)) return `[${v.length ? shape(v[0]) : ''}]`;
  if (v && typeof v === 'object') return `{${Object.keys(v).sort().map((k) => `${k}:${shape(v[k])}`).join(',')}}`;
  return typeof v;
}

class Recorder {
  constructor() { this.records = new Map(); this.frames = new Map(); }
  // A new shape is always kept while there is room; otherwise a new text of a known shape.
  keep(map, event, text, key) {
    if (Buffer.byteLength(text) > MAX_BYTES) return;
    if (!map.has(event)) map.set(event, new Map());
    const samples = map.get(event);
    if (samples.size >= PER_EVENT) return;
    if (!samples.has(key)) samples.set(key, text);
    else if (![...samples.values()].includes(text)) samples.set(`${key}#${samples.size}`, text);
  }
  record(event, args) { this.keep(this.records, event, JSON.stringify(args), shape(args)); }
  frame(event, text, args) { this.keep(this.frames, event, text, shape(args)); }
}

class Client {
  constructor(url, recorder, deviceId) {
    this.recorder = recorder;
    this.manager = new Manager(url, { transports: ['websocket'], reconnection: false, query: { device_id: deviceId } });
    this.sockets = new Map();
    this.handlers = [];
    this.root = this.ns('/');
    this.manager.on('open', () => {
      this.manager.engine.on('packet', (p) => {
        if (p.type === 'message' && typeof p.data === 'string') this.rawFrame(`4${p.data}`);
        if (p.type === 'open') recorder.frame('open', `0${typeof p.data === 'string' ? p.data : JSON.stringify(p.data)}`, {});
      });
    });
  }

  rawFrame(text) {
    // "42/nsp,id[...]" or "43/nsp,id[...]": the event name (or "ack") names the sample.
    const m = /^4([0-6])(\/[^,[]*,)?(\d*)(.*)$/s.exec(text);
    if (!m) return;
    let args = null;
    try { args = JSON.parse(m[4] || 'null'); } catch { return; }
    const event = m[1] === '2' && Array.isArray(args) ? String(args[0]) : m[1] === '3' ? `ack-${shape(args).slice(0, 40)}` : `packet${m[1]}`;
    this.recorder.frame(event, text, args);
  }

  ns(name) {
    if (!this.sockets.has(name)) {
      const s = this.manager.socket(name);
      s.onAny((event, ...args) => {
        this.recorder.record(event, [event, ...args]);
        for (const h of this.handlers.slice()) h(name, event, args[args.length - 1]);
      });
      this.sockets.set(name, s);
    }
    return this.sockets.get(name);
  }

  request(ns, event, payload) {
    return new Promise((resolve, reject) => {
      const t = setTimeout(() => reject(new Error(`no answer to ${event}`)), 10000);
      this.ns(ns).emit(event, payload, (...args) => {
        clearTimeout(t);
        this.recorder.record(event, args);
        resolve(args[args.length - 1]);
      });
    });
  }

  on(handler) { this.handlers.push(handler); }
  close() { for (const s of this.sockets.values()) s.disconnect(); if (this.manager.engine) this.manager.engine.close(); }
}

// Plays every own turn with a check, else a call; sits back in when sat out.
function autoplay(c, ns, roomId) {
  c.on((name, event, rec) => {
    if (name !== ns || !rec || rec.roomId !== roomId) return;
    if (event === 'OnTurnTimer' && rec.playerId === c.id) {
      const b = rec.buttonAction || {};
      const action = b.isCheck ? 2 : 4;
      setTimeout(() => c.request(ns, 'PlayerAction', { playerId: c.id, roomId, action, betAmount: '0', hasRaised: false }).catch(() => {}), 50);
    }
  });
}

async function play(url, recorder) {
  const c = new Client(url, recorder, 'seed-device');
  const P = () => ({ playerId: c.id, productName: 'Quillmark Poker' });
  await c.request('/', 'RegisterPlayer', { name: 'Seed Player', username: 'seeder', password: 'seed-pass', email: 'seed@example.com', device_id: 'seed-device', os: 'android', appVersion: '1.0', productName: 'Quillmark Poker' });
  await c.request('/', 'LoginPlayer', { username: 'seeder', password: 'wrong-pass', forceLogin: false, AppId: '', deviceId: 'seed-device', fcmId: '', os: 'android', appVersion: '1.0', productName: 'Quillmark Poker' });
  const login = await c.request('/', 'LoginPlayer', { username: 'seeder', password: 'seed-pass', forceLogin: false, AppId: '', deviceId: 'seed-device', fcmId: '', os: 'android', appVersion: '1.0', productName: 'Quillmark Poker' });
  c.id = login.result.playerId;
  await c.request('/', 'CheckRunningGame', P());
  for (const event of ['Playerprofile', 'GetStacks', 'GetRunningGameList', 'ReconnectPlayer', 'newsBlog', 'Leaderboard']) await c.request('/', event, P());
  await c.request('/', 'SearchLobby', { pokerGameType: 'all', gametype: 'cash', game: 'all', stacks: 'all', maxPlayer: 'all', currencyType: 'coin', ...P() });
  await c.request('/', 'SearchLobby', { pokerGameType: 'omaha', gametype: 'cash', game: 'pot_limit', stacks: 'all', maxPlayer: '6', currencyType: 'coin', ...P() });
  const sngs = (await c.request('/', 'SearchSngLobby', { pokerGameType: 'all', gametype: 'sng', game: 'all', stacks: 'all', maxPlayer: 'all', ...P() })).result;
  const mtts = (await c.request('/', 'SearchTournamentLobby', { pokerGameType: 'all', tableSpeed: 'all', gametype: 'tournament', game: 'all', stacks: 'all', maxPlayer: 'all', ...P() })).result;
  for (const what of ['Info', 'Players', 'Tables', 'Payout', 'Blinds']) {
    await c.request('/', `Tournament${what}`, { ...P(), tournamentId: mtts[0].tournamentId, pokerGameType: 'texas', timezone: 'Europe/Berlin' });
    await c.request('/', `SngTournament${what}`, { ...P(), roomId: sngs[0].id, pokerGameType: 'texas' });
  }
  await c.request('/', 'RegisterTournament', { ...P(), tournamentId: mtts[0].tournamentId, pokerGameType: 'texas' });
  await c.request('/', 'UnRegisterTournament', { ...P(), tournamentId: mtts[0].tournamentId, pokerGameType: 'texas' });
  await c.request('/', 'PrivateRoomLogin', { ...P(), roomId: 'room-11', password: 'not-it' });
  await c.request('/', 'LocationTableValidation', { ...P(), roomId: 'room-12', latitude: 52.5, longitude: 13.4 });
  await c.request('/', 'SendIPAddress', { ...P(), eventName: 'login', ipAddress: '127.0.0.1', os: 'android' });

  // A cash table: watched, then played.
  const ns = '/table_1';
  autoplay(c, ns, 'room-1');
  await c.request(ns, 'SubscribeRoom', { ...P(), roomId: 'room-1', latitude: 0, longitude: 0 });
  await c.request('/', 'GetBuyinsAndPlayerchips', { ...P(), roomId: 'room-1', latitude: 0, longitude: 0 });
  await c.request(ns, 'JoinRoom', { roomId: 'room-1', ...P(), chips: '100', seatIndex: 9 }); // refused: no such seat
  const seats = await c.request(ns, 'JoinRoom', { roomId: 'room-1', ...P(), chips: '100', seatIndex: 5 });
  if (seats.status !== 'success') await c.request(ns, 'JoinRoom', { roomId: 'room-1', ...P(), chips: '100', seatIndex: 4 });
  await c.request(ns, 'DefaultActionSelection', { ...P(), roomId: 'room-1', option: 'isCall' });
  await c.request(ns, 'Chat', { ...P(), roomId: 'room-1', message: 'good luck' });
  await c.request(ns, 'GetPlayerReBuyInChips', { roomId: 'room-1', ...P() });
  await c.request(ns, 'ExtraTimer', { ...P(), roomId: 'room-1' });
  let finished = 0;
  c.on((name, event) => { if (name === ns && event === 'GameFinished') finished += 1; });
  const deadline = Date.now() + 60000;
  while (finished < 6 && Date.now() < deadline) await tick(100);
  await c.request(ns, 'SitOutNextHand', { ...P(), roomId: 'room-1', actionValue: true });
  await c.request(ns, 'PlayerOnline', { ...P(), roomId: 'room-1' });
  await c.request(ns, 'ReconnectGame', { ...P(), roomId: 'room-1' });
  const history = await c.request('/', 'playerGameHistory', { ...P(), pageNo: 1 });
  if (history.result && history.result.gamesHistoryList.length) {
    const gameId = history.result.gamesHistoryList[0].gameId;
    await c.request('/', 'GameHistory', { ...P(), gameId });
    await c.request('/', 'ShowFoldedPlayerCards', { ...P(), roomId: 'room-1', gameId });
  }
  await c.request(ns, 'LeaveRoom', { roomId: 'room-1', ...P() });

  // A heads-up Sit-n-Go: registration, the invitation, the tournament table.
  const sng = sngs.find((s) => s.name === 'Heads-Up Sprint') || sngs[0];
  const tns = '/cash_sng_texas';
  c.ns(tns);
  await c.request('/', 'RegisterSngTournament', { ...P(), roomId: sng.id, pokerGameType: 'texas' });
  const invited = await new Promise((resolve) => c.on((name, event, rec) => { if (name === '/' && event === 'OnSngTournamentStart') resolve(rec); }));
  const join = await c.request('/', 'JoinTournament', { ...P(), tournamentId: invited.tournamentId, tournamentType: invited.type || 'sng' });
  const tableId = join.result && join.result.roomId;
  if (tableId) {
    autoplay(c, tns, tableId);
    await c.request(tns, 'SubscribeRoom', { ...P(), roomId: tableId, latitude: 0, longitude: 0 });
    let tFinished = 0;
    c.on((name, event) => { if (name === tns && event === 'GameFinished') tFinished += 1; });
    const until = Date.now() + 60000;
    while (tFinished < 4 && Date.now() < until) await tick(100);
    await c.request(tns, 'GetReBuyInChips', { roomId: tableId, tournamentId: invited.tournamentId, ...P() });
  }

  // Logged in elsewhere: the first connection is told.
  const other = new Client(url, recorder, 'seed-device-2');
  await other.request('/', 'LoginPlayer', { username: 'seeder', password: 'seed-pass', forceLogin: true, AppId: '', deviceId: 'seed-device-2', fcmId: '', os: 'android', appVersion: '1.0', productName: 'Quillmark Poker' });
  await tick(300);
  await c.request('/', 'Playerprofile', P()); // now refused
  return [c, other];
}

// libFuzzer dictionary entries: printable ASCII as is, quotes, backslashes and the rest escaped.
function dictEntry(text) {
  let out = '';
  for (const b of Buffer.from(text)) {
    if (b === 0x22 || b === 0x5c || b < 0x20 || b > 0x7e) out += `\\x${b.toString(16).padStart(2, '0')}`;
    else out += String.fromCharCode(b);
  }
  return `"${out}"`;
}

function vocabulary() {
  const constants = fs.readFileSync(path.join(top, 'src', 'core', 'constants.h'), 'utf8');
  const events = constants.slice(constants.indexOf('namespace PokerEvents'), constants.indexOf('} // namespace PokerEvents'));
  const names = new Set([...events.matchAll(/QStringLiteral\("([^"]+)"\)/g)].map((m) => m[1]));
  const keys = new Set();
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.h$/.test(e.name)) for (const m of fs.readFileSync(p, 'utf8').matchAll(/Json::Field\{"([^"]+)"/g)) keys.add(m[1]);
    }
  };
  walk(path.join(top, 'src'));
  return { names: [...names].sort(), keys: [...keys].sort() };
}

function writeDictionary(file, lines) {
  const seen = new Set();
  const body = lines.filter((l) => !seen.has(l) && seen.add(l)).map((l) => dictEntry(l)).join('\n');
  fs.writeFileSync(file, `# Written by fuzz/record_seeds.js: event names, record keys and the tokens around them.\n${body}\n`);
}

function writeCorpus(dir, map, prefix) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  let n = 0;
  for (const [event, samples] of [...map].sort(([a], [b]) => a.localeCompare(b))) {
    let k = 0;
    const safe = event.replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 40);
    for (const text of samples.values()) {
      fs.writeFileSync(path.join(dir, `${prefix}${safe}-${++k}`), text);
      n += 1;
    }
  }
  return n;
}

(async () => {
  const server = await createServer({
    port: 0, host: '127.0.0.1', db: ':memory:', bots: 2, seed: 7, log: () => {},
    timing: { startDelay: 200, roundPause: 0, runoutPause: 100, resetDelay: 300, botThink: [50, 150], turnSeconds: 15 },
    tournamentTiming: { botFillSeconds: 0, countdownSeconds: 1, levelSeconds: 20, breakSeconds: 5, rebuySeconds: 5 },
  });
  const recorder = new Recorder();
  const clients = await play(server.url, recorder);
  await server.close(); // "maintenanceServer" to everyone still connected
  await tick(300);
  clients.forEach((c) => c.close());

  const fuzz = __dirname;
  const records = writeCorpus(path.join(fuzz, 'corpus', 'fuzz_records'), recorder.records, '');
  // The packet corpus keeps its hand-written seeds beside the recorded frames.
  const packetsDir = path.join(fuzz, 'corpus', 'fuzz_packets');
  for (const f of fs.existsSync(packetsDir) ? fs.readdirSync(packetsDir) : []) if (f.startsWith('rec-')) fs.rmSync(path.join(packetsDir, f));
  fs.mkdirSync(packetsDir, { recursive: true });
  let frames = 0;
  for (const [event, samples] of [...recorder.frames].sort(([a], [b]) => a.localeCompare(b))) {
    let k = 0;
    const safe = event.replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 40);
    for (const text of samples.values()) { fs.writeFileSync(path.join(packetsDir, `rec-${safe}-${++k}`), text); frames += 1; }
  }

  const { names, keys } = vocabulary();
  const json = ['{', '}', '[', ']', ',', ':', 'null', 'true', 'false', '""', '-0', '1e309', '0.5', '2147483648', '"success"', '"failed"', '"unauthorized"'];
  const quoted = [...names, ...keys].map((w) => `"${w}"`);
  writeDictionary(path.join(fuzz, 'fuzz_records.dict'), [...json, ...quoted]);
  const packets = ['0', '1', '2', '3', '4', '40', '41', '42', '43', '44', '45', '46', '451-', '"sid"', '"pingInterval"', '"pingTimeout"',
    '"maxPayload"', '"_placeholder"', '"num"', '/', ',', '/cash_regular_texas,', '/cash_sng_texas,', '/table_1,', '"message"', '"data"'];
  writeDictionary(path.join(fuzz, 'fuzz_packets.dict'), [...packets, ...json, ...quoted]);
  console.log(`fuzz seeds: ${records} records of ${recorder.records.size} events, ${frames} frames; ${names.length} event names and ${keys.length} keys in the dictionaries`);
  process.exit(0);
})().catch((err) => { console.error(err); process.exit(1); });
