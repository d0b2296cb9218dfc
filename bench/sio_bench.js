// The reference JavaScript client (socket.io-client 4) measured exactly as bench/sio_bench.cpp
// measures ours: the same phases, the same checks (exit code 1 when something is missing or
// wrong), the client's CPU time (user + system, process.cpuUsage()) per event and the server's
// CPU time per phase when the server reports it ("stats"). Prints one JSON object.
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
const payloadText = JSON.stringify(payload);
const same = (value) => JSON.stringify(value) === payloadText;
const now = () => Number(process.hrtime.bigint()) / 1e9;
const cpuMicros = () => { const u = process.cpuUsage(); return u.user + u.system; };
const systemMicros = () => process.cpuUsage().system;
const fail = (what) => { console.error(`sio_bench.js: ${what}`); process.exit(1); };

// Resolves with what `fn` hands to its callback, or fails after `ms`.
function waitFor(fn, what, ms = 120000) {
  return new Promise((resolve) => {
    const limit = setTimeout(() => fail(what), ms);
    fn((value) => { clearTimeout(limit); resolve(value); });
  });
}

// The server's CPU time in microseconds, or NaN when it does not tell.
async function serverCpu(socket) {
  const stats = await waitFor((done) => socket.emit("stats", done), "no answer to stats", 20000);
  return stats && typeof stats.cpu_us === "number" ? stats.cpu_us : NaN;
}

const round = (v, digits) => (Number.isFinite(v) ? +v.toFixed(digits) : null);

async function main() {
  const socket = io(url + "/bench", { transports: ["websocket"] });
  await waitFor((done) => socket.once("connect", done), `could not connect to ${url}`, 20000);

  // Warm-up: some of each phase, so that caches and compiled code (the server's too) are in
  // steady state before anything is measured.
  const warm = 5000;
  await waitFor((done) => {
    let got = 0;
    socket.on("blast", (p) => {
      if (!same(p)) fail("a pushed event differs from the payload asked for");
      if (++got === warm) { socket.off("blast"); done(); }
    });
    socket.emit("blast", warm, payload);
  }, "the warm-up events did not all arrive");
  for (let i = 0; i < warm; i++) socket.emit("sink", payload);
  await waitFor((done) => {
    let echoes = 0;
    for (let i = 0; i < warm / 5; i++) socket.emit("echo", payload, () => { if (++echoes === warm / 5) done(); });
  }, "the warm-up acknowledgements did not all come back");

  let server = await serverCpu(socket);
  let start = now();
  let cpu = cpuMicros();
  let received = 0;
  let last = null;
  await waitFor((done) => {
    socket.on("blast", (p) => {
      if (typeof p === "object" && ++received === events) { last = p; done(); }
    });
    socket.emit("blast", events, payload);
  }, "the pushed events did not all arrive");
  const receiveS = now() - start;
  const receiveCpu = (cpuMicros() - cpu) / received;
  const serverReceive = (await serverCpu(socket)) - server;
  if (!same(last)) fail("the last pushed event differs from the payload");
  socket.off("blast");

  const before = await waitFor((done) => socket.emit("count", done), "no answer to count");
  server = await serverCpu(socket);
  start = now();
  cpu = cpuMicros();
  for (let i = 0; i < events; i++) socket.emit("sink", payload);
  const after = await waitFor((done) => socket.emit("count", done), "no answer to the second count");
  const sendS = now() - start;
  const sendCpu = (cpuMicros() - cpu) / events;
  const serverSend = (await serverCpu(socket)) - server;
  // Between the two counts: the "stats" request, the events and the second count.
  if (after - before !== events + 2) fail("the server did not count every event sent");

  server = await serverCpu(socket);
  start = now();
  const system = systemMicros();
  cpu = cpuMicros();
  let done = 0;
  let echoed = true;
  await waitFor((resolve) => {
    const next = () => socket.emit("echo", payload, (...a) => {
      echoed = echoed && a.length === 1 && same(a[0]);
      if (++done < roundTrips) next(); else resolve();
    });
    next();
  }, "the round trips did not all come back");
  const rttS = now() - start;
  const rttCpu = (cpuMicros() - cpu) / done;
  const rttSystem = (systemMicros() - system) / done;
  const serverRtt = (await serverCpu(socket)) - server;
  if (!echoed) fail("an acknowledgement differs from what was sent");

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
  }, "the paced acknowledgements did not all come back");
  latencies.sort((a, b) => a - b);
  const median = latencies[Math.floor(latencies.length / 2)];
  const p99 = latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * 0.99))];
  process.stdout.write(JSON.stringify({
    client: "js", log: false, receive_per_s: Math.round(received / receiveS), send_per_s: Math.round(events / sendS),
    round_trips_per_s: Math.round(done / rttS), latency_median_us: round(median, 1), latency_p99_us: round(p99, 1),
    receive_cpu_us: round(receiveCpu, 3), send_cpu_us: round(sendCpu, 3), rtt_cpu_us: round(rttCpu, 3),
    rtt_system_us: round(rttSystem, 3),
    server_receive_cpu_us: round(serverReceive / received, 3), server_send_cpu_us: round(serverSend / events, 3),
    server_rtt_cpu_us: round(serverRtt / done, 3),
    server_receive_busy: round(serverReceive / 1e6 / receiveS, 3), server_send_busy: round(serverSend / 1e6 / sendS, 3),
    server_rtt_busy: round(serverRtt / 1e6 / rttS, 3),
  }) + "\n");
  socket.disconnect();
}
main().catch((e) => { console.error(e); process.exit(1); });
