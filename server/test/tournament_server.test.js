'use strict';
// Tournaments through the real server, with clients that speak only the wire: lists and
// details, registration and its money, the start invitation, play to the finish, a table
// broken up under a player, and a re-buy.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, Player } = require('./helpers/client');
const { checkShape, check, ANSWERS, ROOM } = require('./helpers/shapes');
const { buildTournaments } = require('../src/tournament/structures');

const Q = { productName: 'Quillmark' };
const FAST_TOURNAMENTS = { countdownSeconds: 1, botFillSeconds: 0.2, levelSeconds: 2, rebuySeconds: 3 };
const DUEL = { name: 'Duel', variant: 'texas', limit: 'no_limit', seats: 2, buyIn: 10, fee: 1, stack: 1000, speed: 'hyper_turbo', payouts: [1000] };

const balance = async (p) => (await p.request('/', 'Playerprofile', { playerId: p.id, ...Q })).result.chips;

// Plays every turn of the player at the tournament namespace: all in when offered, else call
// or check. Answers a re-buy offer with `onRebuy` when given.
function autoplay(p, ns, { onRebuy } = {}) {
  const seen = new Set();
  p.ns(ns).on('OnTurnTimer', async (rec) => {
    if (rec.playerId !== p.id || seen.has(rec)) return;
    seen.add(rec);
    const ba = rec.buttonAction;
    const action = ba.allIn ? 8 : ba.check ? 2 : 4;
    await p.request(ns, 'PlayerAction', { playerId: p.id, betAmount: String(action === 4 ? ba.callAmount : 0), action, roomId: rec.roomId, hasRaised: false, ...Q }).catch(() => {});
  });
  if (onRebuy) p.ns(ns).on('OnReBuyIn', (rec) => { if (rec.playerId === p.id) onRebuy(rec); });
}

// Every pushed record a client received has the keys and types the app decodes.
function checkAll(players) {
  for (const p of players) for (const [, event, payload] of p.events) checkShape(event, payload);
}

async function newPlayer(server, name, players) {
  const p = new Player(server.url);
  players.push(p);
  await p.register(name);
  await p.login(name);
  return p;
}

test('a Sit-n-Go over the wire: register, invitation, join, play to the finish, paid exactly', async (t) => {
  const server = await startServer({ tournaments: buildTournaments({ sitAndGo: [DUEL], scheduled: [] }), tournamentTiming: FAST_TOURNAMENTS });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const p = await newPlayer(server, 'sunny', players);

  const lobby = await p.request('/', 'SearchSngLobby', { pokerGameType: 'all', gametype: 'texas', game: 'all', stacks: 'all', maxPlayer: 'all', playerId: p.id, ...Q });
  check(lobby, ANSWERS.SearchSngLobby, 'SearchSngLobby');
  const row = lobby.result.find((r) => r.status === 'Registering');
  assert.deepEqual([row.name, row.seat, row.buyIn, row.blinds], ['Duel', '0/2', '10+1', '10/20']);
  const ask = (event) => p.request('/', event, { playerId: p.id, roomId: row.id, pokerGameType: row.pokerGameType, ...Q });
  const info = await ask('SngTournamentInfo');
  check(info.result, ANSWERS.info, 'SngTournamentInfo');
  assert.deepEqual([info.result.isRegistered, info.result.registrationStatus, info.result.dateTime], [false, 'Open', '']);
  check((await ask('SngTournamentPlayers')).result, ANSWERS.players, 'players');
  check((await ask('SngTournamentBlinds')).result, ANSWERS.blinds, 'blinds');
  assert.deepEqual((await ask('SngTournamentPayout')).result, [{ position: 1, amount: 20 }]);
  check((await ask('SngTournamentTables')).result, ROOM, 'SngTournamentTables');
  assert.equal((await p.request('/', 'TournamentInfo', { playerId: p.id, tournamentId: row.id, ...Q })).message, 'Tournament not found.');

  const start = await balance(p);
  const reg = await ask('RegisterSngTournament');
  assert.equal(reg.status, 'success', reg.message);
  check(reg.result, ANSWERS.info, 'RegisterSngTournament');
  assert.equal(reg.result.isRegistered, true);
  assert.equal(await balance(p), start - 11);
  assert.equal((await ask('RegisterSngTournament')).message, 'You are already registered for this tournament.');

  // A bot fills the other seat; the invitation counts down; Yes gives the table.
  const invitation = await p.waitFor('OnSngTournamentStart', () => true, { ns: '/' });
  assert.equal(invitation.tournamentId, row.id);
  const join = await p.request('/', 'JoinTournament', { playerId: p.id, tournamentId: invitation.tournamentId, tournamentType: invitation.type, ...Q });
  assert.equal(join.status, 'success', join.message);
  const room = join.result;
  check(room, ROOM, 'JoinTournament');
  assert.deepEqual([room.isTournament, room.pokerGameFormat, room.namespaceString, room.tournamentId], [true, 'sng', 'cash_sng_texas', row.id]);
  const running = await p.request('/', 'GetRunningGameList', { playerId: p.id, ...Q });
  assert.deepEqual(running.result.map((r) => r.roomId), [room.roomId]);
  assert.equal((await ask('UnRegisterSngTournament')).message, 'The tournament has started: registration can no longer be cancelled.');

  const ns = `/${room.namespaceString}`;
  autoplay(p, ns);
  await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: room.roomId, latitude: 0, longitude: 0, ...Q });
  const snap = await p.waitFor('OnSubscribeRoom', (r) => r.roomId === room.roomId, { ns });
  assert.equal(snap.isTournament, true);
  assert.ok(snap.blindLevelsData.current.bigBlind >= 20);
  const seats = await p.waitFor('playerInfoList', (r) => r.roomId === room.roomId, { ns });
  assert.equal(seats.playerInfo.length, 2);
  assert.equal(seats.playerInfo.find((pi) => pi.id === p.id).idealPlayer, false, 'taking the seat brought it into play');
  for (const [event, payload] of [['JoinRoom', { chips: '50', seatIndex: 0 }], ['GetPlayerReBuyInChips', {}]]) {
    const r = await p.request(ns, event, { playerId: p.id, roomId: room.roomId, ...payload, ...Q });
    assert.equal(r.status, 'failed', event);
  }

  const done = await p.waitFor('SngTournamentFinished', (r) => r.tournamentId === row.id, { ns, timeoutMs: 60000 });
  const mine = done.winners.find((w) => w.playerId === p.id);
  assert.equal(done.winners.length, 1);
  assert.equal(done.winners[0].winningChips, 20);
  assert.equal(await balance(p), start - 11 + (mine ? mine.winningChips : 0));
  if (!mine) assert.ok(p.pushed('GamePopupNotification').some((n) => n.message === 'You finished 2nd in Duel.'));
  assert.equal((await ask('SngTournamentInfo')).result.status, 'Finished');
  assert.deepEqual((await p.request('/', 'GetRunningGameList', { playerId: p.id, ...Q })).result, []);
  assert.ok(p.pushed('OnBlindLevels').length > 0);
  checkAll(players);
});

test('a scheduled tournament over the wire: a table broken up moves its player, everyone is paid', async (t) => {
  const PAIRS = { name: 'Pairs', variant: 'texas', limit: 'no_limit', seats: 2, buyIn: 10, fee: 1, stack: 1000, speed: 'hyper_turbo', everyMinutes: 0.1, minPlayers: 4, maxPlayers: 4, botField: 0 };
  const server = await startServer({ tournaments: buildTournaments({ sitAndGo: [], scheduled: [PAIRS] }), tournamentTiming: FAST_TOURNAMENTS });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ps = [];
  for (const name of ['ada', 'bea', 'cy', 'dan']) ps.push(await newPlayer(server, `pair${name}`, players));

  // A tournament far enough from its start for everyone to register.
  let tour;
  for (;;) {
    const list = await ps[0].request('/', 'SearchTournamentLobby', { pokerGameType: 'all', tableSpeed: 'hyper_turbo', gametype: 'texas', game: 'all', stacks: 'all', maxPlayer: 'all', playerId: ps[0].id, ...Q });
    check(list, ANSWERS.SearchTournamentLobby, 'SearchTournamentLobby');
    const row = list.result.find((r) => r.status === 'Registering');
    const startsAt = server.tournaments.get(row.tournamentId).startsAt;
    if (startsAt - Date.now() > 2500) { tour = row; break; }
    await new Promise((r) => setTimeout(r, startsAt - Date.now() + 50));
  }
  assert.equal((await ps[0].request('/', 'SearchTournamentLobby', { tableSpeed: 'regular', playerId: ps[0].id })).result.length, 0, 'the speed filter');
  const ask = (p, event, extra = {}) => p.request('/', event, { playerId: p.id, tournamentId: tour.tournamentId, pokerGameType: 'texas', ...extra, ...Q });
  const berlin = await ask(ps[0], 'TournamentInfo', { timezone: 'Europe/Berlin' });
  check(berlin.result, ANSWERS.info, 'TournamentInfo');
  assert.match(berlin.result.dateTime, /^\d\d\/\d\d\/\d{4} \d\d:\d\d (CET|CEST|GMT\+[12])$/);
  assert.match((await ask(ps[0], 'TournamentInfo', { timezone: 'Not/AZone' })).result.dateTime, / UTC$/);

  const start = await balance(ps[0]);
  for (const p of ps) assert.equal((await ask(p, 'RegisterTournament')).status, 'success');
  assert.equal((await ask(ps[0], 'UnRegisterTournament')).status, 'success');
  assert.equal(await balance(ps[0]), start);
  assert.equal((await ask(ps[0], 'RegisterTournament')).status, 'success');
  const payouts = await ask(ps[0], 'TournamentPayout');
  check(payouts.result, ANSWERS.payouts, 'TournamentPayout');
  assert.deepEqual(payouts.result, [{ position: 1, amount: 26 }, { position: 2, amount: 14 }]);

  // Everyone takes the seat offered and plays; the app's table switch is followed.
  const ns = '/cash_regular_texas';
  const rooms = new Map();
  await Promise.all(ps.map(async (p) => {
    const inv = await p.waitFor('OnTournamentStart', () => true, { ns: '/', timeoutMs: 15000 });
    assert.equal(inv.type, 'tournament');
    const join = await p.request('/', 'JoinTournament', { playerId: p.id, tournamentId: inv.tournamentId, tournamentType: inv.type, ...Q });
    assert.equal(join.status, 'success', join.message);
    rooms.set(p.id, join.result.roomId);
    autoplay(p, ns);
    p.ns(ns).on('OnSwitchRoom', (rec) => {
      if (rec.roomId !== rooms.get(p.id)) return;
      rooms.set(p.id, rec.newRoomId);
      setTimeout(() => p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: rec.newRoomId, ...Q }).catch(() => {}), 50);
    });
    await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: join.result.roomId, ...Q });
  }));
  const tables = await ask(ps[0], 'TournamentTables');
  assert.equal(tables.result.length, 2);
  tables.result.forEach((r, i) => check(r, ROOM, `table ${i}`));
  check((await ask(ps[0], 'TournamentPlayers')).result, ANSWERS.players, 'TournamentPlayers');

  const results = await Promise.all(ps.map((p) => p.waitFor('RegularTournamentFinished', (r) => r.tournamentId === tour.tournamentId, { ns, timeoutMs: 60000 })));
  assert.deepEqual(results.map((r) => r.winningChips).sort((a, b) => a - b), [0, 0, 14, 26]);
  for (const [i, p] of ps.entries()) assert.equal(await balance(p), start - 11 + results[i].winningChips);

  // Two heads-up tables: whoever is left alone at table 2 when table 1 is down to one player
  // too (or the other way round) is moved: the second table is broken up.
  const moved = ps.filter((p) => p.pushed('OnSwitchRoom').length);
  assert.equal(moved.length, 1);
  const [sw] = moved[0].pushed('OnSwitchRoom');
  assert.deepEqual([sw.roomId.endsWith('-t2'), sw.newRoomId.endsWith('-t1'), sw.pokerGameFormat], [true, true, 'tournament']);
  assert.ok(moved[0].pushed('OnTournamentTableBreakMessage').some((m) => m.roomId === sw.roomId));
  const after = await moved[0].waitFor('OnSubscribeRoom', (r) => r.roomId === sw.newRoomId, { ns });
  assert.equal(after.isTournament, true);
  // A subscription to the broken table points the player to the table they sit at (if still in).
  const mover = moved[0];
  if (results[ps.indexOf(mover)].winningChips === 0 && server.tournaments.get(tour.tournamentId).over) {
    assert.equal((await mover.request(ns, 'SubscribeRoom', { playerId: mover.id, roomId: sw.roomId, ...Q })).message, 'This table has closed.');
  }
  checkAll(players);
});

test('a re-buy over the wire: the offer, its chips, the price paid again', async (t) => {
  const REBUY = { ...DUEL, name: 'Re-buy Duel', rebuyLevels: 50, maxRebuys: 1 };
  const server = await startServer({ tournaments: buildTournaments({ sitAndGo: [REBUY], scheduled: [] }), tournamentTiming: FAST_TOURNAMENTS, seed: 3 });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const p = await newPlayer(server, 'rita', players);
  const row = (await p.request('/', 'SearchSngLobby', { playerId: p.id })).result[0];
  const start = await balance(p);
  assert.equal((await p.request('/', 'RegisterSngTournament', { playerId: p.id, roomId: row.id, ...Q })).status, 'success');
  const inv = await p.waitFor('OnSngTournamentStart', () => true, { ns: '/' });
  const room = (await p.request('/', 'JoinTournament', { playerId: p.id, tournamentId: inv.tournamentId, tournamentType: inv.type, ...Q })).result;
  const ns = `/${room.namespaceString}`;
  let rebought = null;
  autoplay(p, ns, {
    onRebuy: async (offer) => {
      const chips = await p.request(ns, 'GetReBuyInChips', { roomId: offer.roomId, tournamentId: offer.tournamentId, playerId: p.id, ...Q });
      check(chips.result, ANSWERS.rebuy, 'GetReBuyInChips');
      assert.equal(chips.result.buyIn, 1000);
      rebought = await p.request(ns, 'PlayerReBuyIn', { roomId: offer.roomId, tournamentId: offer.tournamentId, playerId: p.id });
    },
  });
  await p.request(ns, 'SubscribeRoom', { playerId: p.id, roomId: room.roomId, ...Q });
  const done = await p.waitFor('SngTournamentFinished', () => true, { ns, timeoutMs: 60000 });
  assert.ok(rebought, 'rita lost her chips and was offered a re-buy');
  assert.equal(rebought.status, 'success', rebought.message);
  assert.equal(done.winners[0].winningChips, 30, 'the re-buy went into the prize pool');
  const mine = done.winners.find((w) => w.playerId === p.id);
  assert.equal(await balance(p), start - 22 + (mine ? 30 : 0));
  assert.equal((await p.request(ns, 'PlayerReBuyIn', { roomId: room.roomId, tournamentId: inv.tournamentId, playerId: p.id })).status, 'failed');
  checkAll(players);
});
