'use strict';
// The account requests of the root namespace: the profile picture, the password, the user
// name, chip transfers, and the news, leaderboard and purchase-history lists. Every one is for
// the connection's own logged-in player (the request plumbing refuses anything else).
// Passwords are checked with the same hashes, the same gate and the same failure lock as
// logins, and are never logged.
const { hashPassword, verifyPassword, usernameError, passwordError, AVATAR_COUNT, LOCKED } = require('./accounts');
const { intIn } = require('./input');
const { toChips, exactUnits } = require('./game/money');
const { readPicture, savePicture, removePicture } = require('./picture');
const { OK, FAIL, LIST } = require('./envelope');

const LEADERBOARD_ROWS = 10;
const PURCHASE_ROWS = 100; // the newest credits and debits
const PLAYER_ID = /^[a-f0-9]{24}$/;

const isoSeconds = (iso) => `${iso.slice(0, 19)}Z`;

// deps: { on, store, hashed(socket, work), failures (FailureLock), log, picturesDir,
//         pictureLimits: { maxBytes, maxSide }, pictureUrl(id), news: { read() },
//         chipTransfers, refreshPlayer(id) }
function bindAccountRequests(deps) {
  const { on, store, hashed, failures, log, picturesDir, pictureLimits, pictureUrl, news, chipTransfers, refreshPlayer } = deps;

  // The password of the player checked like a login: refused at once while the name is locked,
  // a wrong one counted toward the lock. Returns null when it is right, else the refusal.
  const checkPassword = async (socket, row, password, wrong) => {
    if (failures.locked(row.username)) return FAIL(LOCKED);
    // An overlong text is never the password (registration keeps them to 128) and is not hashed.
    const checked = typeof password === 'string' && password.length <= 128
      ? await hashed(socket, () => verifyPassword(password, row.password_hash))
      : { ok: true, value: false };
    if (!checked.ok) return FAIL(checked.message);
    if (!checked.value) {
      failures.fail(row.username);
      return FAIL(wrong);
    }
    failures.clear(row.username);
    return null;
  };

  return (socket) => {
    // A built-in picture (`profilePic`, with no `customProfileBase64Key`) clears the own one;
    // an own picture (a PNG in Base64; `profilePic` is then 0 or -1 and not read) keeps the
    // built-in choice for when the own picture is removed again.
    on(socket, 'playerProfilePic', async (p, { playerId }) => {
      const text = p.customProfileBase64Key;
      if (text !== undefined && text !== null && typeof text !== 'string') return FAIL('The picture is not valid Base64.');
      if (text) {
        const pic = readPicture(text, pictureLimits);
        if (pic.error) return FAIL(pic.error);
        await savePicture(picturesDir, playerId, pic.bytes);
        refreshPlayer(playerId);
        log(`picture stored: player ${playerId}, ${pic.width}x${pic.height}, ${pic.bytes.length} bytes`);
        return OK(pictureUrl(playerId), 'Your picture has been updated.');
      }
      const avatar = intIn(p.profilePic, 0, AVATAR_COUNT - 1);
      if (avatar === null) return FAIL('There is no such picture.');
      store.setAvatar(playerId, avatar);
      await removePicture(picturesDir, playerId);
      refreshPlayer(playerId);
      return OK('', 'Your picture has been updated.');
    });

    on(socket, 'playerChangePassword', async (p, { playerId }) => {
      if (typeof p.oldPassword !== 'string' || !p.oldPassword) return FAIL('Password is empty.');
      const bad = passwordError(p.newPassword);
      if (bad) return FAIL(bad === 'Password is empty.' ? 'New password is empty.' : bad);
      if (p.verifyNewPassword !== p.newPassword) return FAIL('Password not matched.');
      const row = store.findById(playerId);
      const refused = await checkPassword(socket, row, p.oldPassword, 'Your current password is incorrect.');
      if (refused) return refused;
      const hash = await hashed(socket, () => hashPassword(p.newPassword));
      if (!hash.ok) return FAIL(hash.message);
      store.setPasswordHash(playerId, hash.value);
      log(`password changed: player ${playerId}`);
      return OK('', 'Your password has been changed.');
    });

    // Names follow registration's rules (trimmed, lower case, so a name is taken whatever its
    // case); the old name is free at once and the new one is what login takes.
    on(socket, 'ChangeUsername', (p, { playerId }) => {
      const username = typeof p.newUsername === 'string' ? p.newUsername.trim().toLowerCase() : p.newUsername;
      const bad = usernameError(username);
      if (bad) return FAIL(bad);
      const row = store.findById(playerId);
      if (username === row.username) return OK('', 'This is already your username.');
      if (store.findByUsername(username)) return FAIL('This username is taken.');
      store.rename(playerId, username);
      failures.rename(row.username, username);
      refreshPlayer(playerId);
      log(`username changed: player ${playerId}`);
      return OK('', `Your username is now ${username}.`);
    });

    // The receiver is named by user name (what the app's field holds, any case) or by player
    // id; bots receive nothing.
    on(socket, 'TransferChips', async (p, { playerId }) => {
      if (!chipTransfers) return FAIL('Chip transfers are turned off on this server.');
      const receiver = typeof p.receiver === 'string' ? p.receiver.trim().toLowerCase() : '';
      if (!receiver) return FAIL('Username is empty.');
      const units = exactUnits(p.chips);
      if (units === null) return FAIL('The amount must be more than 0 chips, with at most two decimals.');
      if (typeof p.password !== 'string' || !p.password) return FAIL('Password is empty.');
      const me = store.findById(playerId);
      const to = PLAYER_ID.test(receiver) ? store.findById(receiver) : store.findByUsername(receiver);
      if (!to || to.is_bot) return FAIL('There is no player with this username.');
      if (to.id === me.id) return FAIL('You can not transfer chips to yourself.');
      if (units > me.chips) return FAIL('You do not have enough chips.');
      const refused = await checkPassword(socket, me, p.password, 'Incorrect password.');
      if (refused) return refused;
      // The balance is checked again inside the transaction: it may have changed meanwhile.
      if (!store.transfer(me.id, to.id, units)) return FAIL('You do not have enough chips.');
      log(`chips transferred: ${toChips(units)} from player ${me.id} to player ${to.id}`);
      return OK('', `${toChips(units)} chips have been sent to ${to.username}.`);
    });

    // The only request that carries no object (its argument is null).
    on(socket, 'newsBlog', () => LIST(news.read()), { noPayload: true });

    // Ranked by net winnings at cash tables, then hands won, then name. `rank` is 0 for a
    // player without a recorded hand. Counts cover every table, tournaments included.
    on(socket, 'Leaderboard', (p, { playerId }) => {
      const me = store.resultOf(playerId) || { rank: 0, played: 0, won: 0, net: 0, biggest: 0 };
      return OK({
        topPlayer: store.results(LEADERBOARD_ROWS).map((r, i) => ({ player: r.username, position: i + 1, amount: toChips(r.net) })),
        rank: me.rank,
        gamePlayed: me.played,
        won: me.won,
        lost: me.played - me.won,
        // Beyond the record the app reads: the same figures in chips.
        netWinnings: toChips(me.net),
        biggestPot: toChips(me.biggest),
      });
    });

    on(socket, 'purchaseHistory', (p, { playerId }) => LIST(store.purchases(playerId, PURCHASE_ROWS).map((r) => ({
      date: isoSeconds(r.at), chips: toChips(r.chips), fromTo: r.from_to, isCredit: !!r.is_credit,
    }))));
  };
}

module.exports = { bindAccountRequests };
