'use strict';
// The practice server: HTTP and socket.io on one port. The root namespace carries accounts
// and the lobby; each table has its own namespace for play. A connection acts only for the
// player who logged in on it: every request naming another player id is refused.
const http = require('node:http');
const net = require('node:net');
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { Server } = require('socket.io');
const { Store } = require('./db');
const { World } = require('./game/world');
const { RealClock } = require('./game/clock');
const { toUnits, toChips } = require('./game/money');
const { loadTables } = require('./config');
const { hashPassword, verifyPassword, registrationError, EMAIL } = require('./accounts');
const { handleHttp } = require('./http');

const OK = (result = '', message = '') => ({ status: 'success', result, message, statusCode: '200' });
const FAIL = (message, status = 'failed') => ({ status, result: '', message, statusCode: '400' });
const RESUME_WINDOW_MS = 15 * 60 * 1000; // how long a dropped connection may be resumed by "ReconnectPlayer"
const LOGIN_LOCK = { failures: 5, ms: 60 * 1000 };
const HISTORY_PAGE = 10;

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
//         privatePassword, allowedArea: { lat, lon, km }, timezone, timing, log }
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
  const timing = { ...(opts.timing || {}) };
  if (opts.turnSeconds) timing.turnSeconds = opts.turnSeconds;

  const pictureUrl = (id) => (/^[a-f0-9]{24}$/.test(id) && fs.existsSync(path.join(picturesDir, `${id}.png`)) ? `/profile-pictures/${id}.png` : '');

  const httpServer = http.createServer((req, res) => handleHttp(req, res, { picturesDir, timezone: opts.timezone }));
  const io = new Server(httpServer, { serveClient: false, cors: { origin: false } });

  // ---- sessions --------------------------------------------------------------------------
  const sessions = new Map(); // engine connection id -> { playerId, deviceId, unlocked, located, ip, root }
  const activeConn = new Map(); // playerId -> connection id
  const lastSeen = new Map(); // playerId -> { deviceId, endedAt }
  const loginFailures = new Map(); // username -> { count, until }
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

  const world = new World({
    store, clock: new RealClock(), tables, botsPerTable: opts.bots ?? 3, seed: opts.seed, timing, outFor, log, pictureUrl,
  });

  const subscribe = (table, socket) => {
    if (!subscribers.has(table.roomId)) subscribers.set(table.roomId, new Map());
    subscribers.get(table.roomId).set(socket.id, socket);
    for (const [event, payload] of table.subscriptionPushes(playerOf(socket))) socket.emit(event, payload);
  };
  const unsubscribe = (table, socket) => { const subs = subscribers.get(table.roomId); if (subs) subs.delete(socket.id); };

  const endSession = (connId, { notify = null } = {}) => {
    const s = sessions.get(connId);
    if (!s) return;
    sessions.delete(connId);
    if (s.playerId && activeConn.get(s.playerId) === connId) activeConn.delete(s.playerId);
    if (s.playerId) lastSeen.set(s.playerId, { deviceId: s.deviceId, endedAt: Date.now() });
    for (const subs of subscribers.values()) for (const [id, sock] of subs) if (sock.conn.id === connId) subs.delete(id);
    if (notify && s.root && s.root.connected) s.root.emit('forceLogOut', { playerId: s.playerId, message: notify });
  };

  const bindPlayer = (socket, row, deviceId) => {
    const connId = socket.conn.id;
    let s = sessions.get(connId);
    if (s && s.playerId && s.playerId !== row.id) { endSession(connId); s = null; }
    if (!s) { s = { playerId: '', deviceId: '', unlocked: new Set(), located: new Set(), ip: '', root: socket }; sessions.set(connId, s); }
    s.playerId = row.id;
    s.deviceId = deviceId || s.deviceId;
    s.root = socket;
    activeConn.set(row.id, connId);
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

  const loginRecord = (row) => ({
    storeUrl: '', username: row.username, email: row.email, firstname: row.name, lastname: '', mobile: '', gender: '',
    chips: toChips(row.chips), status: 'active', activationCode: '', createdAt: row.created_at, updatedAt: row.updated_at, id: row.id,
    playerId: row.id, socketId: '', token: '', profilePic: row.avatar,
    winningCount: 0, winningToken: 0, winningTotal: 0, loseTotal: 0, winningTournament: 0, totalTournament: 0, winningSpecial: 0, totalSpecial: 0,
    isCash: false, isMultipleTableAllowed: true, isInAppPurchaseAllowed: false, isChipsTransferAllowed: false, tp_userUuid: '',
    profilePicUrl: pictureUrl(row.id),
  });

  const seatedRooms = (playerId) => [...world.tables.values()].filter((t) => { const s = t.seatFor(playerId); return s && !s.leaving; });

  // ---- request plumbing ------------------------------------------------------------------
  // Registers a handler. With { auth: true } the connection must be logged in and any
  // playerId in the payload must be that player's.
  const on = (socket, event, handler, { auth = true } = {}) => {
    socket.on(event, async (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : () => {};
      const payload = args[0];
      const reply = (r) => { try { ack(r); } catch (_) { /* the client went away */ } };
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
  const accessError = (table, session, payload) => {
    if (table.cfg.isPrivate && !session.unlocked.has(table.roomId)) return 'This table needs its password.';
    if (table.cfg.gps && !session.located.has(table.roomId) && !inArea(payload.latitude, payload.longitude)) return 'This table is open only to players in its area.';
    return null;
  };
  const inArea = (lat, lon) => typeof lat === 'number' && typeof lon === 'number' && Number.isFinite(lat) && Number.isFinite(lon) &&
    Math.abs(lat) <= 90 && Math.abs(lon) <= 180 && !(lat === 0 && lon === 0) && distanceKm({ lat, lon }, area) <= area.km;

  // Requests this server does not offer (tournaments, news, purchases ...) get an answer at
  // once instead of leaving the app waiting: empty tournament lists, a refusal otherwise.
  const EMPTY_LISTS = new Set(['SearchTournamentLobby', 'SearchSngLobby']);
  const answerUnknown = (socket) => socket.onAny((event, ...args) => {
    const ack = args[args.length - 1];
    if (typeof ack !== 'function' || socket.listeners(event).length) return;
    ack(EMPTY_LISTS.has(event) ? { status: 'success', result: [], message: '', statusCode: '200' } : FAIL('This is not available on the practice server.'));
  });

  // ---- root namespace --------------------------------------------------------------------
  io.of('/').on('connection', (socket) => {
    const deviceId = String(socket.handshake.query.device_id || '').slice(0, 200);
    socket.on('disconnect', () => endSession(socket.conn.id));
    answerUnknown(socket);

    on(socket, 'RegisterPlayer', async (p) => {
      const username = typeof p.username === 'string' ? p.username.trim().toLowerCase() : p.username;
      const email = typeof p.email === 'string' ? p.email.trim() : p.email;
      const err = registrationError({ name: p.name, username, password: p.password, email });
      if (err) return FAIL(err);
      if (store.findByUsername(username)) return FAIL('This username is taken.');
      const passwordHash = await hashPassword(p.password);
      if (store.findByUsername(username)) return FAIL('This username is taken.');
      const row = store.createPlayer({ username, name: p.name.trim(), email, passwordHash, chips: startChips, avatar: crypto.randomInt(12) });
      log(`player registered: ${row.id}`);
      return OK('', 'Registration successful. Please log in.');
    }, { auth: false });

    on(socket, 'LoginPlayer', async (p) => {
      const username = typeof p.username === 'string' ? p.username.trim().toLowerCase() : '';
      if (!username || typeof p.password !== 'string' || !p.password || p.password.length > 128) return FAIL('Invalid username or password.');
      const lock = loginFailures.get(username);
      if (lock && lock.until > Date.now()) return FAIL('Too many failed attempts. Try again in a minute.');
      const row = store.findByUsername(username);
      const good = await verifyPassword(p.password, row && !row.is_bot ? row.password_hash : null);
      if (!good || !row || row.is_bot) {
        if (loginFailures.size > 10000) loginFailures.clear(); // bounded memory under a flood of names
        const f = loginFailures.get(username) || { count: 0, until: 0 };
        f.count += 1;
        if (f.count >= LOGIN_LOCK.failures) { f.count = 0; f.until = Date.now() + LOGIN_LOCK.ms; }
        loginFailures.set(username, f);
        return FAIL('Invalid username or password.');
      }
      loginFailures.delete(username);
      const other = activeConn.get(row.id);
      if (other && other !== socket.conn.id && sessions.has(other)) {
        if (p.forceLogin !== true) return FAIL('alreadyLogin');
        endSession(other, { notify: 'You have been logged in from another device.' });
      }
      const dev = typeof p.deviceId === 'string' && p.deviceId ? p.deviceId.slice(0, 200) : deviceId;
      bindPlayer(socket, row, dev);
      store.setDevice(row.id, dev);
      return OK(loginRecord(store.findById(row.id)), '');
    }, { auth: false });

    on(socket, 'playerForgotPassword', async (p) => {
      const email = typeof p.email === 'string' ? p.email.trim() : '';
      if (!EMAIL.test(email)) return FAIL('Email is invalid.');
      const row = store.findByEmail(email);
      if (row) log(`password reset: a mail would be sent to player ${row.id}`);
      // The same answer whether or not an account uses the address.
      return OK('', 'If an account uses this e-mail, we have sent it instructions to reset the password.');
    }, { auth: false });

    // Resumes the session of a dropped connection: only from the device that logged in, and
    // only for a while after the drop. Anything else must log in again.
    on(socket, 'ReconnectPlayer', async (p) => {
      const s = sessionOf(socket);
      let playerId = s && s.playerId;
      if (!playerId) {
        const wanted = typeof p.playerId === 'string' ? p.playerId : '';
        const row = wanted ? store.findById(wanted) : null;
        const seen = lastSeen.get(wanted);
        const activeOther = activeConn.get(wanted);
        const sameDevice = row && !row.is_bot && deviceId && row.device_id === deviceId;
        const recent = (seen && Date.now() - seen.endedAt <= RESUME_WINDOW_MS) || (activeOther && activeOther !== socket.conn.id);
        if (!sameDevice || !recent) {
          socket.emit('forceLogOut', { playerId: wanted, message: 'Please log in again.' });
          return FAIL('forceLogout');
        }
        if (activeOther && activeOther !== socket.conn.id) endSession(activeOther);
        bindPlayer(socket, row, deviceId);
        playerId = row.id;
      }
      return seatedRooms(playerId).length ? OK('', '') : FAIL('No Running Game Found!');
    }, { auth: false });

    on(socket, 'Playerprofile', (p, { playerId }) => {
      const row = store.findById(playerId);
      return OK({ playerId: row.id, email: row.email, username: row.username, avatar: row.avatar, chips: toChips(row.chips), profilePicUrl: pictureUrl(row.id) });
    });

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
      const rooms = seatedRooms(playerId).map(roomRecord);
      return rooms.length ? { status: 'success', result: rooms, message: '', statusCode: '200' } : FAIL('No Running Game Found!');
    });

    on(socket, 'GetRunningGameList', (p, { playerId }) => ({ status: 'success', result: seatedRooms(playerId).map(roomRecord), message: '', statusCode: '200' }));

    on(socket, 'PrivateRoomLogin', async (p, { session }) => {
      const table = tableById(p.roomId);
      if (!table) return FAIL('Table not found.');
      if (!table.cfg.isPrivate) return OK('', '');
      session.pwTries = (session.pwTries || []).filter((t) => Date.now() - t < 60_000);
      if (session.pwTries.length >= 5) return FAIL('Too many attempts. Try again in a minute.');
      if (typeof p.password !== 'string' || !(await verifyPassword(p.password, privateHash))) {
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
      if (!table) return FAIL('Table not found.');
      const denied = accessError(table, session, p);
      if (denied) return FAIL(denied);
      const balance = store.balance(playerId);
      if (balance < table.cfg.minBuyIn) return FAIL('You do not have enough chips to play in this table.');
      const lim = table.buyInLimits(balance);
      return OK({ playerChips: toChips(balance), minBuyIn: toChips(lim.minBuyIn), maxBuyIn: toChips(lim.maxBuyIn) });
    });

    on(socket, 'ShowFoldedPlayerCards', (p, { playerId }) => {
      const table = tableById(p.roomId);
      const cards = table && typeof p.gameId === 'string' ? table.ownCards(playerId, p.gameId) : null;
      if (!cards) return FAIL('No cards to show.');
      return OK({ roomId: table.roomId, playerId, cards, cardActiveTime: 2, flipAnimation: false });
    });

    on(socket, 'GameHistory', (p, { playerId }) => {
      const h = typeof p.gameId === 'string' ? store.hand(p.gameId) : null;
      if (!h) return FAIL('Hand not found.');
      const visible = (pl) => pl.id === playerId || h.shown.includes(pl.id);
      const by = (k) => h.board.slice(k[0], k[1]);
      return OK({
        gameHistory: {
          dataTime: formatDate(h.startedAt), gameName: h.gameName, stack: h.stake, gameId: h.gameId,
          players: h.players.map((pl) => ({ id: pl.id, playerName: pl.name, cards: visible(pl) ? pl.cards : [] })),
          winners: h.winners.map((w) => ({ id: w.id, playerName: w.name, winningAmount: toChips(w.amount), winningHands: h.shown.includes(w.id) ? w.bestCards : [] })),
          handsEvents: h.events.filter((e) => e.kind !== 'return' && e.kind !== 'ante').map((e) => ({
            id: e.id, playerName: e.name, gameRound: ROUND_NAME[e.round] || e.round, playerAction: String(KIND_CODE[e.kind] ?? 'null'),
            betAmount: toChips(e.amount), cards: [],
          })),
          tableCards: { Flop: by([0, 3]), Turn: by([3, 4]), River: by([4, 5]) },
        },
      });
    });

    on(socket, 'playerGameHistory', (p, { playerId }) => {
      const page = Number.isInteger(p.pageNo) && p.pageNo > 0 ? p.pageNo : 1;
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

  // The app also opens these namespaces at start; they carry tournament traffic later.
  io.of('/cash_regular_texas');
  io.of('/cash_sng_texas');

  // ---- table namespaces ------------------------------------------------------------------
  for (const table of world.tables.values()) {
    io.of(`/${table.cfg.namespace}`).on('connection', (socket) => {
      socket.on('disconnect', () => unsubscribe(table, socket));
      answerUnknown(socket);
      const sameRoom = (p) => p.roomId === table.roomId;
      const tableOn = (event, handler) => on(socket, event, (p, ctx) => (sameRoom(p) ? handler(p, ctx) : FAIL('This table is on another namespace.')));

      tableOn('SubscribeRoom', () => { subscribe(table, socket); return OK('', ''); });
      tableOn('ReconnectGame', () => { subscribe(table, socket); return OK('', ''); });
      tableOn('UnSubscribeRoom', () => { unsubscribe(table, socket); return OK('', ''); });

      tableOn('JoinRoom', (p, { session, playerId }) => {
        const denied = accessError(table, session, p);
        if (denied) return FAIL(denied);
        const units = toUnits(p.chips);
        const r = table.join(playerId, p.seatIndex, units);
        if (!r.ok) return FAIL(r.message);
        if (!subscribers.get(table.roomId) || !subscribers.get(table.roomId).has(socket.id)) subscribe(table, socket);
        return OK('', '');
      });

      tableOn('LeaveRoom', (p, { playerId }) => {
        if (table.seatOf(playerId) >= 0) {
          const r = table.leave(playerId);
          if (!r.ok) return FAIL(r.message);
        }
        unsubscribe(table, socket);
        return OK('', '');
      });

      tableOn('GetPlayerReBuyInChips', (p, { playerId }) => {
        const balance = store.balance(playerId);
        const r = table.rebuyLimits(playerId, balance);
        if (!r.ok) return FAIL(r.message);
        return OK({ roomId: table.roomId, minBuyIn: toChips(r.minBuyIn), maxBuyIn: toChips(r.maxBuyIn), playerChips: toChips(balance) });
      });

      tableOn('PlayerAddChips', (p, { playerId }) => {
        const r = table.addChips(playerId, toUnits(p.chips), store.balance(playerId));
        return r.ok ? OK('', r.message) : FAIL(r.message);
      });

      tableOn('PlayerAction', (p, { playerId }) => {
        const code = Number.isInteger(p.action) ? p.action : -1;
        const r = table.playerAction(playerId, code, toUnits(p.betAmount));
        return r.ok ? OK('', '') : FAIL(r.message);
      });

      tableOn('DefaultActionSelection', (p, { playerId }) => {
        const r = table.setPreAction(playerId, p.option);
        return r.ok ? OK('', '') : FAIL(r.message);
      });
      const flag = (event, name, key) => tableOn(event, (p, { playerId }) => {
        if (typeof p[key] !== 'boolean') return FAIL('Invalid request.');
        const r = table.setFlag(playerId, name, p[key]);
        return r.ok ? OK('', '') : FAIL(r.message);
      });
      flag('SitOutNextHand', 'sitOutNextHand', 'actionValue');
      flag('SitOutNextBigBlind', 'sitOutNextBigBlind', 'actionValue');
      flag('WaitForBigBlindEvent', 'waitForBB', 'checkboxValue');

      tableOn('PlayerOnline', (p, { playerId }) => { const r = table.playerOnline(playerId); return r.ok ? OK('', '') : FAIL(r.message); });
      tableOn('ExtraTimer', (p, { playerId }) => { const r = table.extraTime(playerId); return r.ok ? OK('', '') : FAIL(r.message); });

      tableOn('ShowMyCards', (p, { playerId }) => {
        const r = table.showMyCards(playerId, p.gameId);
        return r.ok ? { status: 'success', result: 'success', message: '', statusCode: '200' } : { ...FAIL(r.message), result: 'failed' };
      });

      tableOn('Chat', (p, { playerId }) => {
        const text = typeof p.message === 'string' ? p.message.replace(/[\u0000-\u001f\u007f]/g, ' ').trim() : '';
        if (!text) return FAIL('The message is empty.');
        if (text.length > 200) return FAIL('The message is too long.');
        const subs = subscribers.get(table.roomId);
        if (!subs || !subs.has(socket.id)) return FAIL('Open the table before chatting.');
        outFor(table.cfg).room('Chat', { playerId, roomId: table.roomId, message: text });
        return OK('', '');
      });
    });
  }

  // ---- life cycle ------------------------------------------------------------------------
  world.start();
  await new Promise((resolve, reject) => {
    httpServer.once('error', reject);
    httpServer.listen(opts.port ?? 3000, opts.host || '127.0.0.1', resolve);
  });
  const address = httpServer.address();
  let closed = false;
  return {
    io, world, store, httpServer,
    host: address.address,
    port: address.port,
    url: `http://${address.address.includes(':') ? `[${address.address}]` : address.address}:${address.port}`,
    // Settles every table (a running hand is refunded), then closes sockets and the database.
    async close() {
      if (closed) return;
      closed = true;
      io.of('/').emit('maintenanceServer', { message: 'The practice server is stopping. Your chips are back in your balance.' });
      world.stop();
      await new Promise((resolve) => io.close(() => resolve()));
      store.close();
    },
  };
}

module.exports = { createServer };
