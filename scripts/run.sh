#!/usr/bin/env bash
# Builds the app and runs it against a practice server started for it on this machine.
#   scripts/run.sh [app arguments...]
# Set QUILLMARK_SERVER_URL to use a server that is already running instead.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_BUILD_DIR:-$top/build}
bash "$top/scripts/bootstrap.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target quillmark >/dev/null

server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; true; }
trap cleanup EXIT

if [ -z "${QUILLMARK_SERVER_URL:-}" ] && [ -f "$top/server/src/index.js" ]; then
  port=${QM_PORT:-3000}
  log=$(mktemp)
  node "$top/server/src/index.js" --port "$port" >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    line=$(grep -m1 '^practice server listening on ' "$log" || true)
    [ -n "$line" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$log"; exit 1; }
    sleep 0.1
  done
  [ -n "$line" ] || { echo "run: the practice server did not start"; cat "$log"; exit 1; }
  export QUILLMARK_SERVER_URL=${line#practice server listening on }
  echo "run: $line (log: $log)"
fi

# Without a display, draw offscreen (the window then only exists in memory).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display found; starting offscreen (set DISPLAY to see the window)"
  export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
fi
"$build/src/app/quillmark" "$@"
