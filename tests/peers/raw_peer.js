// A raw WebSocket peer that speaks just enough of the Engine.IO/Socket.IO handshake to get a
// client connected, then sends malformed frames, then proves the client still works.
//
//   node raw_peer.js
//
// Prints "PORT <n>". After the client joins the root namespace it sends every frame of
// MALFORMED, a stray binary frame, then the event "after" [1]. It answers a client event that
// asks for an ack with 43<id>["ok"], and then once more with the same id.
"use strict";
const { WebSocketServer } = require("ws");

const MALFORMED = [
  "",                                  // empty frame
  "9",                                 // unknown engine type
  "4",                                 // message without a packet
  "47[\"x\"]",                         // unknown packet type digit
  "4x",                                // not a digit at all
  "42/nope,[\"hidden\",1]",            // namespace the client never joined
  "42/,[\"odd\"]",                     // namespace "/" written out, bare
  "42[\"broken\",",                    // broken JSON
  "42{\"not\":\"an array\"}",          // event payload not an array
  "42[1,2]",                           // event name not a text
  "42[]",                              // event without a name
  "451-[\"bin\",{\"_placeholder\":true,\"num\":0}]", // binary attachment packet
  "43999[\"late\"]",                   // ack for an unknown id
  "43[\"no id\"]",                     // ack without an id
  "4399999999999999999999[1]",         // ack id out of range
  "41{\"x\":1}",                       // disconnect with a payload
  "44",                                // connect error without payload
  "42" + "[".repeat(5000) + "]".repeat(5000), // deep nesting
  "42[\"connect\"]",                   // reserved event name from the server
  "0{\"sid\":\"again\"}",              // second handshake
  "42[\"password\",{\"password\":\"hunter2\"",   // broken JSON with a secret in it
  "42/{\"password\":\"hunter2\"},[\"x\"]",        // a secret in an unknown namespace
];

const wss = new WebSocketServer({ host: "127.0.0.1", port: 0, path: "/socket.io/" });
wss.on("listening", () => process.stdout.write(`PORT ${wss.address().port}\n`));
wss.on("connection", (ws) => {
  ws.send('0{"sid":"raw","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000}');
  ws.on("message", (data, isBinary) => {
    if (isBinary) return;
    const text = data.toString();
    if (text === "40") {
      ws.send('40{"sid":"rawsid"}');
      for (const frame of MALFORMED) ws.send(frame);
      ws.send(Buffer.from([1, 2, 3])); // a stray binary frame
      ws.send('42["after",1]');
      return;
    }
    const m = /^42(\d+)\[/.exec(text);
    if (m) { ws.send(`43${m[1]}["ok"]`); ws.send(`43${m[1]}["twice"]`); }
  });
});
process.on("SIGTERM", () => process.exit(0));
