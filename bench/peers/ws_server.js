// A Socket.IO server for the client benchmark that costs as little as possible per event, so
// that the clients, not the server, set the pace: plain `ws` for the handshake and for reading,
// the Engine.IO 4 / Socket.IO 5 framing written by hand, no JSON parser or encoder on the hot
// paths, and the frames it pushes and acknowledges built whole and written straight to the
// connection's socket.
//
//   node bench/peers/ws_server.js [--port N] [--ping-interval MS] [--ping-timeout MS]
//
// Listens on 127.0.0.1 (port 0 picks a free one) and prints "PORT <n>" once listening, and
// "CPU <microseconds>" (its user + system CPU time) when stopped with SIGTERM. Accepts
// ws://127.0.0.1:PORT/socket.io/?EIO=4&transport=websocket and any namespace. Events:
//   "blast" (n, payload)   pushes "blast" with the payload n times: the frame is built once
//                          and written in a tight loop that waits whenever the socket is full
//   "sink" (...)           counted only
//   "count" (ack)          ack(events received so far, this one included)
//   "echo" (...args, ack)  ack(...args), the arguments copied as text
//   "stats" (ack)          ack({"cpu_us": this process's user + system CPU time, "received": n})
// Any other event is counted, and an ack it asks for is answered without arguments.
// The server sends a ping every ping interval; a client's pong needs no answer, a client's
// ping (a probe) is answered with a pong.
"use strict";
const http = require("http");
const path = require("path");
const { WebSocketServer, WebSocket } = require(path.join(__dirname, "..", "..", "tests", "peers", "node_modules", "ws"));

function flag(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

const pingInterval = flag("--ping-interval", 25000);
const pingTimeout = flag("--ping-timeout", 20000);
const maxPayload = 8e6;
// The most events one "blast" pushes, so that a run always ends.
const mostPushed = 1e8;

let received = 0;
let nextSid = 1;

const sid = () => `bench-${process.pid}-${nextSid++}`;

// One Socket.IO packet of an Engine.IO message: type, namespace, ack id and the data text.
function parsePacket(text) {
  const type = text.charCodeAt(1) - 48;
  let i = 2;
  let nsp = "/";
  if (text[i] === "/") {
    const comma = text.indexOf(",", i);
    nsp = comma < 0 ? text.slice(i) : text.slice(i, comma);
    i = comma < 0 ? text.length : comma + 1;
  }
  let id = "";
  while (i < text.length && text.charCodeAt(i) >= 48 && text.charCodeAt(i) <= 57) id += text[i++];
  return { type, nsp, id, data: text.slice(i) };
}

// Event data `["name",...args]`: the name and the arguments' array text, without parsing them.
function splitEvent(data) {
  if (!data.startsWith('["')) return null;
  const end = data.indexOf('"', 2);
  if (end < 0) return null;
  const rest = data.slice(end + 1);
  return { name: data.slice(2, end), args: rest.startsWith(",") ? "[" + rest.slice(1) : "[]" };
}

const prefix = (nsp) => (nsp === "/" ? "" : nsp + ",");

// One unmasked WebSocket text frame (server to client) holding `payload`.
function textFrame(payload) {
  const n = payload.length;
  let head;
  if (n < 126) {
    head = Buffer.from([0x81, n]);
  } else if (n < 65536) {
    head = Buffer.from([0x81, 126, n >> 8, n & 255]);
  } else {
    head = Buffer.alloc(10);
    head[0] = 0x81;
    head[1] = 127;
    head.writeBigUInt64BE(BigInt(n), 2);
  }
  return Buffer.concat([head, payload]);
}

// Pushes the event n times. The WebSocket frame is built once, and copies of it are written to
// the connection's socket many frames to one write (about 64 KiB), waiting for the socket to
// drain whenever it reports its buffer full. Frames written this way stay whole and in order
// with what `ws` sends (pings, acknowledgements): every write is complete frames, and nothing
// else runs between two writes.
function blast(ws, nsp, argsText) {
  let n = 0;
  let payload = null;
  try {
    [n, payload] = JSON.parse(argsText);
  } catch {
    return;
  }
  const one = textFrame(Buffer.from(`42${prefix(nsp)}["blast",${JSON.stringify(payload ?? null)}]`));
  const perWrite = Math.max(1, Math.floor(65536 / one.length));
  const batch = Buffer.concat(new Array(perWrite).fill(one));
  const socket = ws._socket;
  let left = Math.min(mostPushed, Math.max(0, Math.floor(Number(n)) || 0));
  const pump = () => {
    while (left > 0 && ws.readyState === WebSocket.OPEN) {
      const k = Math.min(left, perWrite);
      left -= k;
      if (!socket.write(k === perWrite ? batch : batch.subarray(0, k * one.length))) {
        socket.once("drain", pump);
        return;
      }
    }
  };
  pump();
}

function onMessage(ws, text) {
  switch (text[0]) {
  case "2": ws.send("3" + text.slice(1)); return; // a probe
  case "3": return;                              // the answer to our ping
  case "4": break;
  default: return;
  }
  const packet = parsePacket(text);
  if (packet.type === 0) { // CONNECT (the data, if any, is the auth object)
    ws.send(`40${prefix(packet.nsp)}{"sid":"${sid()}"}`);
    return;
  }
  if (packet.type !== 2) return; // only events are served
  received++;
  const event = splitEvent(packet.data);
  if (!event) return;
  // Acknowledgements go out as one prebuilt frame per write too, past the `ws` sender.
  const ack = (argsText) => {
    if (packet.id) ws._socket.write(textFrame(Buffer.from(`43${prefix(packet.nsp)}${packet.id}${argsText}`)));
  };
  switch (event.name) {
  case "sink": return;
  case "blast": blast(ws, packet.nsp, event.args); return;
  case "count": ack(`[${received}]`); return;
  case "echo": ack(event.args); return;
  case "stats": {
    const cpu = process.cpuUsage();
    ack(`[{"cpu_us":${cpu.user + cpu.system},"received":${received}}]`);
    return;
  }
  default: ack("[]");
  }
}

const wss = new WebSocketServer({ noServer: true, perMessageDeflate: false, maxPayload });
wss.on("connection", (ws) => {
  ws.send(`0{"sid":"${sid()}","upgrades":[],"pingInterval":${pingInterval},"pingTimeout":${pingTimeout},"maxPayload":${maxPayload}}`);
  const pinger = setInterval(() => ws.send("2"), pingInterval);
  ws.on("message", (data, isBinary) => { if (!isBinary) onMessage(ws, data.toString()); });
  ws.on("close", () => clearInterval(pinger));
  ws.on("error", () => {});
});

const server = http.createServer((req, res) => { res.writeHead(404); res.end(); });
server.on("upgrade", (req, socket, head) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname !== "/socket.io/" || url.searchParams.get("EIO") !== "4" || url.searchParams.get("transport") !== "websocket") {
    socket.destroy();
    return;
  }
  wss.handleUpgrade(req, socket, head, (ws) => wss.emit("connection", ws, req));
});
server.listen(flag("--port", 0), "127.0.0.1", () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
// On SIGTERM: this process's whole CPU time (user + system), for the per-run figure.
process.on("SIGTERM", () => {
  const cpu = process.cpuUsage();
  process.stdout.write(`CPU ${cpu.user + cpu.system}\n`);
  process.exit(0);
});
