#!/usr/bin/env bash
# Builds every libFuzzer target in fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/), runs each for a bounded time with leak detection
# on, from its seeds (fuzz/corpus/<target>) with its dictionary (fuzz/<target>.dict) when they
# exist, and exits non-zero on any crash, leak, sanitizer report or build failure.
#   QM_FUZZ_SECONDS   seconds per target (default 30)
#   QM_FUZZ_BUILD_DIR build folder (default <repo>/build-fuzz)
#   QM_WERROR         ON: compiler warnings are errors (the test command sets it)
set -uo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QM_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${QM_FUZZ_SECONDS:-30}
jobs=$(nproc)

shopt -s nullglob
sources=("$top"/fuzz/*.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "fuzz: no targets"; exit 0
fi

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
mkdir -p "$build"
cmake -S "$top" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BUILD_APP=OFF -DQM_BUILD_TESTS=OFF \
  -DQM_WERROR="${QM_WERROR:-OFF}" \
  "-DCMAKE_C_FLAGS=$san -fsanitize=fuzzer-no-link" "-DCMAKE_CXX_FLAGS=$san -fsanitize=fuzzer-no-link" \
  "-DCMAKE_EXE_LINKER_FLAGS=$san" >"$build/configure.log" 2>&1 \
  || { tail -n 40 "$build/configure.log"; echo "fuzz: configure failed"; exit 1; }
cmake --build "$build" -j"$jobs" --target fuzz_targets >"$build/build.log" 2>&1 \
  || { grep -E -B2 -A12 'error' "$build/build.log" | head -n 120; echo "fuzz: build failed"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_LOGGING_RULES="*.debug=false"
failed=0
for src in "${sources[@]}"; do
  name=$(basename "$src" .cpp)
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$top/fuzz/corpus/$name" ] && seeds=("$top/fuzz/corpus/$name")
  # Event names and record keys (fuzz/record_seeds.js writes the seeds and dictionaries).
  dict=()
  [ -f "$top/fuzz/$name.dict" ] && dict=("-dict=$top/fuzz/$name.dict")
  log="$build/$name.log"
  echo "fuzz: $name for ${seconds}s"
  if "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$build/$name-" "${dict[@]}" \
       "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $name /"
    # The coverage reached: edges ("cov") and features ("ft") of the last status line.
    grep -E '^#[0-9]+' "$log" | tail -n 1 | sed "s/^/fuzz: $name /"
  else
    failed=1
    echo "fuzz: $name FAILED (log: $log)"
    grep -E -A30 'ERROR: |runtime error|SUMMARY' "$log" | head -n 60
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no crash, no leak"
exit "$failed"
