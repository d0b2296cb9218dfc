// Scripted game server for the connection tests (socket.io 4 from tests/peers).
//
//   node connection_peer.js [--port N]
//
// Listens on 127.0.0.1 (port 0 picks a free one) and prints "PORT <n>" once listening. Every
// namespace is accepted. Each Socket.IO packet a game client sends is recorded as the exact text
// it arrived in. Requests are acknowledged with {"status":"success","message":""} unless the
// controller set answers for that event: queued ones first, then a standing one.
//
// The test drives it from the namespace "/control":
//   "frames" (ack)                 ack(every recorded packet text, in arrival order)
//   "handshakes" (ack)             ack(the handshake URL of every game connection)
//   "answer" (event, [args...])    queue the acknowledgement arguments of the next request
//   "answerAlways" (event, [args...] | null)
//                                  answer every later request of that event so (null: stop)
//   "push" (nsp, event, ...args)   emit an event to every game socket of a namespace
//   "disconnectSockets" (close)    the server leaves every game socket: io.disconnectSockets(close)
//   "clear" ()                     forget recorded packets and handshakes
"use strict";
const http = require("http");
const path = require("path");
const { Server } = require(require.resolve("socket.io", { paths: [path.join(__dirname, "..", "peers")] }));

function flag(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

const server = http.createServer();
const io = new Server(server, { transports: ["websocket"], maxHttpBufferSize: 8e6 });

let frames = [];
let handshakes = [];
const answers = new Map(); // event -> queue of argument lists
const standing = new Map(); // event -> argument list

io.engine.on("connection", (conn) => {
  const url = conn.request.url || "";
  if (!url.includes("control=1")) {
    handshakes.push(url);
    conn.on("packet", (packet) => {
      if (packet.type === "message" && typeof packet.data === "string") frames.push(packet.data);
    });
  }
});

function game(socket) {
  socket.onAny((event, ...args) => {
    const ack = typeof args[args.length - 1] === "function" ? args.pop() : null;
    if (!ack) return;
    const queue = answers.get(event);
    if (queue && queue.length) ack(...queue.shift());
    else if (standing.has(event)) ack(...standing.get(event));
    else ack({ status: "success", message: "" });
  });
}

io.of("/control").on("connection", (socket) => {
  socket.on("frames", (ack) => ack(frames));
  socket.on("handshakes", (ack) => ack(handshakes));
  socket.on("answer", (event, args, ack) => {
    if (!answers.has(event)) answers.set(event, []);
    answers.get(event).push(Array.isArray(args) ? args : [args]);
    if (typeof ack === "function") ack(true);
  });
  socket.on("answerAlways", (event, args, ack) => {
    if (args === null) standing.delete(event);
    else standing.set(event, Array.isArray(args) ? args : [args]);
    if (typeof ack === "function") ack(true);
  });
  socket.on("push", (nsp, event, ...rest) => {
    const ack = typeof rest[rest.length - 1] === "function" ? rest.pop() : null;
    io.of(nsp).emit(event, ...rest);
    if (ack) ack(true);
  });
  socket.on("disconnectSockets", (close, ack) => {
    io.disconnectSockets(close === true);
    if (typeof ack === "function") ack(true);
  });
  socket.on("clear", (ack) => {
    frames = [];
    handshakes = [];
    if (typeof ack === "function") ack(true);
  });
});
io.on("connection", game);
io.of(/^\/(?!control$).+$/).on("connection", game);

server.listen(flag("--port", 0), "127.0.0.1", () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.on("SIGTERM", () => process.exit(0));
