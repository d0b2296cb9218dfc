'use strict';
// Plain HTTP beside socket.io: the IP-geolocation answer the app asks for at login and
// after reconnecting, and players' profile pictures.
const fs = require('node:fs');
const path = require('node:path');

const PICTURE = /^\/profile-pictures\/([a-f0-9]{24})\.png$/;

function clientAddress(req) {
  const a = req.socket.remoteAddress || '';
  return a.startsWith('::ffff:') ? a.slice(7) : a;
}

function send(res, code, type, body) {
  res.writeHead(code, { 'Content-Type': type, 'Cache-Control': 'no-store', 'X-Content-Type-Options': 'nosniff' });
  res.end(body);
}

function handleHttp(req, res, { picturesDir, timezone }) {
  const url = new URL(req.url, 'http://localhost');
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'text/plain', 'method not allowed\n');
  if (url.pathname === '/ip-location') {
    const ip = clientAddress(req);
    const tz = timezone || Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
    return send(res, 200, 'application/json', JSON.stringify({ status: 'success', ip, query: ip, timezone: tz }));
  }
  if (url.pathname === '/health') return send(res, 200, 'text/plain', 'ok\n');
  const m = PICTURE.exec(url.pathname);
  if (m) {
    // The name is checked against a strict pattern, so the path cannot leave the folder.
    const file = path.join(picturesDir, `${m[1]}.png`);
    return fs.readFile(file, (err, data) => (err ? send(res, 404, 'text/plain', 'not found\n') : send(res, 200, 'image/png', data)));
  }
  return send(res, 404, 'text/plain', 'not found\n');
}

module.exports = { handleHttp };
