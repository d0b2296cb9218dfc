#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites (CTest), the practice server's own
# tests (node --test) and the bounded fuzz runs. Installs what is missing first.
#   scripts/test.sh [ctest arguments...]
set -uo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_BUILD_DIR:-$top/build}
bash "$top/scripts/bootstrap.sh" || exit 1

jobs=$(nproc)
# Warnings are errors here (QM_WERROR); a developer's own build keeps them as warnings.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" >"$build.build.log" 2>&1 \
  || { grep -E -B2 -A12 'error|Error' "$build.build.log" | head -n 200; echo "test: build failed"; exit 1; }

passed=0; failed=0
suite() { # suite NAME COMMAND...
  local name=$1; shift
  echo "== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "== $name FAILED"; fi
}

# A private session for the C++ suites: a D-Bus session bus with an unlocked Secret Service
# keyring (the credential store) and a PulseAudio server with a null sink (sound playback).
run_ctest() {
  local tmp; tmp=$(mktemp -d)
  mkdir -p "$tmp/data" "$tmp/run" "$tmp/home"; chmod 700 "$tmp/run"
  XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/home/.config \
  QM_TEST_TMP=$tmp dbus-run-session -- bash -c '
    eval "$(printf quillmark-ci | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
    export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --disable-shm=yes \
      --load="module-null-sink sink_name=null" --load="module-native-protocol-unix" \
      >/dev/null 2>&1 || echo "test: no PulseAudio server; sound tests play to no device"
    cd "$0" && ctest --output-on-failure -j"$1" --timeout 300 "${@:2}"
    rc=$?
    pactl exit >/dev/null 2>&1
    exit $rc' "$build" "$jobs" "$@"
  local rc=$?
  rm -rf "$tmp"
  return $rc
}
suite "C++ suites (ctest)" run_ctest "$@"

if [ -f "$top/server/package.json" ]; then
  suite "practice server (node --test)" bash -c "cd '$top/server' && npm test --silent"
fi
if [ -x "$top/scripts/fuzz.sh" ]; then
  suite "fuzzing" env QM_WERROR=ON "$top/scripts/fuzz.sh"
fi

echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
