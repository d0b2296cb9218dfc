// A second participant at a table of the practice server, for the chat journeys.
//
//   node chat_peer.js URL NAMESPACE ROOM_ID USERNAME PASSWORD [BUY_IN]
//
// Registers the account (an account that exists already is fine), logs in, opens the table
// (SubscribeRoom on /NAMESPACE), with BUY_IN takes the first free seat with that many chips
// (and never acts: the server sits it out after its missed turns), and prints "READY". Each line on stdin is sent as a
// chat message of that table; every "Chat" the server pushes is printed as "CHAT <json>", and a
// refused request as "FAILED <event> <json>". Stops when stdin closes.
"use strict";
const readline = require("readline");
const { Manager } = require("socket.io-client");

const [url, nsp, roomId, username, password, buyIn] = process.argv.slice(2);
if (!password) {
  console.error("usage: chat_peer.js URL NAMESPACE ROOM_ID USERNAME PASSWORD");
  process.exit(2);
}

const manager = new Manager(url, {
  transports: ["websocket"],
  reconnection: false,
  query: { device_id: `chat-peer-${username}` },
});
const root = manager.socket("/");
const table = manager.socket(`/${nsp}`);
const product = "Quillmark Poker";

function request(socket, event, payload) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no answer to ${event}`)), 10000);
    socket.emit(event, payload, (...args) => {
      clearTimeout(timer);
      resolve(args[args.length - 1] || {});
    });
  });
}

async function main() {
  await request(root, "RegisterPlayer", { name: username, username, password, email: `${username}@example.com` });
  const login = await request(root, "LoginPlayer", { username, password, forceLogin: true });
  if (login.status !== "success") throw new Error(`login refused: ${JSON.stringify(login)}`);
  const playerId = login.result.playerId;
  table.on("Chat", (record) => console.log(`CHAT ${JSON.stringify(record)}`));
  const subscribed = await request(table, "SubscribeRoom", { playerId, roomId, productName: product });
  if (subscribed.status !== "success") throw new Error(`subscribe refused: ${JSON.stringify(subscribed)}`);
  if (buyIn) {
    let seated = false;
    for (let seatIndex = 0; seatIndex < 10 && !seated; seatIndex++) {
      const join = await request(table, "JoinRoom", { playerId, roomId, chips: Number(buyIn), seatIndex, productName: product });
      seated = join.status === "success";
    }
    if (!seated) throw new Error("no free seat");
  }
  console.log("READY");

  const input = readline.createInterface({ input: process.stdin });
  input.on("line", async (message) => {
    const answer = await request(table, "Chat", { playerId, roomId, message, productName: product });
    if (answer.status !== "success") console.log(`FAILED Chat ${JSON.stringify(answer)}`);
  });
  input.on("close", () => {
    manager.engine && manager.engine.close();
    process.exit(0);
  });
}

main().catch((err) => {
  console.error(err.message);
  process.exit(1);
});
