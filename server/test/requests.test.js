'use strict';
// Malformed requests: every event, logged in or not, with payloads of every wrong shape, gets
// an envelope back and leaves the server working and the chips where they were.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, Player } = require('./helpers/client');

const ROOT = ['RegisterPlayer', 'LoginPlayer', 'playerForgotPassword', 'ReconnectPlayer', 'Playerprofile', 'SendIPAddress', 'GetStacks',
  'SearchLobby', 'CheckRunningGame', 'GetRunningGameList', 'PrivateRoomLogin', 'LocationTableValidation', 'GetBuyinsAndPlayerchips',
  'ShowFoldedPlayerCards', 'GameHistory', 'playerGameHistory', 'SearchSngLobby', 'SearchTournamentLobby', 'TournamentInfo', 'SngTournamentInfo',
  'TournamentPlayers', 'TournamentTables', 'TournamentPayout', 'TournamentBlinds', 'SngTournamentPlayers', 'SngTournamentTables',
  'SngTournamentPayout', 'SngTournamentBlinds', 'RegisterTournament', 'UnRegisterTournament', 'RegisterSngTournament',
  'UnRegisterSngTournament', 'JoinTournament', 'RejectTournament', 'playerProfilePic', 'playerChangePassword', 'ChangeUsername',
  'TransferChips', 'newsBlog', 'Leaderboard', 'purchaseHistory'];
const TABLE = ['SubscribeRoom', 'ReconnectGame', 'UnSubscribeRoom', 'JoinRoom', 'LeaveRoom', 'GetPlayerReBuyInChips', 'PlayerAddChips',
  'PlayerAction', 'DefaultActionSelection', 'SitOutNextHand', 'SitOutNextBigBlind', 'WaitForBigBlindEvent', 'PlayerOnline', 'ExtraTimer',
  'ShowMyCards', 'Chat'];
const TOURNAMENT_TABLE = [...TABLE, 'GetReBuyInChips', 'PlayerReBuyIn'];

test('malformed requests are answered and change nothing', async (t) => {
  const server = await startServer({ requestsPerSecond: 1e9, tournamentTiming: { botFillSeconds: -1 } });
  const p = new Player(server.url);
  t.after(async () => { p.close(); await server.close(); });
  await p.register('fuzz');
  const start = server.world.totalChips();
  const tournamentIds = [...server.tournaments.all.keys()];

  const weird = [null, 7, 'text', [1, 2], {}, { __proto__: { playerId: 'x' } }, { constructor: 'x', toString: 1 }];
  const fields = {
    roomId: ['room-2', {}, ['room-2'], 12, ''], playerId: [undefined, 42, {}, ''], chips: ['-5', '1e400', 'NaN', '50abc', [], {}, 1e20, -1, '200'],
    seatIndex: [0, -1, 1.5, '1', 99, null], action: [3, '3', 5, 99, -1, null], betAmount: ['0', '-10', 'Infinity', {}, '1e9'],
    username: ['fuzz', ['fuzz'], 'x'.repeat(5000), ''], password: ['secret-pass', 123, 'y'.repeat(100000), {}], email: ['a@b.cd', {}, 7],
    name: [{}, 'N'], option: ['isCall', 'isFoldX', {}], actionValue: [true, 'true', 1], checkboxValue: [false, 'no'], message: ['hi', 'x'.repeat(500), {}, '\u0000\u0007'],
    gameId: [{}, 'nope', 7], pageNo: [-1, 0, 2.5, '2', 1e9], latitude: [52.5, 'north', NaN, 1e9], longitude: [13.4, {}, -1e9],
    ipAddress: ['1.2.3.4', '999.1.1.1', {}, 'NA'], forceLogin: [true, 'yes'],
    tournamentId: [...tournamentIds, {}, 7, ''], timezone: ['Europe/Berlin', 'Mars/Base', {}, 'z'.repeat(5000)],
    tableSpeed: ['turbo', 'all', {}, 3], tournamentType: ['sng', 'tournament', {}], pokerGameType: ['texas', 'omaha', {}, null],
    profilePic: [0, 3, -1, 12, 1e308, '2', {}], customProfileBase64Key: ['', 'iVBORw0KGgo=', '====', 'A'.repeat(5000), {}, 7],
    newUsername: ['fuzz', 'FUZZ2', '../x', '__proto__', {}, ''], receiver: ['fuzz', 'nobody', '__proto__', {}, 'a'.repeat(24)],
    oldPassword: ['secret-pass', {}, 'x'.repeat(100000)], newPassword: ['secret-pass', 'short', {}], verifyNewPassword: ['secret-pass', []],
  };
  fields.roomId.push(...tournamentIds, `${tournamentIds[0]}-t1`);
  const keys = Object.keys(fields);
  let seed = 1;
  const rand = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  const randomPayload = () => {
    const o = {};
    for (const k of keys) if (rand(3) === 0) o[k] = fields[k][rand(fields[k].length)];
    return o;
  };

  for (const loggedIn of [false, true]) {
    if (loggedIn) assert.equal((await p.login('fuzz')).status, 'success');
    for (const [ns, events] of [['/', ROOT], ['/table_2', TABLE], ['/cash_sng_texas', TOURNAMENT_TABLE], ['/cash_regular_texas', TOURNAMENT_TABLE]]) {
      for (const event of events) {
        if (event === 'LoginPlayer' || event === 'RegisterPlayer') continue;
        for (const payload of [...weird, ...Array.from({ length: 12 }, randomPayload)]) {
          const r = await p.request(ns, event, payload);
          assert.equal(typeof r, 'object', `${event} ${JSON.stringify(payload)}`);
          assert.equal(typeof r.status, 'string', `${event} ${JSON.stringify(payload)}`);
        }
      }
    }
  }
  // Logins and registrations with wrong shapes are refused, not crashed on.
  for (const payload of weird.concat([{ username: {}, password: [] }, { username: 'fuzz', password: 'y'.repeat(100000) }])) {
    assert.notEqual((await p.request('/', 'LoginPlayer', payload)).status, 'success');
    assert.notEqual((await p.request('/', 'RegisterPlayer', payload)).status, 'success');
  }

  assert.equal((await p.request('/', 'Playerprofile', { playerId: p.id })).status, 'success');
  // Seats taken by the random requests go back; nothing else moved.
  const table = server.world.tables.get('room-2');
  if (table.seatOf(p.id) >= 0 && !table.inRunningHand(p.id)) table.leave(p.id);
  server.tournaments.stop(); // registrations the random requests made are paid back
  assert.equal(server.world.totalChips(), start);
});

test('a connection sending too many requests a second is refused', async (t) => {
  const server = await startServer({ requestsPerSecond: 5 });
  const p = new Player(server.url);
  t.after(async () => { p.close(); await server.close(); });
  const answers = await Promise.all(Array.from({ length: 12 }, () => p.request('/', 'GetStacks', {})));
  assert.ok(answers.filter((a) => a.message === 'Too many requests.').length >= 6);
});
