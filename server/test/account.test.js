'use strict';
// The account requests over the wire: profile pictures, password and user-name changes, chip
// transfers, news, the leaderboard and the purchase history, with their refusals.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const zlib = require('node:zlib');
const os = require('node:os');
const path = require('node:path');
const { startServer, Player } = require('./helpers/client');
const { check } = require('./helpers/shapes');
const { SIGNATURE, chunk, ihdr, makePng } = require('./helpers/png');
const { buildTournaments } = require('../src/tournament/structures');
const { Store } = require('../src/db');
const { decodeBase64, tableCrc32, picturePath } = require('../src/picture');

const Q = { productName: 'Quillmark' };
const ask = (p, event, payload = {}) => p.request('/', event, { playerId: p.id, ...payload, ...Q });
const verdict = (r) => [r.status, r.message];
const tempDir = (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-account-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
};

async function open(server, players, name, dev) {
  const p = new Player(server.url, dev);
  players.push(p);
  if (name) {
    await p.register(name);
    assert.equal((await p.login(name)).status, 'success');
  }
  return p;
}

test('every account request is the logged-in player\'s own', async (t) => {
  const server = await startServer();
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const bob = await open(server, players, 'bob');
  const stranger = await open(server, players);
  const before = server.store.findById(ann.id);
  const payloads = {
    playerProfilePic: { profilePic: 3, customProfileBase64Key: '' },
    playerChangePassword: { newPassword: 'other-pass', verifyNewPassword: 'other-pass', oldPassword: 'secret-pass' },
    ChangeUsername: { newUsername: 'annie' },
    TransferChips: { password: 'secret-pass', receiver: 'bob', chips: 10 },
    Leaderboard: {},
    purchaseHistory: {},
  };
  for (const [event, payload] of Object.entries(payloads)) {
    assert.deepEqual(verdict(await bob.request('/', event, { playerId: ann.id, ...payload, ...Q })), ['unauthorized', 'This request names another player.'], event);
    assert.deepEqual(verdict(await stranger.request('/', event, { playerId: ann.id, ...payload, ...Q })), ['unauthorized', 'Please log in first.'], event);
  }
  assert.deepEqual(verdict(await stranger.request('/', 'newsBlog', null)), ['unauthorized', 'Please log in first.']);
  // Nothing of ann's changed: name, password, picture, chips.
  const after = server.store.findById(ann.id);
  assert.deepEqual([after.username, after.password_hash, after.avatar, after.chips], [before.username, before.password_hash, before.avatar, before.chips]);
  assert.equal(server.store.findById(bob.id).chips, before.chips);
});

test('profile pictures: an own PNG is checked, stored, served and shown at the table; a built-in one clears it', async (t) => {
  const dir = tempDir(t);
  const server = await startServer({ picturesDir: dir, pictureMaxBytes: 8192, pictureMaxSide: 64 });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const bob = await open(server, players, 'bob');
  assert.equal((await ann.request('/table_1', 'JoinRoom', { roomId: 'room-1', playerId: ann.id, chips: '50', seatIndex: 0 })).status, 'success');
  await bob.request('/table_1', 'SubscribeRoom', { playerId: bob.id, roomId: 'room-1' });
  await bob.waitFor('playerInfoList');
  const annAtTable = (pred) => bob.waitFor('playerInfoList', (l) => l.playerInfo.some((pi) => pi.id === ann.id && pred(pi)), { since: bob.events.length });
  const upload = (bytes, profilePic = 0) => ask(ann, 'playerProfilePic', { profilePic, customProfileBase64Key: Buffer.isBuffer(bytes) ? bytes.toString('base64') : bytes });
  const url = `/profile-pictures/${ann.id}.png`;

  await t.test('a PNG within the limits', async () => {
    const png = makePng(64, 48);
    const seen = annAtTable((pi) => pi.profilePicUrl === url);
    const r = await upload(png);
    assert.deepEqual([r.status, r.result], ['success', url]);
    await seen;
    assert.deepEqual(fs.readdirSync(dir), [`${ann.id}.png`]); // no temporary file left beside it
    const served = await fetch(`${server.url}${url}`);
    assert.equal(served.status, 200);
    assert.deepEqual(Buffer.from(await served.arrayBuffer()), png);
    assert.equal((await ask(ann, 'Playerprofile')).result.profilePicUrl, url);
  });

  await t.test('anything else is refused and the stored picture stays', async () => {
    const good = makePng(8, 8);
    const damaged = Buffer.from(good); damaged[damaged.length - 20] ^= 0xff; // inside IDAT: its CRC fails
    const wide = Buffer.concat([SIGNATURE, ihdr(65, 1), good.subarray(33)]); // IHDR names 65 x 1
    const tall = Buffer.concat([SIGNATURE, ihdr(1, 65), good.subarray(33)]);
    const jpeg = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49, 0x46, 0, 1]);
    const cases = [
      ['plain text', 'this is not base64!', 'The picture is not valid Base64.'],
      ['unpadded', good.toString('base64').replace(/=+$/, '').slice(0, -1), 'The picture is not valid Base64.'],
      ['padding bits set', 'QR==', 'The picture is not valid Base64.'],
      ['a data URL', `data:image/png;base64,${good.toString('base64')}`, 'The picture is not valid Base64.'],
      ['not a text', { png: true }, 'The picture is not valid Base64.'],
      ['the signature alone', 'iVBORw0KGgo=', 'The picture is cut short.'],
      ['a JPEG', jpeg, 'The picture is not a PNG image.'],
      ['data before the header', Buffer.concat([SIGNATURE, good.subarray(33)]), 'The picture is not a PNG image.'],
      ['a bad checksum', damaged, 'The picture is damaged.'],
      ['cut short', good.subarray(0, good.length - 6), 'The picture is cut short.'],
      ['no end chunk', good.subarray(0, good.length - 12), 'The picture is cut short.'],
      ['bytes after the end', Buffer.concat([good, chunk('tEXt', Buffer.from('k\0v'))]), 'The picture has data after its end.'],
      ['too wide', wide, 'The picture may be at most 64 x 64 pixels.'],
      ['too tall', tall, 'The picture may be at most 64 x 64 pixels.'],
      ['too many bytes', makePng(60, 60, { noise: true }), 'The picture may be at most 8 KB.'],
    ];
    for (const [name, bytes, message] of cases) assert.deepEqual(verdict(await upload(bytes)), ['failed', message], name);
    for (const profilePic of [8, 12, -1, 1.5, '3', null]) {
      assert.deepEqual(verdict(await ask(ann, 'playerProfilePic', { profilePic, customProfileBase64Key: '' })), ['failed', 'There is no such picture.'], String(profilePic));
    }
    assert.deepEqual(Buffer.from(await (await fetch(`${server.url}${url}`)).arrayBuffer()), makePng(64, 48));
  });

  await t.test('a built-in picture replaces the own one everywhere', async () => {
    const seen = annAtTable((pi) => pi.profilePicUrl === '' && pi.avatar === 7);
    assert.equal((await ask(ann, 'playerProfilePic', { profilePic: 7, customProfileBase64Key: '' })).status, 'success');
    await seen;
    assert.equal((await fetch(`${server.url}${url}`)).status, 404);
    assert.deepEqual(fs.readdirSync(dir), []);
    const profile = (await ask(ann, 'Playerprofile')).result;
    assert.deepEqual([profile.avatar, profile.profilePicUrl], [7, '']);
    // The app sends an own picture with profilePic -1 or 0; either way the built-in choice stays.
    assert.equal((await upload(makePng(4, 4), -1)).status, 'success');
    assert.equal((await ask(ann, 'Playerprofile')).result.avatar, 7);
    const again = await open(server, players, null, ann.deviceId);
    const login = (await again.login('ann', 'secret-pass', true)).result;
    assert.deepEqual([login.profilePicUrl, login.profilePic], [url, 7]);
  });
});

test('picture checks: Base64 only in its one standard form, files only inside the folder, the checksum table as zlib\'s', () => {
  const bytes = Buffer.from([0xfb, 0xff, 0xbf, 0x10, 0x20]); // encodes with '+' and '/', and one '='
  const text = bytes.toString('base64');
  assert.deepEqual(decodeBase64(text, 100), { bytes });
  for (const bad of [bytes.toString('base64url'), text.replace('=', ''), ` ${text.slice(1)}`, `${text.slice(0, 4)}\n${text.slice(5)}`, text.replace(/.$/, '%')]) {
    assert.deepEqual(decodeBase64(bad, 100), { error: 'The picture is not valid Base64.' }, JSON.stringify(bad));
  }
  assert.deepEqual(decodeBase64(text, 4), { error: 'The picture may be at most 4 bytes.' });
  // A picture's file lies directly in the folder, named by a player id and nothing else.
  const id = 'ab'.repeat(12);
  assert.equal(picturePath('/srv/pics', id), path.join('/srv/pics', `${id}.png`));
  for (const bad of ['../../etc/passwd', `../${id}`, `${id}/..`, id.toUpperCase(), `${id}0`, '', null, ['x']]) {
    assert.throws(() => picturePath('/srv/pics', bad), /not a player id/, JSON.stringify(bad));
  }
  for (const n of [0, 1, 7, 4096, 100003]) {
    const b = crypto.randomBytes(n);
    assert.equal(tableCrc32(b), zlib.crc32(b), `${n} bytes`);
  }
});

test('a picture up to the default 2 MB limit travels in one request', async (t) => {
  const dir = tempDir(t);
  const server = await startServer({ picturesDir: dir });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  // About 1.5 MB of pixels: 2 MB of Base64, over socket.io's own 1 MB message limit.
  const png = makePng(1024, 512, { noise: true });
  assert.ok(png.length > 1.5e6);
  const r = await ask(ann, 'playerProfilePic', { profilePic: 0, customProfileBase64Key: png.toString('base64') });
  assert.equal(r.status, 'success', r.message);
  assert.equal(fs.statSync(path.join(dir, `${ann.id}.png`)).size, png.length);
  assert.deepEqual(verdict(await ask(ann, 'playerProfilePic', { customProfileBase64Key: makePng(1025, 8).toString('base64') })),
    ['failed', 'The picture may be at most 1024 x 1024 pixels.']);
});

test('password change: checked like a login, the new one as registration has it', async (t) => {
  const server = await startServer();
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const change = (oldPassword, newPassword, verifyNewPassword = newPassword) => ask(ann, 'playerChangePassword', { newPassword, verifyNewPassword, oldPassword });

  const refusals = [
    ['', 'new-secret', undefined, 'Password is empty.'],
    [undefined, 'new-secret', undefined, 'Password is empty.'],
    ['secret-pass', '', undefined, 'New password is empty.'],
    ['secret-pass', 'short', undefined, 'Password must be at least 6 characters.'],
    ['secret-pass', 'x'.repeat(129), undefined, 'Password is too long.'],
    ['secret-pass', { toString: 'new-secret' }, undefined, 'New password is empty.'],
    ['secret-pass', 'new-secret', 'new-secreT', 'Password not matched.'],
    ['wrong-pass', 'new-secret', undefined, 'Your current password is incorrect.'],
  ];
  for (const [oldPassword, newPassword, verify, message] of refusals) {
    assert.deepEqual(verdict(await change(oldPassword, newPassword, verify)), ['failed', message], JSON.stringify([oldPassword, newPassword, verify]));
  }
  assert.deepEqual(verdict(await change('secret-pass', 'new-secret')), ['success', 'Your password has been changed.']);
  const later = await open(server, players, null, ann.deviceId);
  assert.equal((await later.login('ann', 'secret-pass', true)).message, 'Invalid username or password.');
  assert.equal((await later.login('ann', 'new-secret', true)).status, 'success');
  assert.equal(server.store.findByUsername('ann').password_hash.includes('new-secret'), false);

  await t.test('wrong current passwords count toward the login lock', async () => {
    const cat = await open(server, players, 'cat');
    const catChange = (oldPassword) => ask(cat, 'playerChangePassword', { newPassword: 'cat-secret', verifyNewPassword: 'cat-secret', oldPassword });
    assert.equal((await cat.login('cat', 'nope-nope', true)).status, 'failed'); // one failed login
    for (let i = 0; i < 4; i++) assert.equal((await catChange('guess-' + i)).message, 'Your current password is incorrect.');
    // Five failures in all: the right password is refused now, in a change and at login.
    assert.equal((await catChange('secret-pass')).message, 'Too many failed attempts. Try again in a minute.');
    const other = await open(server, players, null, cat.deviceId);
    assert.equal((await other.login('cat', 'secret-pass', true)).message, 'Too many failed attempts. Try again in a minute.');
  });
});

test('user-name change: registration\'s rules, the new name logs in and shows at the table', async (t) => {
  const server = await startServer();
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const bob = await open(server, players, 'bob');
  const rename = (newUsername, p = ann) => ask(p, 'ChangeUsername', { newUsername });

  const refusals = [
    ['', 'Username is empty.'],
    [undefined, 'Username is empty.'],
    ['ab', 'Username must be 3 to 20 letters, digits, dots, hyphens or underscores.'],
    ['two words', 'Username must be 3 to 20 letters, digits, dots, hyphens or underscores.'],
    ['x'.repeat(21), 'Username must be 3 to 20 letters, digits, dots, hyphens or underscores.'],
    ['bot_ann', 'This username is reserved.'],
    ['BOB', 'This username is taken.'],
    [' bob ', 'This username is taken.'],
  ];
  for (const [name, message] of refusals) assert.deepEqual(verdict(await rename(name)), ['failed', message], String(name));
  assert.deepEqual(verdict(await rename('ANN')), ['success', 'This is already your username.']);

  assert.equal((await ann.request('/table_1', 'JoinRoom', { roomId: 'room-1', playerId: ann.id, chips: '50', seatIndex: 0 })).status, 'success');
  await bob.request('/table_1', 'SubscribeRoom', { playerId: bob.id, roomId: 'room-1' });
  await bob.waitFor('playerInfoList');
  const seen = bob.waitFor('playerInfoList', (l) => l.playerInfo.some((pi) => pi.id === ann.id && pi.username === 'annie'), { since: bob.events.length });
  assert.deepEqual(verdict(await rename('Annie ')), ['success', 'Your username is now annie.']);
  await seen;
  assert.equal((await ask(ann, 'Playerprofile')).result.username, 'annie');

  const later = await open(server, players, null, ann.deviceId);
  assert.equal((await later.login('ann', 'secret-pass', true)).message, 'Invalid username or password.');
  const login = await later.login('ANNIE', 'secret-pass', true);
  assert.deepEqual([login.status, login.result.username, login.result.playerId], ['success', 'annie', ann.id]);
  // The old name is free again.
  const newcomer = await open(server, players);
  assert.equal((await newcomer.register('ann')).status, 'success');

  await t.test('a new name does not reset the count of failed passwords', async () => {
    const cat = await open(server, players, 'cat');
    for (let i = 0; i < 4; i++) assert.equal((await cat.login('cat', `guess-${i}`, true)).status, 'failed');
    assert.equal((await rename('kitty', cat)).status, 'success');
    const other = await open(server, players, null, cat.deviceId);
    assert.equal((await other.login('kitty', 'guess-4', true)).status, 'failed');
    assert.equal((await other.login('kitty', 'secret-pass', true)).message, 'Too many failed attempts. Try again in a minute.');
  });
});

test('chip transfers: exact amounts between people, refused otherwise, both sides in the purchase history', async (t) => {
  const server = await startServer();
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const bob = await open(server, players, 'bob');
  const botRow = server.store.createPlayer({ username: 'bot_rex', chips: 0, isBot: true });
  const units = (name) => server.store.findByUsername(name).chips;
  const send = (receiver, chips, password = 'secret-pass') => ask(ann, 'TransferChips', { password, receiver, chips });
  assert.equal((await ann.login('ann', 'secret-pass', true)).result.isChipsTransferAllowed, true);

  const AMOUNT = 'The amount must be more than 0 chips, with at most two decimals.';
  const refusals = [
    ['', 10, 'secret-pass', 'Username is empty.'],
    [{ name: 'bob' }, 10, 'secret-pass', 'Username is empty.'],
    ['nobody', 10, 'secret-pass', 'There is no player with this username.'],
    ['bot_rex', 10, 'secret-pass', 'There is no player with this username.'],
    [botRow.id, 10, 'secret-pass', 'There is no player with this username.'],
    ['ANN', 10, 'secret-pass', 'You can not transfer chips to yourself.'],
    [ann.id, 10, 'secret-pass', 'You can not transfer chips to yourself.'],
    ...[0, -5, null, '12.345', 12.345, 0.001, 1e-7, 1e13, 'ten', '1e3', [10], true].map((chips) => ['bob', chips, 'secret-pass', AMOUNT]),
    ['bob', 10000.01, 'secret-pass', 'You do not have enough chips.'],
    ['bob', 10, '', 'Password is empty.'],
    ['bob', 10, 'wrong-pass', 'Incorrect password.'],
  ];
  for (const [receiver, chips, password, message] of refusals) {
    assert.deepEqual(verdict(await send(receiver, chips, password)), ['failed', message], JSON.stringify([receiver, chips, password]));
  }
  assert.deepEqual([units('ann'), units('bob'), units('bot_rex')], [1000000, 1000000, 0]);
  assert.deepEqual((await ask(ann, 'purchaseHistory')).result, []);

  // By user name in any case, then by player id; amounts as the app sends them (numbers).
  assert.deepEqual(verdict(await send('BOB', 12.5)), ['success', '12.5 chips have been sent to bob.']);
  assert.deepEqual(verdict(await send(bob.id, 0.29)), ['success', '0.29 chips have been sent to bob.']);
  assert.deepEqual([units('ann'), units('bob')], [1000000 - 1279, 1000000 + 1279]);
  assert.equal((await ask(bob, 'Playerprofile')).result.chips, 10012.79);
  // The whole balance may go.
  assert.equal((await ask(bob, 'TransferChips', { password: 'secret-pass', receiver: 'ann', chips: 10012.79 })).status, 'success');
  assert.deepEqual([units('ann'), units('bob')], [2000000, 0]);

  const history = (await ask(ann, 'purchaseHistory')).result;
  for (const [i, row] of history.entries()) check(row, { date: 'string', chips: 'number', fromTo: 'string', isCredit: 'boolean' }, `row ${i}`);
  assert.deepEqual(history.map((r) => [r.chips, r.fromTo, r.isCredit]), [[10012.79, 'bob', true], [0.29, 'bob', false], [12.5, 'bob', false]]);
  assert.ok(history.every((r) => /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(r.date) && Math.abs(Date.parse(r.date) - Date.now()) < 60000), JSON.stringify(history));
  // The other party is named as it is called now.
  assert.equal((await ask(bob, 'ChangeUsername', { newUsername: 'robert' })).status, 'success');
  const bobs = (await ask(bob, 'purchaseHistory')).result;
  assert.deepEqual(bobs.map((r) => [r.chips, r.fromTo, r.isCredit]), [[10012.79, 'ann', false], [0.29, 'ann', true], [12.5, 'ann', true]]);
  assert.deepEqual((await ask(ann, 'purchaseHistory')).result.map((r) => r.fromTo), ['robert', 'robert', 'robert']);

  await t.test('a transfer that fails half-way leaves both balances and histories as they were', async () => {
    const db = server.store.db;
    const before = () => [units('ann'), units('robert'), db.prepare('SELECT COUNT(*) AS n FROM ledger').get().n];
    const start = before();
    // Faults inside the transaction, after the sender's debit: the receiver's credit, then the
    // receiver's ledger row.
    const faults = [
      `CREATE TEMP TRIGGER fault BEFORE UPDATE OF chips ON players WHEN NEW.id = '${bob.id}' BEGIN SELECT RAISE(ABORT, 'injected fault'); END`,
      "CREATE TEMP TRIGGER fault BEFORE INSERT ON ledger WHEN NEW.is_credit = 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END",
    ];
    for (const fault of faults) {
      db.exec(fault);
      try {
        assert.deepEqual(verdict(await send('robert', 100)), ['failed', 'Something went wrong.'], fault);
        assert.deepEqual(before(), start, fault);
      } finally {
        db.exec('DROP TRIGGER fault');
      }
    }
    assert.equal((await send('robert', 100)).status, 'success');
    assert.deepEqual(before(), [start[0] - 10000, start[1] + 10000, start[2] + 2]);
  });

  await t.test('transfers can be turned off', async () => {
    const closed = await startServer({ chipTransfers: false });
    const c = new Player(closed.url);
    t.after(async () => { c.close(); await closed.close(); });
    await c.register('carl');
    assert.equal((await c.login('carl')).result.isChipsTransferAllowed, false);
    assert.equal((await ask(c, 'TransferChips', { password: 'secret-pass', receiver: 'carl', chips: 1 })).message, 'Chip transfers are turned off on this server.');
  });
});

test('purchase history: tournament buy-ins, refunds and prizes, newest first', async (t) => {
  const duel = { name: 'Duel', variant: 'texas', limit: 'no_limit', seats: 2, buyIn: 10, fee: 1, stack: 1000, speed: 'hyper_turbo', payouts: [1000] };
  const server = await startServer({ tournaments: buildTournaments({ sitAndGo: [duel], scheduled: [] }), tournamentTiming: { botFillSeconds: -1 } });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const ann = await open(server, players, 'ann');
  const sng = (await ask(ann, 'SearchSngLobby', { pokerGameType: 'all' })).result[0];
  assert.equal((await ask(ann, 'RegisterSngTournament', { roomId: sng.id })).status, 'success');
  assert.equal((await ask(ann, 'UnRegisterSngTournament', { roomId: sng.id })).status, 'success');
  assert.equal((await ask(ann, 'RegisterSngTournament', { roomId: sng.id })).status, 'success');
  // The end of a tournament pays its prizes in the same step as the ledger rows.
  server.store.payTournament(sng.id, [{ playerId: ann.id, units: 2000 }], 'Duel');
  const rows = (await ask(ann, 'purchaseHistory')).result.map((r) => [r.chips, r.fromTo, r.isCredit]);
  assert.deepEqual(rows, [[20, 'Duel', true], [11, 'Duel', false], [11, 'Duel', true], [11, 'Duel', false]]);

  await t.test('what a stopped process left in a tournament comes back with its row; bots keep no ledger', () => {
    const dir = tempDir(t);
    const file = path.join(dir, 'crash.sqlite');
    let store = new Store(file);
    const person = store.createPlayer({ username: 'pia', chips: 5000 });
    const bot = store.createPlayer({ username: 'bot_pia', chips: 5000, isBot: true });
    for (const id of [person.id, bot.id]) assert.equal(store.payIntoTournament('mtt1-a-1', id, 1100, 'Five-Minute Freezeout'), true);
    assert.equal(store.payIntoTournament('mtt1-a-1', person.id, 1100, 'Five-Minute Freezeout'), true); // a re-buy
    store.db.close(); // no settling: the process died
    store = new Store(file);
    t.after(() => store.close());
    assert.deepEqual([store.balance(person.id), store.balance(bot.id)], [5000, 5000]);
    assert.deepEqual(store.purchases(person.id, 10).map((r) => [r.chips, r.from_to, r.is_credit, r.kind]),
      [[2200, 'Five-Minute Freezeout', 1, 'refund'], [1100, 'Five-Minute Freezeout', 0, 'rebuy'], [1100, 'Five-Minute Freezeout', 0, 'buyin']]);
    assert.deepEqual(store.purchases(bot.id, 10), []);
  });
});

test('leaderboard: players ranked by net cash winnings, counts of every hand', async (t) => {
  const server = await startServer();
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await server.close(); });
  const [ann, bob, cat, abe] = [await open(server, players, 'ann'), await open(server, players, 'bob'), await open(server, players, 'cat'), await open(server, players, 'abe')];
  const bot = server.store.createPlayer({ username: 'bot_max', chips: 0, isBot: true });
  let n = 0;
  // A hand where `winner` takes the blinds, everyone else folding to the big blind's bet.
  const hand = (roomId, seats, winner, { cash = true } = {}) => {
    n += 1;
    const [sb, bb, ...rest] = seats;
    const pot = 100 + 200;
    const record = {
      gameId: `g${n}`, gameNumber: String(n), roomId, gameName: 'T', stake: '1/2', startedAt: new Date(Date.now() + n).toISOString(), board: [], shown: [],
      players: seats.map((id) => ({ id, name: '', cards: [], won: id === winner ? pot : 0, bestCards: [] })),
      winners: [{ id: winner, name: '', amount: pot, bestCards: [], handName: '' }],
      events: [{ id: sb, kind: 'sb', amount: 100 }, { id: bb, kind: 'bb', amount: 200 }, ...rest.map((id) => ({ id, kind: 'fold', amount: 0 })),
        { id: sb, kind: 'fold', amount: 0 }],
    };
    server.store.settleHand(roomId, record, [], { cash });
  };
  // Each hand moves one chip (the small blind) to the winner. ann: +1 +1 -1; bob: -1 -1 and a
  // tournament hand; cat: 0 +1 -1 +1 -1; abe: one tournament hand won, no balance chips.
  hand('room-1', [bob.id, ann.id, cat.id], ann.id);
  hand('room-1', [bob.id, ann.id], ann.id);
  hand('room-1', [ann.id, cat.id], cat.id);
  hand('room-2', [cat.id, bot.id], bot.id);
  hand('room-2', [bot.id, cat.id], cat.id);
  hand('room-2', [cat.id, bot.id], bot.id);
  hand('sng1-x-1-t1', [bob.id, abe.id], abe.id, { cash: false });

  const board = async (p) => {
    const r = await ask(p, 'Leaderboard');
    assert.equal(r.status, 'success');
    check(r.result, { topPlayer: { list: { player: 'string', position: 'int', amount: 'number' } }, rank: 'int', gamePlayed: 'int', won: 'int', lost: 'int' }, 'Leaderboard');
    return r.result;
  };
  const a = await board(ann);
  // Bots are not ranked. Equal winnings: more hands won first (cat before abe), then the name.
  assert.deepEqual(a.topPlayer.map((r) => [r.position, r.player, r.amount]), [[1, 'ann', 1], [2, 'cat', 0], [3, 'abe', 0], [4, 'bob', -2]]);
  assert.deepEqual([a.rank, a.gamePlayed, a.won, a.lost, a.netWinnings, a.biggestPot], [1, 3, 2, 1, 1, 3]);
  const b = await board(bob);
  assert.deepEqual([b.rank, b.gamePlayed, b.won, b.lost, b.netWinnings], [4, 3, 0, 3, -2]);
  const c = await board(cat);
  assert.deepEqual([c.rank, c.gamePlayed, c.won, c.lost, c.netWinnings, c.biggestPot], [2, 5, 2, 3, 0, 3]);
  const d = await board(abe);
  assert.deepEqual([d.rank, d.gamePlayed, d.won, d.lost, d.netWinnings, d.biggestPot], [3, 1, 1, 0, 0, 0]);
  const eve = await open(server, players, 'eve');
  const e = await board(eve);
  assert.deepEqual([e.rank, e.gamePlayed, e.won, e.lost], [0, 0, 0, 0]);
  assert.equal(e.topPlayer.length, 4);
});

test('news: the built-in set, or a file that may be edited while the server runs', async (t) => {
  const dir = tempDir(t);
  const file = path.join(dir, 'news.json');
  fs.writeFileSync(file, JSON.stringify([{ title: 'Opening night', shortDesc: 'Tables open at eight.', longDesc: 'All of them.', extra: 1 }, { title: 'Short one' }]));
  const logged = [];
  const builtIn = await startServer();
  const edited = await startServer({ newsFile: file, log: (line) => logged.push(line) });
  const players = [];
  t.after(async () => { players.forEach((p) => p.close()); await builtIn.close(); await edited.close(); });
  const news = async (server) => {
    const p = await open(server, players, `reader${players.length}`);
    // The app's request carries a single null argument.
    const r = await p.request('/', 'newsBlog', null);
    assert.equal(r.status, 'success');
    for (const [i, item] of r.result.entries()) check(item, { title: 'string', shortDesc: 'string', longDesc: 'string' }, `news ${i}`);
    return r.result;
  };
  const first = await news(builtIn);
  assert.ok(first.length >= 1 && first.every((i) => i.title && i.shortDesc && i.longDesc));

  assert.deepEqual(await news(edited), [{ title: 'Opening night', shortDesc: 'Tables open at eight.', longDesc: 'All of them.' }, { title: 'Short one', shortDesc: '', longDesc: '' }]);
  fs.writeFileSync(file, JSON.stringify([{ title: 'Changed', shortDesc: 's', longDesc: 'l' }]));
  assert.deepEqual(await news(edited), [{ title: 'Changed', shortDesc: 's', longDesc: 'l' }]);
  // A broken edit keeps the last good set.
  fs.writeFileSync(file, '[{"title": "half');
  assert.deepEqual(await news(edited), [{ title: 'Changed', shortDesc: 's', longDesc: 'l' }]);
  assert.equal(logged.filter((l) => l.startsWith('news file')).length, 1);
});

test('no password reaches the server\'s log: password changes and transfers, right and wrong', async (t) => {
  const dir = tempDir(t);
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'src', 'index.js'), '--port', '0', '--bots', '0', '--db', ':memory:', '--pictures', dir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  t.after(() => { if (child.exitCode === null) child.kill('SIGKILL'); });
  let out = '', err = '';
  child.stderr.on('data', (d) => { err += d; });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ready line; stderr: ${err}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) { clearTimeout(timer); resolve(out.split('\n')[0].replace('practice server listening on ', '')); }
    });
    child.on('exit', (code) => reject(new Error(`exited with ${code}: ${err}`)));
  });
  const secrets = ['Ann-first-1', 'Bob-first-2', 'Wrong-guess-3', 'Ann-second-4', 'Ann-typo-5', 'Transfer-guess-6'];
  const ann = new Player(url), bob = new Player(url);
  t.after(() => { ann.close(); bob.close(); });
  await ann.register('ann', secrets[0]); await ann.login('ann', secrets[0]);
  await bob.register('bob', secrets[1]); await bob.login('bob', secrets[1]);
  const change = (oldPassword, newPassword, verifyNewPassword) => ask(ann, 'playerChangePassword', { newPassword, verifyNewPassword, oldPassword });
  const transfer = (password) => ask(ann, 'TransferChips', { password, receiver: 'bob', chips: 5 });
  assert.equal((await change(secrets[2], secrets[3], secrets[3])).status, 'failed');
  assert.equal((await change(secrets[0], secrets[3], secrets[4])).status, 'failed');
  assert.equal((await change(secrets[0], secrets[3], secrets[3])).status, 'success');
  assert.equal((await transfer(secrets[5])).status, 'failed');
  assert.equal((await transfer(secrets[3])).status, 'success');
  assert.equal((await ann.login('ann', secrets[2], true)).status, 'failed');

  const code = await new Promise((resolve) => { child.on('exit', (c) => resolve(c)); child.kill('SIGTERM'); });
  assert.equal(code, 0);
  // The requests were logged, without their passwords.
  assert.match(err, new RegExp(`password changed: player ${ann.id}`));
  assert.match(err, new RegExp(`chips transferred: 5 from player ${ann.id} to player ${bob.id}`));
  for (const secret of secrets) {
    assert.equal(err.includes(secret), false, `${secret} is in the log`);
    assert.equal(out.includes(secret), false, `${secret} is on standard output`);
  }
});
