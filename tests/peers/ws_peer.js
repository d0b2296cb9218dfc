// A plain WebSocket peer (no Engine.IO) for the client's WebSocket transport tests.
//
//   node ws_peer.js
//
// Prints "PORT <n>". Upgrades on any path but two: "/refuse" is answered "403 Forbidden" and
// "/bad-accept" with a 101 whose accept value is wrong. Text messages it understands:
//   "frag"          sends "héllo wörld" as two fragments with a ping ("p1") between them; the
//                   client's pong comes back as the text "pong:<payload>"
//   "echo:<text>"   sends back "<text>"
//   "big:<n>"       sends a text of n "y"s
//   "close"         closes with code 4001 and reason "bye"
//   "masked"        writes a masked text frame (which a server must never send)
//   "bad-utf8"      writes a text frame that is not UTF-8
//   "tag:<name>"    names this connection: its close code is kept as "<name>=<code>"
//   "mark:<text>"   keeps <text>; "marks?" sends the JSON array of what was kept, in order
//   "closes?"       sends the JSON array of the kept close codes of named connections, in order
"use strict";
const http = require("http");
const { WebSocketServer } = require("ws");

const closes = [];
const marks = [];
const wss = new WebSocketServer({ noServer: true, perMessageDeflate: false });

wss.on("connection", (ws) => {
  let tag = "";
  ws.on("close", (code) => { if (tag) closes.push(`${tag}=${code}`); });
  ws.on("pong", (data) => ws.send(`pong:${data.toString()}`));
  ws.on("error", () => {});
  ws.on("message", (data, isBinary) => {
    if (isBinary) return;
    const text = data.toString();
    if (text.startsWith("tag:")) {
      tag = text.slice(4);
    } else if (text === "frag") {
      ws.send("héllo ", { fin: false });
      ws.ping("p1");
      ws.send("wörld", { fin: true });
    } else if (text.startsWith("echo:")) {
      ws.send(text.slice(5));
    } else if (text.startsWith("big:")) {
      ws.send("y".repeat(Number(text.slice(4)) || 0));
    } else if (text === "close") {
      ws.close(4001, "bye");
    } else if (text === "masked") {
      ws._socket.write(Buffer.from([0x81, 0x81, 1, 2, 3, 4, 0x78 ^ 1]));
    } else if (text === "bad-utf8") {
      ws._socket.write(Buffer.from([0x81, 0x02, 0xc3, 0x28]));
    } else if (text.startsWith("mark:")) {
      marks.push(text.slice(5));
    } else if (text === "marks?") {
      ws.send(JSON.stringify(marks));
    } else if (text === "closes?") {
      ws.send(JSON.stringify(closes));
    }
  });
});

const server = http.createServer((req, res) => { res.writeHead(404); res.end(); });
server.on("upgrade", (req, socket, head) => {
  if (req.url === "/refuse") {
    socket.end("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  if (req.url === "/bad-accept") {
    socket.end("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      + "Sec-WebSocket-Accept: bm90IHRoZSByaWdodCB2YWx1ZQ==\r\n\r\n");
    return;
  }
  wss.handleUpgrade(req, socket, head, (ws) => wss.emit("connection", ws, req));
});
server.listen(0, "127.0.0.1", () => process.stdout.write(`PORT ${server.address().port}\n`));
process.on("SIGTERM", () => process.exit(0));
