#!/usr/bin/env bash
# Compares our Socket.IO client with the reference JavaScript client (bench/sio_compare.js):
# a short check of each against the real socket.io server, then rounds of runs against a fresh
# minimal server each (bench/peers/ws_server.js), the clients' order alternating; prints the
# medians with the ratios and the server's CPU beside them.
#   bench/run_socketio.sh [--rounds N] [--no-log] [--runs-json FILE] [sio_bench options...]
#     e.g. --events 100000 --round-trips 10000 --rate 500
#   QM_BUILD_DIR  build folder holding bench/sio_bench (default <repo>/build; built if needed)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_BUILD_DIR:-$top/build}
if [ ! -d "$top/tests/peers/node_modules/socket.io" ]; then
  (cd "$top/tests/peers" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target sio_bench -j6 >/dev/null

exec node "$top/bench/sio_compare.js" --cpp "$build/bench/sio_bench" "$@"
