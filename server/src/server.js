'use strict';
// The practice server: HTTP and socket.io on one port. The root namespace carries accounts
// and the lobby; each table has its own namespace for play. A connection acts only for the
// player who logged in on it: every request naming another player id is refused.
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const crypto = require('node:crypto');
const { Server } = require('socket.io');
const { Store } = require('./db');
const { World } = require('./game/world');
const { RealClock } = require('./game/clock');
const { toUnits, toChips } = require('./game/money');
const { loadTables } = require('./config');
const { Tournaments } = require('./tournament/tournaments');
const { NAMESPACE, FORMAT } = require('./tournament/tournament');
const { loadTournaments } = require('./tournament/structures');
const { hashPassword, verifyPassword, registrationError, EMAIL, AVATAR_COUNT, HashGate, FailureLock, LOCKED } = require('./accounts');
const { own, intIn } = require('./input');
const { handleHttp } = require('./http');
const { DEFAULT_LIMITS, hasPicture } = require('./picture');
const { newsSource } = require('./news');
const { bindAccountRequests } = require('./account_requests');
const { OK, FAIL, LIST } = require('./envelope');

const RESUME_WINDOW_MS = 15 * 60 * 1000; // how long a dropped connection may be resumed by "ReconnectPlayer"
const HISTORY_PAGE = 10;
const MAX_HISTORY_PAGE = 1e6;
const SESSION_TOKEN_BYTES = 24;

// A resume names the login it continues by the token that login's answer carried; compared in
// constant time.
const tokenMatches = (given, token) => {
  if (typeof given !== 'string' || typeof token !== 'string' || !token) return false;
  const a = Buffer.from(given), b = Buffer.from(token);
  return a.length === b.length && crypto.timingSafeEqual(a, b);
};

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const ROUND_NAME = { Preflop: 'Preflop', Flop: 'Flop', Turn: 'Turn', River: 'River', Showdown: 'ShowDown' };
const KIND_CODE = { sb: 0, bb: 1, check: 2, raise: 3, call: 4, fold: 6, timeout: 7, allin: 8 };

function distanceKm(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat), dLon = rad(b.lon - a.lon);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLon / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.min(1, Math.sqrt(h)));
}

function formatDate(iso) {
  const d = new Date(iso);
  const p = (n) => String(n).padStart(2, '0');
  return `${p(d.getUTCDate())}/${p(d.getUTCMonth() + 1)}/${d.getUTCFullYear()} ${p(d.getUTCHours())}:${p(d.getUTCMinutes())} UTC`;
}

// opts: { host, port, db, seed, bots, turnSeconds, startChips, tablesFile, picturesDir,
//         privatePassword, allowedArea: { lat, lon, km }, timezone, timing, log,
//         tournaments (a built set) or tournamentsFile, tournamentTiming, tournamentObserver,
//         requestsPerSecond, resumeWindowMs, pingIntervalMs, pingTimeoutMs, hashConcurrency,
//         hashesPerAddress, pictureMaxBytes, pictureMaxSide, newsFile, chipTransfers }
async function createServer(opts = {}) {
  const log = opts.log || ((line) => process.stderr.write(`${line}\n`));
  const store = new Store(opts.db || ':memory:');
  const startChips = toUnits(opts.startChips ?? 10000);
  const picturesDir = opts.picturesDir || path.join(__dirname, '..', 'data', 'pictures');
  const area = opts.allowedArea || { lat: 52.52, lon: 13.405, km: 100 };
  // Without a configured password the private table stays locked: no password is built in.
  const privateHash = await hashPassword(opts.privatePassword || crypto.randomBytes(24).toString('base64'));
  const tables = loadTables(opts.tablesFile);
  const requestsPerSecond = opts.requestsPerSecond ?? 40; // per connection
  const resumeWindowMs = opts.resumeWindowMs ?? RESUME_WINDOW_MS;
  const timing = { ...(opts.timing || {}) };
  if (opts.turnSeconds) timing.turnSeconds = opts.turnSeconds;

  const pictureLimits = { maxBytes: opts.pictureMaxBytes ?? DEFAULT_LIMITS.maxBytes, maxSide: opts.pictureMaxSide ?? DEFAULT_LIMITS.maxSide };
  const news = newsSource(opts.newsFile, log);
  const chipTransfers = opts.chipTransfers ?? true;

  const pictureUrl = (id) => (hasPicture(picturesDir, id) ? `/profile-pictures/${id}.png` : '');

  const httpServer = http.createServer((req, res) => handleHttp(req, res, { picturesDir, timezone: opts.timezone }));
  // Heartbeat: socket.io's defaults unless the caller shortens them (tests that freeze the process).
  const heartbeat = {};
  if (opts.pingIntervalMs) heartbeat.pingInterval = opts.pingIntervalMs;
  if (opts.pingTimeoutMs) heartbeat.pingTimeout = opts.pingTimeoutMs;
  // A picture upload is one message: its Base64 text at the picture limit, with room for the
  // rest of the request (socket.io's own limit, 1 MB, stays the floor).
  const maxHttpBufferSize = Math.max(1e6, Math.ceil(pictureLimits.maxBytes / 3) * 4 + 64 * 1024);
  const io = new Server(httpServer, { serveClient: false, cors: { origin: false }, maxHttpBufferSize, ...heartbeat });
  // Every password hash of every request waits its turn here (logins, registrations, password
  // changes, chip transfers, the private table's password).
  const hashes = new HashGate({ concurrency: opts.hashConcurrency ?? 2, perAddress: opts.hashesPerAddress ?? 4 });
  const addressOf = (socket) => {
    const a = socket.handshake.address || '';
    return a.startsWith('::ffff:') ? a.slice(7) : a;
  };
  const hashed = (socket, work) => hashes.run(socket.conn.id, addressOf(socket), work);

  // ---- sessions --------------------------------------------------------------------------
  // A login gets a random session token, sent in the login answer; "ReconnectPlayer" resumes
  // that login on another connection only with it. Tokens live in memory: a restart ends
  // every session.
  const sessions = new Map(); // engine connection id -> { playerId, deviceId, token, unlocked, located, ip, root }
  const activeConn = new Map(); // playerId -> connection id
  const lastSeen = new Map(); // playerId -> { deviceId, token, endedAt }
  const failures = new FailureLock(); // failed password checks by user name: logins, password changes, transfers
  const subscribers = new Map(); // roomId -> Map(socket.id -> socket)

  const sessionOf = (socket) => sessions.get(socket.conn.id);
  const playerOf = (socket) => (sessionOf(socket) || {}).playerId || '';

  // ---- table outputs ---------------------------------------------------------------------
  const outFor = (cfg) => ({
    room(event, payload) {
      const subs = subscribers.get(cfg.roomId);
      if (!subs) return;
      for (const s of subs.values()) s.emit(event, typeof payload === 'function' ? payload(playerOf(s)) : payload);
    },
    player(playerId, event, payload) {
      const subs = subscribers.get(cfg.roomId);
      if (!subs) return;
      for (const s of subs.values()) if (playerOf(s) === playerId) s.emit(event, payload);
    },
  });

  const clock = new RealClock();
  const world = new World({
    store, clock, tables, botsPerTable: opts.bots ?? 3, seed: opts.seed, timing, outFor, log, pictureUrl,
  });

  // ---- tournaments -------------------------------------------------------------------------
  // Invitations go to the player's root socket; a player moved to another table takes every
  // open subscription of the old one along.
  const notify = (playerId, event, payload) => {
    const s = sessions.get(activeConn.get(playerId));
    if (s && s.root && s.root.connected) s.root.emit(event, payload);
  };
  const resubscribe = (playerId, fromRoomId, toRoomId) => {
    const subs = subscribers.get(fromRoomId);
    if (!subs) return;
    for (const [id, sock] of [...subs]) {
      if (playerOf(sock) !== playerId) continue;
      subs.delete(id);
      if (!subs.size) subscribers.delete(fromRoomId);
      if (!subscribers.has(toRoomId)) subscribers.set(toRoomId, new Map());
      subscribers.get(toRoomId).set(id, sock);
    }
  };
  const tournaments = new Tournaments({
    store, clock, seed: opts.seed, directory: world, outFor, notify, resubscribe,
    set: opts.tournaments || loadTournaments(opts.tournamentsFile), tableTiming: timing, timing: opts.tournamentTiming,
    timezone: opts.timezone || Intl.DateTimeFormat().resolvedOptions().timeZone, observer: opts.tournamentObserver, log,
  });

  const subscribe = (table, socket) => {
    if (!subscribers.has(table.roomId)) subscribers.set(table.roomId, new Map());
    subscribers.get(table.roomId).set(socket.id, socket);
    for (const [event, payload] of table.subscriptionPushes(playerOf(socket))) socket.emit(event, payload);
  };
  // Rooms without subscribers are dropped: tournament tables come and go.
  const unsubscribe = (table, socket) => {
    const subs = subscribers.get(table.roomId);
    if (subs && subs.delete(socket.id) && !subs.size) subscribers.delete(table.roomId);
  };

  const endSession = (connId, { notify = null } = {}) => {
    const s = sessions.get(connId);
    if (!s) return;
    sessions.delete(connId);
    if (s.playerId && activeConn.get(s.playerId) === connId) activeConn.delete(s.playerId);
    if (s.playerId) lastSeen.set(s.playerId, { deviceId: s.deviceId, token: s.token, endedAt: Date.now() });
    for (const [roomId, subs] of subscribers) {
      for (const [id, sock] of subs) if (sock.conn.id === connId) subs.delete(id);
      if (!subs.size) subscribers.delete(roomId);
    }
    if (notify && s.root && s.root.connected) s.root.emit('forceLogOut', { playerId: s.playerId, message: notify });
  };

  // Binds the connection to the player with the session token of the login it carries on.
  const bindPlayer = (socket, row, deviceId, token) => {
    const connId = socket.conn.id;
    let s = sessions.get(connId);
    if (s && s.playerId && s.playerId !== row.id) { endSession(connId); s = null; }
    if (!s) { s = { playerId: '', deviceId: '', token: '', unlocked: new Set(), located: new Set(), ip: '', root: socket }; sessions.set(connId, s); }
    s.playerId = row.id;
    s.deviceId = deviceId || s.deviceId;
    s.token = token;
    s.root = socket;
    activeConn.set(row.id, connId);
    lastSeen.delete(row.id);
    world.forget(row.id);
  };

  // ---- records ---------------------------------------------------------------------------
  const roomRecord = (t) => ({
    tournamentId: '', roomId: t.roomId, roomName: t.cfg.roomName, status: t.hand ? 'Running' : 'Waiting', stake: t.cfg.stake,
    currencyType: 'coin', type: t.cfg.type, playerCount: t.playerCount, maxPlayers: t.cfg.maxPlayers, pot: toChips(t.potTotalUnits()),
    minBuyIn: toChips(t.cfg.minBuyIn), maxBuyIn: toChips(t.cfg.maxBuyIn), gameLimit: t.cfg.limit, isLimitGame: t.cfg.limit === 'limit',
    smallBlind: toChips(t.cfg.smallBlind), bigBlind: toChips(t.cfg.bigBlind), isTournament: false,
    isPasswordProtected: t.cfg.isPrivate, isGPSRestriction: t.cfg.gps, isIPAddressRestriction: false,
    namespaceString: t.cfg.namespace, pokerGameType: t.cfg.variant, pokerGameFormat: 'cash', tableNumber: t.cfg.tableNumber, name: t.cfg.roomName,
  });

  const loginRecord = (row, sessionToken) => ({
    storeUrl: '', username: row.username, email: row.email, firstname: row.name, lastname: '', mobile: '', gender: '',
    chips: toChips(row.chips), status: 'active', activationCode: '', createdAt: row.created_at, updatedAt: row.updated_at, id: row.id,
    playerId: row.id, socketId: '', token: '', profilePic: row.avatar,
    winningCount: 0, winningToken: 0, winningTotal: 0, loseTotal: 0, winningTournament: 0, totalTournament: 0, winningSpecial: 0, totalSpecial: 0,
    isCash: false, isMultipleTableAllowed: true, isInAppPurchaseAllowed: false, isChipsTransferAllowed: chipTransfers, tp_userUuid: '',
    profilePicUrl: pictureUrl(row.id), sessionToken,
  });

  const seatedRooms = (playerId) => [...world.tables.values()].filter((t) => { const s = t.seatFor(playerId); return s && !s.leaving; });
  // Cash tables and tournament tables where the player sits, as the lobby lists them.
  const runningRooms = (playerId) => [
    ...seatedRooms(playerId).map(roomRecord),
    ...tournaments.seatedTables(playerId).map(({ tournament, table }) => tournament.roomRecord(table)),
  ];

  // The tables where a player sits (cash and tournament) push their player list again, read
  // afresh: after a new name or picture everyone at the table sees it at once.
  const refreshPlayer = (playerId) => {
    world.forget(playerId);
    const tables = [...seatedRooms(playerId), ...tournaments.seatedTables(playerId).map(({ table }) => table)];
    for (const t of tables) t.broadcastPlayerList();
  };

  // ---- request plumbing ------------------------------------------------------------------
  // Registers a handler. With { auth: true } the connection must be logged in and any
  // playerId in the payload must be that player's. With { numericCode: true } the answer's
  // statusCode is a number (answers whose record declares it so). With { noPayload: true }
  // the request may carry null or nothing instead of an object.
  const on = (socket, event, handler, { auth = true, numericCode = false, noPayload = false } = {}) => {
    socket.on(event, async (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : () => {};
      const payload = noPayload && (args[0] === null || args[0] === undefined) ? {} : args[0];
      const reply = (r) => {
        if (numericCode && r && typeof r.statusCode === 'string') r = { ...r, statusCode: Number(r.statusCode) };
        try { ack(r); } catch (_) { /* the client went away */ }
      };
      const conn = socket.conn;
      const now = Date.now();
      if (!conn.qmRate || now - conn.qmRate.start >= 1000) conn.qmRate = { start: now, n: 0 };
      if (++conn.qmRate.n > requestsPerSecond) return reply(FAIL('Too many requests.'));
      if (!isObject(payload)) return reply(FAIL('Invalid request.'));
      let ctx = {};
      if (auth) {
        const s = sessionOf(socket);
        if (!s || !s.playerId) return reply(FAIL('Please log in first.', 'unauthorized'));
        if (payload.playerId !== undefined && payload.playerId !== s.playerId) return reply(FAIL('This request names another player.', 'unauthorized'));
        ctx = { session: s, playerId: s.playerId };
      }
      try {
        reply(await handler(payload, ctx));
      } catch (err) {
        log(`Error in ${event}: ${err && err.message}`);
        reply(FAIL('Something went wrong.'));
      }
    });
  };

  const tableById = (roomId) => (typeof roomId === 'string' ? world.tables.get(roomId) : undefined);
  const anyTable = (roomId) => {
    const hit = tournaments.table('sng', roomId) || tournaments.table('mtt', roomId);
    return tableById(roomId) || (hit && hit.table);
  };
  const accessError = (table, session, payload) => {
    if (table.cfg.isPrivate && !session.unlocked.has(table.roomId)) return 'This table needs its password.';
    if (table.cfg.gps && !session.located.has(table.roomId) && !inArea(payload.latitude, payload.longitude)) return 'This table is open only to players in its area.';
    return null;
  };
  const inArea = (lat, lon) => typeof lat === 'number' && typeof lon === 'number' && Number.isFinite(lat) && Number.isFinite(lon) &&
    Math.abs(lat) <= 90 && Math.abs(lon) <= 180 && !(lat === 0 && lon === 0) && distanceKm({ lat, lon }, area) <= area.km;

  // Requests this server does not offer (in-app purchases ...) get a refusal at once instead of
  // leaving the app waiting.
  const answerUnknown = (socket) => socket.onAny((event, ...args) => {
    const ack = args[args.length - 1];
    if (typeof ack !== 'function' || socket.listeners(event).length) return;
    ack(FAIL('This is not available on the practice server.'));
  });

  // Profile picture, password, user name, chip transfers, news, leaderboard, purchase history.
  const accountRequests = bindAccountRequests({
    on, store, hashed, failures, log, picturesDir, pictureLimits, pictureUrl, news, chipTransfers, refreshPlayer,
  });

  // ---- root namespace --------------------------------------------------------------------
  io.of('/').on('connection', (socket) => {
    const deviceId = String(socket.handshake.query.device_id || '').slice(0, 200);
    socket.on('disconnect', () => { hashes.drop(socket.conn.id); endSession(socket.conn.id); });
    answerUnknown(socket);

    on(socket, 'RegisterPlayer', async (p) => {
      const username = typeof p.username === 'string' ? p.username.trim().toLowerCase() : p.username;
      const email = typeof p.email === 'string' ? p.email.trim() : p.email;
      const err = registrationError({ name: p.name, username, password: p.password, email });
      if (err) return FAIL(err);
      if (store.findByUsername(username)) return FAIL('This username is taken.');
      const hash = await hashed(socket, () => hashPassword(p.password));
      if (!hash.ok) return FAIL(hash.message);
      const passwordHash = hash.value;
      if (store.findByUsername(username)) return FAIL('This username is taken.');
      const row = store.createPlayer({ username, name: p.name.trim(), email, passwordHash, chips: startChips, avatar: crypto.randomInt(AVATAR_COUNT) });
      log(`player registered: ${row.id}`);
      return OK('', 'Registration successful. Please log in.');
    }, { auth: false });

    on(socket, 'LoginPlayer', async (p) => {
      const username = typeof p.username === 'string' ? p.username.trim().toLowerCase() : '';
      if (!username || typeof p.password !== 'string' || !p.password || p.password.length > 128) return FAIL('Invalid username or password.');
      if (failures.locked(username)) return FAIL(LOCKED);
      const row = store.findByUsername(username);
      const checked = await hashed(socket, () => verifyPassword(p.password, row && !row.is_bot ? row.password_hash : null));
      if (!checked.ok) return FAIL(checked.message);
      const good = checked.value;
      if (!good || !row || row.is_bot) {
        failures.fail(username);
        return FAIL('Invalid username or password.');
      }
      failures.clear(username);
      const other = activeConn.get(row.id);
      if (other && other !== socket.conn.id && sessions.has(other)) {
        if (p.forceLogin !== true) return FAIL('alreadyLogin');
        endSession(other, { notify: 'You have been logged in from another device.' });
      }
      const dev = typeof p.deviceId === 'string' && p.deviceId ? p.deviceId.slice(0, 200) : deviceId;
      const token = crypto.randomBytes(SESSION_TOKEN_BYTES).toString('base64url');
      bindPlayer(socket, row, dev, token);
      store.setDevice(row.id, dev);
      return OK(loginRecord(store.findById(row.id), token), '');
    }, { auth: false });

    on(socket, 'playerForgotPassword', async (p) => {
      const email = typeof p.email === 'string' ? p.email.trim() : '';
      if (!EMAIL.test(email)) return FAIL('Email is invalid.');
      const row = store.findByEmail(email);
      if (row) log(`password reset: a mail would be sent to player ${row.id}`);
      // The same answer whether or not an account uses the address.
      return OK('', 'If an account uses this e-mail, we have sent it instructions to reset the password.');
    }, { auth: false });

    // Resumes a login on a new connection: only with the session token of that login, from the
    // device that logged in, and for a dropped connection only for a while after the drop. A
    // connection that still holds the login is told and loses it. Anything else must log in again.
    on(socket, 'ReconnectPlayer', async (p) => {
      const s = sessionOf(socket);
      let playerId = s && s.playerId;
      if (!playerId) {
        const wanted = typeof p.playerId === 'string' ? p.playerId : '';
        const row = wanted ? store.findById(wanted) : null;
        const activeOther = activeConn.get(wanted);
        const live = activeOther && activeOther !== socket.conn.id ? sessions.get(activeOther) : null;
        const seen = lastSeen.get(wanted);
        const token = live ? live.token : seen && Date.now() - seen.endedAt <= resumeWindowMs ? seen.token : '';
        const sameDevice = row && !row.is_bot && deviceId && row.device_id === deviceId;
        if (!sameDevice || !tokenMatches(p.sessionToken, token)) {
          socket.emit('forceLogOut', { playerId: wanted, message: 'Please log in again.' });
          return FAIL('forceLogout');
        }
        if (live) endSession(activeOther, { notify: 'Your session was continued on another connection.' });
        bindPlayer(socket, row, deviceId, token);
        playerId = row.id;
      }
      return runningRooms(playerId).length ? OK('', '') : FAIL('No Running Game Found!');
    }, { auth: false });

    on(socket, 'Playerprofile', (p, { playerId }) => {
      const row = store.findById(playerId);
      return OK({ playerId: row.id, email: row.email, username: row.username, avatar: row.avatar, chips: toChips(row.chips), profilePicUrl: pictureUrl(row.id) });
    });

    accountRequests(socket);

    on(socket, 'SendIPAddress', (p, { session }) => {
      const ip = typeof p.ipAddress === 'string' ? p.ipAddress.trim() : '';
      if (ip !== 'NA' && !net.isIP(ip)) return FAIL('Invalid address.');
      session.ip = ip;
      return OK('', '');
    });

    on(socket, 'GetStacks', () => {
      const seen = new Map();
      for (const t of world.tables.values()) seen.set(t.cfg.stake, t.cfg);
      const result = [...seen.values()].sort((a, b) => a.bigBlind - b.bigBlind)
        .map((c, i) => ({ _id: `stake-${i + 1}`, minStack: toChips(c.smallBlind), maxStack: toChips(c.bigBlind), flag: 'cash', __v: 0 }));
      return { status: 'success', result, message: '', statusCode: 200 };
    });

    on(socket, 'SearchLobby', (p) => {
      const norm = (v) => (typeof v === 'string' ? v.trim().toLowerCase() : 'all');
      const variant = norm(p.pokerGameType), limit = norm(p.game), stacks = norm(p.stacks), seats = norm(p.maxPlayer);
      const seatCount = seats === 'all' ? null : parseInt(seats, 10);
      const stake = stacks === 'all' ? null : stacks.split('/').map((x) => toUnits(x));
      const result = [...world.tables.values()].filter((t) =>
        (variant === 'all' || t.cfg.variant === variant) &&
        (limit === 'all' || t.cfg.limit === limit) &&
        (seatCount === null || t.cfg.maxPlayers === seatCount) &&
        (!stake || (stake[0] === t.cfg.smallBlind && stake[1] === t.cfg.bigBlind))).map(roomRecord);
      return { status: 'success', result, message: '', statusCode: '200' };
    });

    on(socket, 'CheckRunningGame', (p, { playerId }) => {
      const rooms = runningRooms(playerId);
      return rooms.length ? { status: 'success', result: rooms, message: '', statusCode: '200' } : FAIL('No Running Game Found!');
    });

    on(socket, 'GetRunningGameList', (p, { playerId }) => ({ status: 'success', result: runningRooms(playerId), message: '', statusCode: '200' }));

    // ---- tournaments: lists, details, registration, the start invitation ------------------
    // Sit-n-Go requests name the tournament by `roomId`, scheduled ones by `tournamentId`.
    on(socket, 'SearchSngLobby', (p) => ({ ...LIST(tournaments.sngLobby(p)), statusCode: 200 }), { numericCode: true });
    on(socket, 'SearchTournamentLobby', (p) => ({ ...LIST(tournaments.scheduledLobby(p)), statusCode: 200 }), { numericCode: true });
    for (const [kind, prefix, idKey] of [['mtt', 'Tournament', 'tournamentId'], ['sng', 'SngTournament', 'roomId']]) {
      const find = (handler) => (p, ctx) => {
        const t = tournaments.get(p[idKey], kind);
        return t ? handler(t, p, ctx) : FAIL('Tournament not found.');
      };
      const info = (t, playerId, timeZone) => t.info(playerId, tournaments.dateTime(t, timeZone));
      on(socket, `${prefix}Info`, find((t, p, { playerId }) => OK(info(t, playerId, p.timezone), '')));
      on(socket, `${prefix}Players`, find((t) => LIST(t.playersList())));
      on(socket, `${prefix}Payout`, find((t) => LIST(t.payoutsList())));
      on(socket, `${prefix}Blinds`, find((t) => LIST(t.blindsList())));
      // A Sit-n-Go has one table, known before its draw; a scheduled tournament lists its tables.
      on(socket, `${prefix}Tables`, find((t) => {
        if (kind === 'mtt') return LIST(t.tablesList());
        const table = [...t.tables.values()][0];
        return OK(table ? t.roomRecord(table) : t.plannedRoomRecord(), '');
      }));
      const register = kind === 'mtt' ? 'RegisterTournament' : 'RegisterSngTournament';
      const unregister = kind === 'mtt' ? 'UnRegisterTournament' : 'UnRegisterSngTournament';
      on(socket, register, find((t, p, { playerId }) => {
        const r = t.register(playerId);
        return r.ok ? OK(info(t, playerId), r.message) : FAIL(r.message);
      }));
      on(socket, unregister, find((t, p, { playerId }) => {
        const r = t.unregister(playerId);
        return r.ok ? OK(info(t, playerId), r.message) : FAIL(r.message);
      }));
    }

    on(socket, 'JoinTournament', (p, { playerId }) => {
      const t = tournaments.get(p.tournamentId);
      if (!t) return FAIL('Tournament not found.');
      const r = t.join(playerId);
      return r.ok ? OK(t.roomRecord(r.table), '') : FAIL(r.message);
    });

    on(socket, 'RejectTournament', (p, { playerId }) => {
      const t = tournaments.get(p.tournamentId);
      if (!t) return FAIL('Tournament not found.');
      const r = t.reject(playerId);
      return r.ok ? OK('', r.message) : FAIL(r.message);
    });

    on(socket, 'PrivateRoomLogin', async (p, { session }) => {
      const table = tableById(p.roomId);
      if (!table) return FAIL('Table not found.');
      if (!table.cfg.isPrivate) return OK('', '');
      session.pwTries = (session.pwTries || []).filter((t) => Date.now() - t < 60_000);
      if (session.pwTries.length >= 5) return FAIL('Too many attempts. Try again in a minute.');
      const checked = typeof p.password === 'string' ? await hashed(socket, () => verifyPassword(p.password, privateHash)) : { ok: true, value: false };
      if (!checked.ok) return FAIL(checked.message);
      if (!checked.value) {
        session.pwTries.push(Date.now());
        return FAIL('Incorrect password.');
      }
      session.unlocked.add(table.roomId);
      return OK('', '');
    });

    on(socket, 'LocationTableValidation', (p, { session }) => {
      const table = tableById(p.roomId);
      if (!table) return FAIL('Table not found.');
      if (table.cfg.gps && !inArea(p.latitude, p.longitude)) return FAIL('This table is open only to players in its area.');
      session.located.add(table.roomId);
      return OK('', '');
    });

    on(socket, 'GetBuyinsAndPlayerchips', (p, { session, playerId }) => {
      const table = tableById(p.roomId);
      if (!table) return FAIL(anyTable(p.roomId) ? 'Seats at tournament tables are given by the tournament.' : 'Table not found.');
      const denied = accessError(table, session, p);
      if (denied) return FAIL(denied);
      const balance = store.balance(playerId);
      if (balance < table.cfg.minBuyIn) return FAIL('You do not have enough chips to play in this table.');
      const lim = table.buyInLimits(balance);
      return OK({ playerChips: toChips(balance), minBuyIn: toChips(lim.minBuyIn), maxBuyIn: toChips(lim.maxBuyIn) });
    });

    on(socket, 'ShowFoldedPlayerCards', (p, { playerId }) => {
      const table = anyTable(p.roomId);
      const cards = table && typeof p.gameId === 'string' ? table.ownCards(playerId, p.gameId) : null;
      if (!cards) return FAIL('No cards to show.');
      return OK({ roomId: table.roomId, playerId, cards, cardActiveTime: 2, flipAnimation: false });
    });

    on(socket, 'GameHistory', (p, { playerId }) => {
      const h = typeof p.gameId === 'string' ? store.hand(p.gameId) || world.unstoredHand(p.gameId) : null;
      if (!h) return FAIL('Hand not found.');
      const visible = (pl) => pl.id === playerId || h.shown.includes(pl.id);
      const by = (k) => h.board.slice(k[0], k[1]);
      // The cards laid down at the showdown, one event per player who showed, in showing order.
      const showdown = h.shown.map((id) => h.players.find((pl) => pl.id === id)).filter(Boolean).map((pl) => ({
        id: pl.id, playerName: pl.name, gameRound: 'ShowDown', playerAction: 'null', betAmount: 0, cards: pl.cards,
      }));
      // Beside the hand's own fields, what a replay of it on a table needs: each player's seat,
      // stack at the start and ante, the dealer and the table's size. Hands stored before these
      // were kept have none of them.
      const seating = (pl) => (pl.seat === undefined ? {} : { seatIndex: pl.seat, chips: toChips(pl.startStack || 0), ante: toChips(pl.ante || 0) });
      return OK({
        gameHistory: {
          dataTime: formatDate(h.startedAt), gameName: h.gameName, stack: h.stake, gameId: h.gameId,
          players: h.players.map((pl) => ({ id: pl.id, playerName: pl.name, cards: visible(pl) ? pl.cards : [], ...seating(pl) })),
          winners: h.winners.map((w) => ({ id: w.id, playerName: w.name, winningAmount: toChips(w.amount), winningHands: h.shown.includes(w.id) ? w.bestCards : [] })),
          handsEvents: h.events.filter((e) => e.kind !== 'return' && e.kind !== 'ante').map((e) => ({
            id: e.id, playerName: e.name, gameRound: ROUND_NAME[e.round] || e.round, playerAction: String(KIND_CODE[e.kind] ?? 'null'),
            betAmount: toChips(e.amount), cards: [],
          })).concat(showdown),
          tableCards: { Flop: by([0, 3]), Turn: by([3, 4]), River: by([4, 5]) },
          ...(h.maxPlayers === undefined ? {} : { maxPlayers: h.maxPlayers, dealerId: h.dealerId }),
        },
      });
    });

    on(socket, 'playerGameHistory', (p, { playerId }) => {
      const page = intIn(p.pageNo, 1, MAX_HISTORY_PAGE, 1);
      const total = store.handsCount(playerId);
      const list = store.handsOf(playerId, HISTORY_PAGE, (page - 1) * HISTORY_PAGE).map((h) => {
        const me = h.players.find((pl) => pl.id === playerId) || { cards: [] };
        const top = h.winners.slice().sort((a, b) => b.amount - a.amount)[0] || { amount: 0, bestCards: [] };
        return {
          gameId: h.gameId, dateTime: formatDate(h.startedAt), gameName: h.gameName, handCards: me.cards,
          winner: { winningAmount: toChips(top.amount), winningHands: h.shown.includes(top.id) ? top.bestCards : [] },
        };
      });
      return OK({ gamesHistoryList: list, recordsTotal: total, currentPage: page, totalPages: Math.ceil(total / HISTORY_PAGE), resultPerPage: HISTORY_PAGE });
    });
  });

  // ---- table namespaces ------------------------------------------------------------------
  // The play requests of a table. `resolve(payload)` names the table a request is for, or why
  // there is none: a cash table has a namespace of its own, the tables of all tournaments of a
  // kind share one and are told apart by `roomId` (a player moved to another table stays on it).
  // `missing(payload, ctx, why)` answers a subscription to a table that `resolve` does not find.
  const bindTable = (socket, resolve, missing = (p, ctx, why) => FAIL(why.error)) => {
    const tableOn = (event, handler) => on(socket, event, (p, ctx) => {
      const r = resolve(p);
      return r.table ? handler(r.table, p, ctx, r.tournament) : FAIL(r.error);
    });
    socket.on('disconnect', () => {
      for (const [roomId, subs] of subscribers) if (subs.delete(socket.id) && !subs.size) subscribers.delete(roomId);
    });

    for (const event of ['SubscribeRoom', 'ReconnectGame']) {
      on(socket, event, (p, ctx) => {
        const r = resolve(p);
        if (!r.table) return missing(p, ctx, r);
        subscribe(r.table, socket);
        return OK('', '');
      });
    }
    tableOn('UnSubscribeRoom', (table) => { unsubscribe(table, socket); return OK('', ''); });

    tableOn('JoinRoom', (table, p, { session, playerId }) => {
      const denied = accessError(table, session, p);
      if (denied) return FAIL(denied);
      const units = toUnits(p.chips);
      const r = table.join(playerId, p.seatIndex, units);
      if (!r.ok) return FAIL(r.message);
      if (!subscribers.get(table.roomId) || !subscribers.get(table.roomId).has(socket.id)) subscribe(table, socket);
      return OK('', '');
    });

    tableOn('LeaveRoom', (table, p, { playerId }) => {
      if (table.seatOf(playerId) >= 0) {
        const r = table.leave(playerId);
        if (!r.ok) return FAIL(r.message);
      }
      unsubscribe(table, socket);
      return OK('', '');
    });

    tableOn('GetPlayerReBuyInChips', (table, p, { playerId }) => {
      const balance = store.balance(playerId);
      const r = table.rebuyLimits(playerId, balance);
      if (!r.ok) return FAIL(r.message);
      return OK({ roomId: table.roomId, minBuyIn: toChips(r.minBuyIn), maxBuyIn: toChips(r.maxBuyIn), playerChips: toChips(balance) });
    });

    tableOn('PlayerAddChips', (table, p, { playerId }) => {
      const r = table.addChips(playerId, toUnits(p.chips), store.balance(playerId));
      return r.ok ? OK('', r.message) : FAIL(r.message);
    });

    tableOn('PlayerAction', (table, p, { playerId }) => {
      const code = intIn(p.action, 0, 99, -1);
      const r = table.playerAction(playerId, code, toUnits(p.betAmount));
      return r.ok ? OK('', '') : FAIL(r.message);
    });

    tableOn('DefaultActionSelection', (table, p, { playerId }) => {
      const r = table.setPreAction(playerId, p.option);
      return r.ok ? OK('', '') : FAIL(r.message);
    });
    const flag = (event, name, key) => tableOn(event, (table, p, { playerId }) => {
      if (typeof p[key] !== 'boolean') return FAIL('Invalid request.');
      const r = table.setFlag(playerId, name, p[key]);
      return r.ok ? OK('', '') : FAIL(r.message);
    });
    flag('SitOutNextHand', 'sitOutNextHand', 'actionValue');
    flag('SitOutNextBigBlind', 'sitOutNextBigBlind', 'actionValue');
    flag('WaitForBigBlindEvent', 'waitForBB', 'checkboxValue');

    tableOn('PlayerOnline', (table, p, { playerId }) => { const r = table.playerOnline(playerId); return r.ok ? OK('', '') : FAIL(r.message); });
    tableOn('ExtraTimer', (table, p, { playerId }) => { const r = table.extraTime(playerId); return r.ok ? OK('', '') : FAIL(r.message); });

    tableOn('ShowMyCards', (table, p, { playerId }) => {
      const r = table.showMyCards(playerId, p.gameId);
      return r.ok ? { status: 'success', result: 'success', message: '', statusCode: '200' } : { ...FAIL(r.message), result: 'failed' };
    });

    tableOn('Chat', (table, p, { playerId }) => {
      const text = typeof p.message === 'string' ? p.message.replace(/[\u0000-\u001f\u007f]/g, ' ').trim() : '';
      if (!text) return FAIL('The message is empty.');
      if (text.length > 200) return FAIL('The message is too long.');
      const subs = subscribers.get(table.roomId);
      if (!subs || !subs.has(socket.id)) return FAIL('Open the table before chatting.');
      outFor(table.cfg).room('Chat', { playerId, roomId: table.roomId, message: text });
      return OK('', '');
    });
  };

  for (const table of world.tables.values()) {
    io.of(`/${table.cfg.namespace}`).on('connection', (socket) => {
      answerUnknown(socket);
      bindTable(socket, (p) => (p.roomId === table.roomId ? { table } : { error: 'This table is on another namespace.' }));
    });
  }

  // Tournament tables: "/cash_sng_texas" for Sit-n-Go tournaments, "/cash_regular_texas" for
  // scheduled ones (the app opens both at start).
  for (const kind of ['sng', 'mtt']) {
    io.of(`/${NAMESPACE[kind]}`).on('connection', (socket) => {
      answerUnknown(socket);
      // A subscription to a table that has been broken up finds the player's table now: the
      // app moves over as it does when it is moved during play.
      const redirect = (p, { playerId }) => {
        const t = tournaments.closedTable(kind, p.roomId);
        const now = t && t.tableOf(playerId);
        if (!now) return FAIL(t ? 'This table has closed.' : 'Table not found.');
        socket.emit('OnSwitchRoom', {
          roomId: p.roomId, newRoomId: now.roomId, namespaceString: NAMESPACE[kind], pokerGameType: t.def.variant,
          pokerGameFormat: FORMAT[kind], tournamentTableWaitMessage: '',
        });
        return OK('', '');
      };
      bindTable(socket, (p) => {
        const hit = tournaments.table(kind, p.roomId);
        return hit ? { table: hit.table, tournament: hit.tournament } : { error: 'Table not found.' };
      }, redirect);
      // Re-buys: the offer names the tournament; the room may have changed since (a move).
      const rebuyTarget = (p, playerId) => {
        const t = tournaments.get(p.tournamentId, kind);
        if (!t) return { error: 'Tournament not found.' };
        if (typeof p.roomId === 'string' && !t.tables.has(p.roomId) && !t.closedTables.has(p.roomId)) return { error: 'This table is not part of the tournament.' };
        if (!t.offers.has(playerId)) return { error: 'No re-buy is open for you.' };
        return { t };
      };
      on(socket, 'GetReBuyInChips', (p, { playerId }) => {
        const r = rebuyTarget(p, playerId);
        return r.t ? OK({ buyIn: toChips(r.t.def.stack) }, '') : FAIL(r.error);
      });
      on(socket, 'PlayerReBuyIn', (p, { playerId }) => {
        const r = rebuyTarget(p, playerId);
        if (!r.t) return FAIL(r.error);
        const done = r.t.rebuy(playerId);
        return done.ok ? OK('', `You have re-bought for ${r.t.buyInText()}.`) : FAIL(done.message);
      });
    });
  }

  // ---- life cycle ------------------------------------------------------------------------
  world.start();
  tournaments.start();
  await new Promise((resolve, reject) => {
    httpServer.once('error', reject);
    httpServer.listen(opts.port ?? 3000, opts.host || '127.0.0.1', resolve);
  });
  const address = httpServer.address();
  let closed = false;
  return {
    io, world, tournaments, store, httpServer,
    host: address.address,
    port: address.port,
    url: `http://${address.address.includes(':') ? `[${address.address}]` : address.address}:${address.port}`,
    // Settles every table (a running hand is refunded), then closes sockets and the database.
    async close() {
      if (closed) return;
      closed = true;
      io.of('/').emit('maintenanceServer', { message: 'The practice server is stopping. Your chips are back in your balance.' });
      tournaments.stop();
      world.stop();
      await new Promise((resolve) => io.close(() => resolve()));
      store.close();
    },
  };
}

module.exports = { createServer };
