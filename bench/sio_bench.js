// The reference JavaScript client (socket.io-client 4) measured exactly as bench/sio_bench.cpp
// measures ours; prints one JSON object.
//   node bench/sio_bench.js URL [--events N] [--round-trips N] [--rate PER_S] [--seconds S]
"use strict";
const path = require("path");
const { io } = require(path.join(__dirname, "..", "tests", "peers", "node_modules", "socket.io-client"));

const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? Number(argv[i + 1]) : fallback;
};
const url = argv[0];
const events = opt("--events", 200000);
const roundTrips = opt("--round-trips", 20000);
const rate = opt("--rate", 1000);
const seconds = opt("--seconds", 3);

const payload = {
  roomId: "room-7f3a", playerId: "player-1234", seatIndex: 3, betAmount: "1500", action: 4,
  cards: ["AS", "KD"], totalTablePotAmount: 12750.5,
};
const now = () => Number(process.hrtime.bigint()) / 1e9;
const waitFor = (fn) => new Promise((resolve) => fn(resolve));

async function main() {
  const socket = io(url + "/bench", { transports: ["websocket"] });
  await waitFor((done) => socket.once("connect", done));

  await waitFor((done) => {
    let got = 0;
    socket.on("blast", () => { if (++got === 1000) { socket.off("blast"); done(); } });
    socket.emit("blast", 1000, payload);
  });

  const cpuMicros = () => { const u = process.cpuUsage(); return u.user + u.system; };
  let start = now();
  let cpu = cpuMicros();
  let received = 0;
  await waitFor((done) => {
    socket.on("blast", (p) => { if (typeof p === "object" && ++received === events) done(); });
    socket.emit("blast", events, payload);
  });
  const receivePerS = received / (now() - start);
  const receiveCpu = (cpuMicros() - cpu) / received;
  socket.off("blast");

  const before = await socket.emitWithAck("count");
  start = now();
  cpu = cpuMicros();
  for (let i = 0; i < events; i++) socket.emit("sink", payload);
  const after = await socket.emitWithAck("count");
  const sendPerS = (after - before - 1) / (now() - start);
  const sendCpu = (cpuMicros() - cpu) / events;

  start = now();
  let done = 0;
  await waitFor((resolve) => {
    const next = () => socket.emit("echo", payload, () => { if (++done < roundTrips) next(); else resolve(); });
    next();
  });
  const rttPerS = done / (now() - start);

  const total = Math.round(rate * seconds);
  const latencies = [];
  await waitFor((resolve) => {
    let sent = 0;
    start = now();
    const timer = setInterval(() => {
      const due = Math.min(total, Math.floor((now() - start) * rate) + 1);
      for (; sent < due; sent++) {
        const t0 = now();
        socket.emit("echo", payload, () => {
          latencies.push((now() - t0) * 1e6);
          if (latencies.length === total) resolve();
        });
      }
      if (sent >= total) clearInterval(timer);
    }, 1);
  });
  latencies.sort((a, b) => a - b);
  const median = latencies[Math.floor(latencies.length / 2)];
  const p99 = latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * 0.99))];
  process.stdout.write(JSON.stringify({
    client: "js", receive_per_s: Math.round(receivePerS), send_per_s: Math.round(sendPerS),
    round_trips_per_s: Math.round(rttPerS), latency_median_us: +median.toFixed(1), latency_p99_us: +p99.toFixed(1),
    receive_cpu_us: +receiveCpu.toFixed(2), send_cpu_us: +sendCpu.toFixed(2),
  }) + "\n");
  socket.disconnect();
}
main().catch((e) => { console.error(e); process.exit(1); });
