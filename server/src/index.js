#!/usr/bin/env node
'use strict';
// Command line of the practice server:
//   node src/index.js [--port N] [--host H] [--bots N] [--seed N] [--db PATH|:memory:]
//                     [--turn-seconds S] [--start-chips N] [--tables FILE]
//                     [--pictures DIR] [--allowed-area LAT,LON,KM] [--timezone TZ] [--fast]
//                     [--reset-seconds S] [--tournaments FILE] [--sng-bot-fill-seconds S]
//                     [--level-seconds S] [--break-seconds S] [--start-countdown-seconds S]
//                     [--rebuy-seconds S] [--ping-interval-seconds S] [--ping-timeout-seconds S]
//                     [--news FILE] [--picture-max-bytes N] [--picture-max-side N] [--no-chip-transfers]
// The private table's password comes from the environment variable
// QM_PRIVATE_TABLE_PASSWORD; without it that table cannot be unlocked.
const path = require('node:path');
const { createServer } = require('./server');
const { newsSource } = require('./news');

function parse(argv) {
  const o = {
    port: 3000, host: '127.0.0.1', bots: 3, seed: undefined, db: path.join(__dirname, '..', 'data', 'practice.sqlite'),
    turnSeconds: 15, startChips: 10000, tablesFile: undefined, picturesDir: undefined, allowedArea: undefined, timezone: undefined,
    tournamentsFile: undefined, tournamentTiming: {},
  };
  const tour = (key, value) => { o.tournamentTiming = { ...o.tournamentTiming, [key]: value }; };
  const given = new Set(); // tournament timings set on the command line win over --fast
  const num = (name, v, { min = -Infinity, int = true } = {}) => {
    const n = Number(v);
    if (v === undefined || !Number.isFinite(n) || (int && !Number.isInteger(n)) || n < min) throw new Error(`${name} needs a ${int ? 'whole ' : ''}number${min > -Infinity ? ` of at least ${min}` : ''}`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i], v = argv[i + 1];
    switch (a) {
      case '--port': o.port = num(a, v, { min: 0 }); i++; break;
      case '--host': if (!v) throw new Error('--host needs a name'); o.host = v; i++; break;
      case '--bots': o.bots = num(a, v, { min: 0 }); i++; break;
      case '--seed': o.seed = num(a, v); i++; break;
      case '--db': if (!v) throw new Error('--db needs a path'); o.db = v; i++; break;
      case '--turn-seconds': o.turnSeconds = num(a, v, { min: 3, int: false }); i++; break;
      case '--start-chips': o.startChips = num(a, v, { min: 0, int: false }); i++; break;
      case '--tables': o.tablesFile = v; i++; break;
      case '--pictures': o.picturesDir = v; i++; break;
      case '--timezone': o.timezone = v; i++; break;
      // Short pauses and quick bots, for tests that play many hands.
      // Tournaments too: short levels, breaks and waits.
      case '--fast':
        o.timing = { ...o.timing, startDelay: 300, roundPause: 0, runoutPause: 200, resetDelay: o.timing?.resetDelay ?? 600, botThink: [100, 300] };
        for (const [k, v] of Object.entries({ botFillSeconds: 3, levelSeconds: 30, breakSeconds: 10, countdownSeconds: 3, rebuySeconds: 10 })) if (!given.has(k)) tour(k, v);
        break;
      // The pause from the winners to the table clearing (a client's winners' sequence runs in it).
      case '--reset-seconds': o.timing = { ...o.timing, resetDelay: 1000 * num(a, v, { min: 0, int: false }) }; i++; break;
      case '--tournaments': if (!v) throw new Error('--tournaments needs a file'); o.tournamentsFile = v; i++; break;
      case '--sng-bot-fill-seconds': tour('botFillSeconds', num(a, v, { min: 0, int: false })); given.add('botFillSeconds'); i++; break;
      case '--level-seconds': tour('levelSeconds', num(a, v, { min: 1, int: false })); given.add('levelSeconds'); i++; break;
      case '--break-seconds': tour('breakSeconds', num(a, v, { min: 1, int: false })); given.add('breakSeconds'); i++; break;
      case '--start-countdown-seconds': tour('countdownSeconds', num(a, v, { min: 0 })); given.add('countdownSeconds'); i++; break;
      case '--rebuy-seconds': tour('rebuySeconds', num(a, v, { min: 1, int: false })); given.add('rebuySeconds'); i++; break;
      // The heartbeat: a ping every S seconds, and a connection given up S seconds after a ping
      // goes unanswered (socket.io's 25 and 20 by default).
      case '--ping-interval-seconds': o.pingIntervalMs = 1000 * num(a, v, { min: 1, int: false }); i++; break;
      case '--ping-timeout-seconds': o.pingTimeoutMs = 1000 * num(a, v, { min: 1, int: false }); i++; break;
      case '--news': if (!v) throw new Error('--news needs a file'); o.newsFile = v; i++; break;
      // Own profile pictures: the largest PNG file, and the largest width and height.
      case '--picture-max-bytes': o.pictureMaxBytes = num(a, v, { min: 1024 }); i++; break;
      case '--picture-max-side': o.pictureMaxSide = num(a, v, { min: 16 }); i++; break;
      case '--no-chip-transfers': o.chipTransfers = false; break;
      case '--allowed-area': {
        const [lat, lon, km] = String(v).split(',').map(Number);
        if (![lat, lon, km].every(Number.isFinite)) throw new Error('--allowed-area needs LAT,LON,KM');
        o.allowedArea = { lat, lon, km }; i++; break;
      }
      case '--help': case '-h':
        process.stdout.write('usage: node src/index.js [--port N] [--host H] [--bots N] [--seed N] [--db PATH|:memory:] [--turn-seconds S]\n' +
          '                         [--start-chips N] [--tables FILE] [--pictures DIR] [--allowed-area LAT,LON,KM] [--timezone TZ] [--fast] [--reset-seconds S]\n' +
          '                         [--tournaments FILE] [--sng-bot-fill-seconds S] [--level-seconds S] [--break-seconds S]\n' +
          '                         [--start-countdown-seconds S] [--rebuy-seconds S] [--ping-interval-seconds S] [--ping-timeout-seconds S]\n' +
          '                         [--news FILE] [--picture-max-bytes N] [--picture-max-side N] [--no-chip-transfers]\n');
        process.exit(0);
        break;
      default: throw new Error(`unknown option ${a}`);
    }
  }
  if (o.port > 65535) throw new Error('--port must be at most 65535');
  if (o.newsFile) {
    try { newsSource(o.newsFile); } catch (err) { throw new Error(`--news ${o.newsFile}: ${err.message}`); }
  }
  if (!o.picturesDir) o.picturesDir = o.db === ':memory:' ? path.join(__dirname, '..', 'data', 'pictures') : path.join(path.dirname(path.resolve(o.db)), 'pictures');
  return o;
}

async function main() {
  let opts;
  try { opts = parse(process.argv.slice(2)); } catch (err) { process.stderr.write(`practice server: ${err.message}\n`); process.exit(2); }
  opts.privatePassword = process.env.QM_PRIVATE_TABLE_PASSWORD || undefined;
  if (opts.seed !== undefined) process.stderr.write('practice server: --seed makes decks reproducible; use it for tests only\n');
  const server = await createServer(opts);
  process.stdout.write(`practice server listening on ${server.url}\n`);
  let stopping = false;
  const stop = async (sig) => {
    if (stopping) return;
    stopping = true;
    process.stderr.write(`practice server: ${sig}, settling tables and stopping\n`);
    await server.close();
    process.exit(0);
  };
  process.on('SIGINT', () => stop('SIGINT'));
  process.on('SIGTERM', () => stop('SIGTERM'));
}

main().catch((err) => { process.stderr.write(`practice server: ${err.stack || err.message}\n`); process.exit(1); });
