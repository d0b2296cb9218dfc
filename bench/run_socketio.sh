#!/usr/bin/env bash
# Runs the Socket.IO client benchmark and the reference JavaScript client's against one local
# server (tests/peers/server.js on 127.0.0.1) in one run, and prints a table with the ratios.
#   bench/run_socketio.sh [sio_bench options...]     e.g. --events 100000 --rate 500
#   QM_BUILD_DIR  build folder holding bench/sio_bench (default <repo>/build; built if needed)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_BUILD_DIR:-$top/build}
if [ ! -d "$top/tests/peers/node_modules/socket.io" ]; then
  (cd "$top/tests/peers" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target sio_bench -j"$(nproc)" >/dev/null

out=$(mktemp -d)
node "$top/tests/peers/server.js" >"$out/server.txt" 2>"$out/server.err" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 100); do grep -q PORT "$out/server.txt" 2>/dev/null && break; sleep 0.1; done
port=$(awk '/PORT/ {print $2}' "$out/server.txt")
[ -n "$port" ] || { echo "bench: the server did not start"; cat "$out/server.err"; exit 1; }
url="http://127.0.0.1:$port"

# The clients take turns against the same server process; each runs every measurement.
"$build/bench/sio_bench" "$url" "$@" >"$out/cpp.json"
node "$top/bench/sio_bench.js" "$url" "$@" >"$out/js.json"
"$build/bench/sio_bench" "$url" "$@" --log >"$out/cpp_log.json"

node - "$out/cpp.json" "$out/js.json" "$out/cpp_log.json" <<'JS'
const fs = require("fs");
const [cpp, js, cppLog] = process.argv.slice(2).map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
const rows = [
  ["events/s received (server push)", "receive_per_s", true],
  ["events/s sent (until counted)", "send_per_s", true],
  ["ack round trips/s (one at a time)", "round_trips_per_s", true],
  ["ack latency median (us)", "latency_median_us", false],
  ["ack latency p99 (us)", "latency_p99_us", false],
  ["client CPU per received event (us)", "receive_cpu_us", false],
  ["client CPU per sent event (us)", "send_cpu_us", false],
];
const pad = (s, n) => String(s).padEnd(n);
const num = (v) => String(v).padStart(12);
console.log(pad("measure", 36) + num("C++") + num("JS ref") + num("C++/JS") + num("C++ +log"));
for (const [label, key, higherIsBetter] of rows) {
  const ratio = (cpp[key] / js[key]).toFixed(2) + "x";
  console.log(pad(label, 36) + num(cpp[key]) + num(js[key]) + num(ratio) + num(cppLog[key]));
}
console.log("(throughput: higher is better; latency and CPU: lower is better, C++/JS below 1 means less)");
JS
