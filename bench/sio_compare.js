// Compares our Socket.IO client (sio_bench) with the reference JavaScript client
// (bench/sio_bench.js) fairly, and prints a table of medians with the ratios:
//   - first each client makes a short run against the real socket.io 4 server
//     (tests/peers/server.js): the figures come from a minimal server, so this is the check
//     that the client speaks to socket.io itself;
//   - then `--rounds` rounds, each client run against a fresh minimal server
//     (bench/peers/ws_server.js), the clients' order alternating from round to round
//     (C++ then JS, JS then C++, ...), our client with the per-packet log on last in one round
//     and first in the next;
//   - the server's CPU per phase (from its "stats" answers) and per run (its own figure when
//     stopped) stand beside the clients' figures, so a reader sees whether it set the pace.
//
//   node bench/sio_compare.js --cpp PATH [--rounds N] [--no-log] [--runs-json FILE] [client options]
// Client options (--events, --round-trips, --rate, --seconds) go to every measured run.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");

const top = path.join(__dirname, "..");
const argv = process.argv.slice(2);
const take = (name, fallback) => {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  const value = argv[i + 1];
  argv.splice(i, 2);
  return value;
};
const takeFlag = (name) => {
  const i = argv.indexOf(name);
  if (i >= 0) argv.splice(i, 1);
  return i >= 0;
};
const cppPath = take("--cpp", path.join(top, "build", "bench", "sio_bench"));
const rounds = Number(take("--rounds", 4));
const runsJson = take("--runs-json", null);
const withLog = !takeFlag("--no-log");
const clientArgs = argv;
const checkArgs = ["--events", "2000", "--round-trips", "200", "--rate", "500", "--seconds", "0.4"];

const clients = {
  cpp: { label: "C++", command: cppPath, before: [], after: [] },
  js: { label: "JS ref", command: process.execPath, before: [path.join(__dirname, "sio_bench.js")], after: [] },
  cppLog: { label: "C++ +log", command: cppPath, before: [], after: ["--log"] },
};

// Starts a server script; resolves with the process and its URL once it prints its port.
function startServer(script) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [script], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    let err = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /PORT (\d+)/.exec(out);
      if (m && !child.url) {
        child.url = `http://127.0.0.1:${m[1]}`;
        resolve(child);
      }
    });
    child.stderr.on("data", (d) => { err += d; });
    child.output = () => out;
    child.on("exit", (code) => { if (!child.url) reject(new Error(`${script} exited (${code}): ${err}`)); });
  });
}

// Stops a server; resolves with the CPU time it reported (microseconds), or null.
function stopServer(child) {
  return new Promise((resolve) => {
    child.on("exit", () => {
      const m = /CPU (\d+)/.exec(child.output());
      resolve(m ? Number(m[1]) : null);
    });
    child.kill("SIGTERM");
  });
}

// Runs one client to its end; resolves with its JSON line, rejects with its error text.
function runClient(client, url, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(client.command, [...client.before, url, ...args, ...client.after], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    let err = "";
    child.stdout.on("data", (d) => { out += d; });
    child.stderr.on("data", (d) => { err += d; });
    child.on("exit", (code) => {
      if (code !== 0) return reject(new Error(`${client.label} failed (${code}): ${err.trim()}`));
      try {
        resolve(JSON.parse(out.trim().split("\n").pop()));
      } catch {
        reject(new Error(`${client.label} printed no result: ${out}${err}`));
      }
    });
  });
}

async function measured(key) {
  const server = await startServer(path.join(__dirname, "peers", "ws_server.js"));
  const started = Date.now();
  try {
    const result = await runClient(clients[key], server.url, clientArgs);
    result.seconds = (Date.now() - started) / 1000;
    result.server_run_cpu_ms = (await stopServer(server)) / 1000;
    return result;
  } catch (e) {
    server.kill("SIGTERM");
    throw e;
  }
}

const median = (values) => {
  const v = values.filter((x) => typeof x === "number" && Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return null;
  const mid = Math.floor(v.length / 2);
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
};

async function main() {
  // The check against socket.io itself.
  const checked = [];
  for (const key of ["cpp", "js"]) {
    const server = await startServer(path.join(top, "tests", "peers", "server.js"));
    try {
      await runClient(clients[key], server.url, checkArgs);
      checked.push(`${clients[key].label} ok`);
    } finally {
      server.kill("SIGTERM");
    }
  }
  console.log(`against socket.io 4 (tests/peers/server.js, short run): ${checked.join(", ")}`);

  const runs = { cpp: [], js: [], cppLog: [] };
  const order = [];
  for (let r = 0; r < rounds; r++) {
    const keys = r % 2 === 0 ? ["cpp", "js"] : ["js", "cpp"];
    if (withLog) (r % 2 === 0 ? keys.push("cppLog") : keys.unshift("cppLog"));
    for (const key of keys) {
      runs[key].push(await measured(key));
      order.push(clients[key].label);
    }
  }
  if (runsJson) fs.writeFileSync(runsJson, JSON.stringify(runs, null, 1));

  const rows = [
    ["events/s received (server push)", "receive_per_s", 0, ">= 2.5x"],
    ["events/s sent (until counted)", "send_per_s", 0, ">= 2.5x"],
    ["ack round trips/s (one at a time)", "round_trips_per_s", 0, ""],
    ["ack latency median (us)", "latency_median_us", 1, ""],
    ["ack latency p99 (us)", "latency_p99_us", 1, ""],
    ["client CPU per received event (us)", "receive_cpu_us", 2, "<= 0.3x"],
    ["client CPU per sent event (us)", "send_cpu_us", 2, ""],
    ["client CPU per round trip (us)", "rtt_cpu_us", 2, "<= 0.5x"],
    ["  of which system (kernel) (us)", "rtt_system_us", 2, ""],
    ["server CPU per pushed event (us)", "server_receive_cpu_us", 2, ""],
    ["server CPU per counted event (us)", "server_send_cpu_us", 2, ""],
    ["server CPU per round trip (us)", "server_rtt_cpu_us", 2, ""],
    ["server busy while pushing (core)", "server_receive_busy", 2, ""],
    ["server busy while counting (core)", "server_send_busy", 2, ""],
    ["server busy in round trips (core)", "server_rtt_busy", 2, ""],
    ["server CPU per run (ms)", "server_run_cpu_ms", 0, ""],
  ];
  const pad = (s, n) => String(s).padEnd(n);
  const cell = (v, digits) => String(v === null ? "-" : v.toFixed(digits)).padStart(11);
  const keys = withLog ? ["cpp", "js", "cppLog"] : ["cpp", "js"];
  // The two clients of one round ran one right after the other, so their ratio is taken under
  // the same load of the machine: the median of those ratios and their range stand beside the
  // ratio of the medians.
  const paired = (key) => {
    const ratios = [];
    for (let r = 0; r < rounds; r++) {
      const a = runs.cpp[r] && runs.cpp[r][key];
      const b = runs.js[r] && runs.js[r][key];
      if (typeof a === "number" && typeof b === "number" && Number.isFinite(a) && Number.isFinite(b) && b) ratios.push(a / b);
    }
    return ratios;
  };
  const head = pad("measure (median of " + rounds + " runs each)", 38) + "C++".padStart(11)
    + "JS ref".padStart(11) + "C++/JS".padStart(9) + "budget".padStart(9) + "paired".padStart(8)
    + "range".padStart(13) + (withLog ? "C++ +log".padStart(11) : "");
  console.log(head);
  for (const [label, key, digits, budget] of rows) {
    const m = Object.fromEntries(keys.map((k) => [k, median(runs[k].map((run) => run[key]))]));
    const ratio = m.cpp !== null && m.js ? (m.cpp / m.js).toFixed(2) + "x" : "-";
    const ratios = paired(key);
    const pairedMedian = ratios.length ? median(ratios).toFixed(2) + "x" : "-";
    const range = ratios.length ? `${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)}` : "-";
    console.log(pad(label, 38) + cell(m.cpp, digits) + cell(m.js, digits) + ratio.padStart(9) + budget.padStart(9)
      + pairedMedian.padStart(8) + range.padStart(13) + (withLog ? cell(m.cppLog, digits) : ""));
  }
  // What our round trip would cost beside the reference's with no user time at all: its system
  // time (the loopback TCP and the wake-ups, which the reference client pays alike) over the
  // reference's whole CPU per round trip, round by round.
  const floors = [];
  for (let r = 0; r < rounds; r++) {
    const a = runs.cpp[r] && runs.cpp[r].rtt_system_us;
    const b = runs.js[r] && runs.js[r].rtt_cpu_us;
    if (Number.isFinite(a) && Number.isFinite(b) && b) floors.push(a / b);
  }
  if (floors.length)
    console.log(`round trip, C++ system time alone / JS CPU: paired median ${median(floors).toFixed(2)}x, `
      + `range ${Math.min(...floors).toFixed(2)}-${Math.max(...floors).toFixed(2)}`);
  console.log("(throughput: higher is better; latency and CPU: lower is better; a server busy near 1 core sets the pace;");
  console.log(" paired: the median of each round's C++/JS ratio, range: the lowest and highest of them)");
  console.log(`order of the runs, each against a fresh server: ${order.join(", ")}`);
}

main().catch((e) => { console.error(`bench: ${e.message}`); process.exit(1); });
