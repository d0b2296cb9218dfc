'use strict';
// Passwords are kept only as salted scrypt hashes; the clear text is never stored or logged.
const crypto = require('node:crypto');

const PARAMS = { N: 16384, r: 8, p: 1, keylen: 32 };

function scrypt(password, salt, { N, r, p, keylen }) {
  return new Promise((resolve, reject) => {
    crypto.scrypt(password, salt, keylen, { N, r, p, maxmem: 64 * 1024 * 1024 }, (err, key) => (err ? reject(err) : resolve(key)));
  });
}

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const key = await scrypt(password, salt, PARAMS);
  return `scrypt$${PARAMS.N}$${PARAMS.r}$${PARAMS.p}$${salt.toString('base64')}$${key.toString('base64')}`;
}

// A hash that matches no password, checked for unknown users so that they take as long to
// refuse as a wrong password.
let dummyHash = null;

async function verifyPassword(password, stored) {
  if (typeof password !== 'string') return false;
  if (!stored) {
    dummyHash = dummyHash || (await hashPassword(crypto.randomBytes(16).toString('hex')));
    stored = dummyHash;
    await verifyPassword(password, stored);
    return false;
  }
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'base64');
  const want = Buffer.from(parts[5], 'base64');
  const got = await scrypt(password, salt, { N, r, p, keylen: want.length });
  return crypto.timingSafeEqual(got, want);
}

// Hashing is the costliest work a request can cause (tens of milliseconds of a worker thread),
// and a login for an unknown user costs as much as a real one. The gate runs at most
// `concurrency` hashes at once for the whole server, keeps at most `perConnection` waiting or
// running for one connection and `perAddress` for one remote address, refuses beyond that at
// once, and serves the waiting work fairly across connections (start-time fair queuing: a
// connection's jobs take turns numbered on from the turn being served, one number each), so a
// flood from other connections delays a login by at most one turn of each of them.
const BUSY = 'Too many logins at once. Please try again in a moment.';

class HashGate {
  constructor({ concurrency = 2, perConnection = 1, perAddress = 4 } = {}) {
    this.concurrency = concurrency;
    this.perConnection = perConnection;
    this.perAddress = perAddress;
    this.running = 0;
    this.jobs = []; // waiting: { connId, address, work, resolve, reject, turn, seq }
    this.seq = 0;
    this.current = 0; // the turn of the job started last
    this.nextTurn = new Map(); // connection id -> the turn its next job gets, while it has jobs
    this.byConnection = new Map(); // connection id -> jobs waiting or running
    this.byAddress = new Map(); // address -> jobs waiting or running
  }

  // Runs `work` (a function returning a promise) when its turn comes. Resolves
  // { ok: true, value } with what the work resolved, or { ok: false, message } when the caller
  // is over a limit or its connection closed while the work waited. A failing work rejects.
  run(connId, address, work) {
    if ((this.byConnection.get(connId) || 0) >= this.perConnection || (this.byAddress.get(address) || 0) >= this.perAddress) {
      return Promise.resolve({ ok: false, message: BUSY });
    }
    bump(this.byConnection, connId, 1);
    bump(this.byAddress, address, 1);
    const turn = Math.max(this.nextTurn.get(connId) ?? 0, this.current);
    this.nextTurn.set(connId, turn + 1);
    return new Promise((resolve, reject) => {
      // The lowest turn goes first; arrival breaks ties.
      this.jobs.push({ connId, address, work, resolve, reject, turn, seq: this.seq++ });
      this.pump();
    });
  }

  // Work still waiting for a connection that closed is dropped.
  drop(connId) {
    const dropped = this.jobs.filter((j) => j.connId === connId);
    if (!dropped.length) return;
    this.jobs = this.jobs.filter((j) => j.connId !== connId);
    for (const job of dropped) {
      this.release(job);
      job.resolve({ ok: false, message: 'The connection closed.' });
    }
  }

  get waiting() { return this.jobs.length; }

  pump() {
    while (this.running < this.concurrency && this.jobs.length) {
      let next = 0;
      for (let i = 1; i < this.jobs.length; i++) {
        const a = this.jobs[i], b = this.jobs[next];
        if (a.turn < b.turn || (a.turn === b.turn && a.seq < b.seq)) next = i;
      }
      const [job] = this.jobs.splice(next, 1);
      this.current = Math.max(this.current, job.turn);
      this.running += 1;
      Promise.resolve().then(job.work).then(
        (value) => { this.finish(job); job.resolve({ ok: true, value }); },
        (err) => { this.finish(job); job.reject(err); });
    }
  }

  finish(job) {
    this.running -= 1;
    this.release(job);
    this.pump();
  }

  release(job) {
    bump(this.byConnection, job.connId, -1);
    if (!this.byConnection.has(job.connId)) this.nextTurn.delete(job.connId);
    bump(this.byAddress, job.address, -1);
  }
}

function bump(map, key, by) {
  const n = (map.get(key) || 0) + by;
  if (n > 0) map.set(key, n); else map.delete(key);
}

const USERNAME = /^[a-z0-9_.-]{3,20}$/;
// The app's own e-mail test: local part, host, one or more endings of two or three characters.
const EMAIL = /^([\p{L}\p{N}_.-]+)@([\p{L}\p{N}_-]+)((\.[\p{L}\p{N}_]{2,3})+)$/u;
// Built-in pictures the server hands out at registration and accepts as a choice (0 to 7): the
// app ships eight (assets/avatars/0.svg .. 7.svg), and a number it has no picture for would show
// another player's choice as the first picture.
const AVATAR_COUNT = 8;

// Returns an error message for a user name (already trimmed and lower-cased), or null.
function usernameError(username) {
  if (typeof username !== 'string' || !username) return 'Username is empty.';
  if (!USERNAME.test(username)) return 'Username must be 3 to 20 letters, digits, dots, hyphens or underscores.';
  if (username.startsWith('bot_')) return 'This username is reserved.';
  return null;
}

// Returns an error message for a new password, or null.
function passwordError(password) {
  if (typeof password !== 'string' || !password) return 'Password is empty.';
  if (password.length < 6) return 'Password must be at least 6 characters.';
  if (password.length > 128) return 'Password is too long.';
  return null;
}

// Returns an error message for registration input, or null when it is acceptable.
function registrationError({ name, username, password, email }) {
  if (typeof name !== 'string' || !name.trim()) return 'Name is empty.';
  if (name.length > 50) return 'Name is too long.';
  const badName = usernameError(username);
  if (badName) return badName;
  if (typeof email !== 'string' || !EMAIL.test(email) || email.length > 100) return 'Email is invalid.';
  return passwordError(password);
}

// Failed password checks per user name: `failures` in a row lock the name for `ms`. Logins,
// password changes and chip transfers count alike, so a stolen session cannot guess the
// password faster than a login could. Memory stays bounded under a flood of names.
const LOCKED = 'Too many failed attempts. Try again in a minute.';

class FailureLock {
  constructor({ failures = 5, ms = 60 * 1000, maxNames = 10000 } = {}) {
    this.failures = failures;
    this.ms = ms;
    this.maxNames = maxNames;
    this.byName = new Map(); // username -> { count, until }
  }

  locked(name) {
    const f = this.byName.get(name);
    return !!f && f.until > Date.now();
  }

  fail(name) {
    if (this.byName.size > this.maxNames) this.byName.clear();
    const f = this.byName.get(name) || { count: 0, until: 0 };
    f.count += 1;
    if (f.count >= this.failures) { f.count = 0; f.until = Date.now() + this.ms; }
    this.byName.set(name, f);
  }

  clear(name) { this.byName.delete(name); }

  // A renamed account keeps its count: renaming does not buy fresh guesses.
  rename(from, to) {
    const f = this.byName.get(from);
    if (!f) return;
    this.byName.delete(from);
    this.byName.set(to, f);
  }
}

module.exports = {
  hashPassword, verifyPassword, registrationError, usernameError, passwordError, EMAIL, AVATAR_COUNT, HashGate, BUSY, FailureLock, LOCKED,
};
