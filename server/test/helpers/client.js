'use strict';
// socket.io-client players for server tests: one connection with the root namespace and
// table namespaces, every pushed event recorded, acknowledged requests as promises.
const { Manager } = require('socket.io-client');
const { createServer } = require('../../src/server');

const FAST = { startDelay: 60, roundPause: 0, runoutPause: 0, resetDelay: 60, botThink: [0, 0], turnSeconds: 20 };

async function startServer(opts = {}) {
  return createServer({ port: 0, host: '127.0.0.1', db: ':memory:', bots: 0, seed: 1, timing: FAST, log: () => {}, ...opts });
}

class Player {
  // `connect` adds options of the connection (localAddress: a source address of its own).
  constructor(url, deviceId = `dev-${Math.random().toString(16).slice(2)}`, connect = {}) {
    this.deviceId = deviceId;
    this.manager = new Manager(url, { transports: ['websocket'], reconnection: false, query: { device_id: deviceId }, ...connect });
    this.sockets = new Map();
    this.events = []; // [namespace, event, payload]
    this.waiters = [];
    this.root = this.ns('/');
  }

  ns(name) {
    if (!this.sockets.has(name)) {
      const s = this.manager.socket(name);
      s.onAny((event, payload) => {
        this.events.push([name, event, payload]);
        for (const w of this.waiters.slice()) if (w.test(name, event, payload)) w.done(payload);
      });
      this.sockets.set(name, s);
    }
    return this.sockets.get(name);
  }

  request(ns, event, payload, timeoutMs = 5000) {
    const s = this.ns(ns);
    return new Promise((resolve, reject) => {
      const t = setTimeout(() => reject(new Error(`no answer to ${event}`)), timeoutMs);
      s.emit(event, payload, (...args) => { clearTimeout(t); resolve(args[args.length - 1]); });
    });
  }

  // Resolves with the first pushed payload (already received after `since`, or later) that matches.
  waitFor(event, pred = () => true, { ns = null, since = 0, timeoutMs = 10000 } = {}) {
    for (let i = since; i < this.events.length; i++) {
      const [n, e, p] = this.events[i];
      if (e === event && (!ns || n === ns) && pred(p)) return Promise.resolve(p);
    }
    return new Promise((resolve, reject) => {
      const w = {
        test: (n, e, p) => e === event && (!ns || n === ns) && pred(p),
        done: (p) => { clearTimeout(t); this.waiters.splice(this.waiters.indexOf(w), 1); resolve(p); },
      };
      const t = setTimeout(() => { this.waiters.splice(this.waiters.indexOf(w), 1); reject(new Error(`no ${event} pushed`)); }, timeoutMs);
      this.waiters.push(w);
    });
  }

  pushed(event) { return this.events.filter(([, e]) => e === event).map(([, , p]) => p); }

  async register(username, password = 'secret-pass') {
    return this.request('/', 'RegisterPlayer', { name: username, username, password, email: `${username}@example.com`, device_id: this.deviceId, os: 'android', appVersion: '1.0', productName: 'Quillmark' });
  }

  async login(username, password = 'secret-pass', forceLogin = false) {
    const r = await this.request('/', 'LoginPlayer', { username, password, forceLogin, AppId: '', deviceId: this.deviceId, fcmId: '', os: 'android', appVersion: '1.0', productName: 'Quillmark' });
    if (r.status === 'success') { this.id = r.result.playerId; this.sessionToken = r.result.sessionToken; }
    return r;
  }

  close() { for (const s of this.sockets.values()) s.disconnect(); this.manager.engine && this.manager.engine.close(); }
}

module.exports = { startServer, Player, FAST };
