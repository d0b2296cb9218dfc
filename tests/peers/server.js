// Scripted Socket.IO 4 server for the client library's tests and benchmark.
//
//   node server.js [--port N] [--ping-interval MS] [--ping-timeout MS] [--tls KEY CERT]
//
// With --tls it serves HTTPS/WSS with the given key and certificate files.
// Listens on 127.0.0.1 (port 0 picks a free one) and prints "PORT <n>" once listening.
// Every namespace is accepted except "/refused" (refused with a message and data). On every
// namespace the client can ask for:
//   "echo" (...args, ack)             ack(...args)
//   "delayedEcho" (ms, value, ack)    ack(value) after ms milliseconds
//   "nullFirst" (ack)                 ack(null, {"status":"success","message":""})
//   "query" (ack)                     ack(the raw query string of the handshake)
//   "push" (n, ack)                   emits "tick" n times with 0..n-1, then ack(n)
//   "pushBig" (n)                     emits "big" with a text of n characters
//   "length" (text, ack)              ack(text.length)
//   "kickMe" ()                       disconnects this namespace from the server side
//   "count" (ack)                     ack(events received by this server so far)
//   "blast" (n, payload)              emits "blast" n times with the payload (benchmark)
//   "raw" (...args, ack)              ack(JSON.stringify(args)): the arguments as the server read them
//   "members" (nsp, ack)              ack(number of clients connected to that namespace)
//   "reasons" (ack)                   ack(["<namespace> <reason>", ...]) of every server-side
//                                     disconnection seen so far
// Any other event is answered through its ack (if any) with {"event": name, "args": [...]}.
"use strict";
const { Server } = require("socket.io");

function flag(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

const io = new Server({
  transports: ["websocket"],
  pingInterval: flag("--ping-interval", 25000),
  pingTimeout: flag("--ping-timeout", 20000),
  maxHttpBufferSize: 8e6,
});

let received = 0;
const reasons = [];

// Handlers take their acknowledgement from the last argument, whatever came before it, so
// that a client sending extra or missing arguments cannot crash the server.
function handle(socket, event, fn) {
  socket.on(event, (...args) => {
    const ack = typeof args[args.length - 1] === "function" ? args.pop() : () => {};
    fn(args, ack);
  });
}

function bind(socket) {
  socket.onAny(() => { received += 1; });
  socket.on("disconnect", (reason) => reasons.push(`${socket.nsp.name} ${reason}`));
  handle(socket, "reasons", (args, ack) => ack(reasons));
  handle(socket, "raw", (args, ack) => ack(JSON.stringify(args)));
  handle(socket, "members", ([name], ack) => ack(io._nsps.has(name) ? io.of(name).sockets.size : 0));
  handle(socket, "echo", (args, ack) => ack(...args));
  handle(socket, "delayedEcho", ([ms, value], ack) => setTimeout(() => ack(value), Number(ms) || 0));
  handle(socket, "nullFirst", (args, ack) => ack(null, { status: "success", message: "" }));
  handle(socket, "query", (args, ack) => {
    const url = socket.request.url || "";
    ack(url.includes("?") ? url.slice(url.indexOf("?") + 1) : "");
  });
  handle(socket, "push", ([n], ack) => {
    for (let i = 0; i < n; i++) socket.emit("tick", i);
    ack(n);
  });
  handle(socket, "pushBig", ([n]) => socket.emit("big", "x".repeat(Number(n) || 0)));
  handle(socket, "length", ([text], ack) => ack(typeof text === "string" ? text.length : -1));
  handle(socket, "kickMe", () => socket.disconnect());
  handle(socket, "count", (args, ack) => ack(received));
  handle(socket, "blast", ([n, payload]) => {
    for (let i = 0; i < n; i++) socket.emit("blast", payload);
  });
  const known = new Set(["echo", "delayedEcho", "nullFirst", "query", "push", "pushBig",
    "length", "kickMe", "count", "blast", "reasons", "members", "raw"]);
  socket.onAny((event, ...args) => {
    if (known.has(event)) return;
    const ack = typeof args[args.length - 1] === "function" ? args.pop() : null;
    if (ack) ack({ event, args });
  });
}

io.on("connection", bind);
const dynamic = io.of(/^\/.+$/);
dynamic.use((socket, next) => {
  if (socket.nsp.name === "/refused") {
    const err = new Error("namespace refused");
    err.data = { reason: "test" };
    next(err);
  } else {
    next();
  }
});
dynamic.on("connection", bind);

const tls = process.argv.indexOf("--tls");
const fs = require("fs");
const httpServer = tls >= 0
  ? require("https").createServer({ key: fs.readFileSync(process.argv[tls + 1]), cert: fs.readFileSync(process.argv[tls + 2]) })
  : require("http").createServer();
io.attach(httpServer);
httpServer.listen(flag("--port", 0), "127.0.0.1", () => {
  process.stdout.write(`PORT ${httpServer.address().port}\n`);
});
process.on("SIGTERM", () => process.exit(0));
