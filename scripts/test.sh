#!/usr/bin/env bash
# Builds everything and runs every test: qmllint over the QML, the C++ suites (CTest), the
# same suites built with AddressSanitizer and UndefinedBehaviorSanitizer, the practice server's
# own tests (node --test) and the bounded fuzz runs. Installs what is missing first.
#   scripts/test.sh [ctest arguments, given to both C++ runs...]
#   QM_BUILD_DIR            build folder (default <repo>/build)
#   QM_SANITIZE_BUILD_DIR   the sanitizer build's folder (default <build folder>-asan)
#   QM_SANITIZE=0           skips the sanitizer build and run
#   QM_FORMAT_CHECK=0       skips the check that the C++ files are formatted (scripts/format.sh --check)
set -uo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_BUILD_DIR:-$top/build}
bash "$top/scripts/bootstrap.sh" || exit 1

jobs=$(nproc)
built=$SECONDS
# Warnings are errors here (QM_WERROR); a developer's own build keeps them as warnings.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" >"$build.build.log" 2>&1 \
  || { grep -E -B2 -A12 'error|Error' "$build.build.log" | head -n 200; echo "test: build failed"; exit 1; }
echo "== build ($build) done in $((SECONDS - built)) s"

passed=0; failed=0
suite() { # suite NAME COMMAND...
  local name=$1 start=$SECONDS; shift
  echo "== $name"
  if "$@"; then
    passed=$((passed + 1)); echo "== $name passed in $((SECONDS - start)) s"
  else
    failed=$((failed + 1)); echo "== $name FAILED after $((SECONDS - start)) s"
  fi
}

# The QML against the types of its modules (qmllint, half a second): an unqualified name or a
# type that does not resolve fails it. The build writes the command (qml/CMakeLists.txt).
suite "QML (qmllint)" sh "$build/qml_lint.sh"

# The C++ files as the repository's .clang-format writes them (clang-format 14).
if [ "${QM_FORMAT_CHECK:-1}" = 1 ]; then
  suite "formatting (clang-format)" bash "$top/scripts/format.sh" --check
fi

# A private session for the C++ suites: a D-Bus session bus with an unlocked Secret Service
# keyring (the credential store) and a PulseAudio server with a null sink (sound playback).
#   run_ctest BUILD_DIR [ctest arguments...]
run_ctest() {
  local dir=$1; shift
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
    exit $rc' "$dir" "$jobs" "$@"
  local rc=$?
  rm -rf "$tmp"
  return $rc
}
suite "C++ suites (ctest)" run_ctest "$build" "$@"

# The same suites built with clang, AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, stopping at the first report, in the same private session. The
# journeys (tests/play) are left out: each plays the real window on its own X server in real
# time. The end-to-end suite (tests/e2e, the whole app against the practice server) is in.
san_build=${QM_SANITIZE_BUILD_DIR:-$build-asan}
sanitized() {
  cmake -S "$top" -B "$san_build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQM_SANITIZE=ON -DQM_WERROR=ON -DQM_BUILD_JOURNEYS=OFF -DQM_BUILD_BENCH=OFF \
    >"$san_build.configure.log" 2>&1 || { cat "$san_build.configure.log"; return 1; }
  cmake --build "$san_build" -j"$jobs" >"$san_build.build.log" 2>&1 \
    || { grep -E -B2 -A12 'error|Error' "$san_build.build.log" | head -n 200; echo "test: sanitizer build failed"; return 1; }
  # Qt is built without frame pointers: the slow unwinder gives whole allocation stacks, which
  # the leak suppressions (memory Qt itself keeps at exit) are matched against.
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_ctest "$san_build" "$@"
}
if [ "${QM_SANITIZE:-1}" != 0 ]; then
  suite "C++ suites with ASan and UBSan (ctest)" sanitized "$@"
fi

if [ -f "$top/server/package.json" ]; then
  suite "practice server (node --test)" bash -c "cd '$top/server' && npm test --silent"
fi
if [ -x "$top/scripts/fuzz.sh" ]; then
  suite "fuzzing" env QM_WERROR=ON "$top/scripts/fuzz.sh"
fi

echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
