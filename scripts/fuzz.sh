#!/usr/bin/env bash
# Fuzzes the desktop fit (its file reader, number reader and entry point)
# with clang's libFuzzer under AddressSanitizer and UBSan: builds the fuzz
# preset, replays every input kept in tests/desktop/fit/fuzz/regressions and
# the seeds (its CTest test), then runs for a bounded time (seconds, default
# 60). A crash, leak, hang or sanitizer report fails; the input that caused it
# is copied into the regressions folder to be kept. CMAKE_BUILD_PARALLEL_LEVEL
# sets how many jobs build; one per core without it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
fuzz=tests/desktop/fit/fuzz
out=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export TMPDIR=${TMPDIR:-/tmp}
options=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -artifact_prefix="$out/artifacts/")

mkdir -p "$out/corpus" "$out/artifacts"
rm -f "$out"/artifacts/*
if ! "$out/bin/fit_fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
       "$out/corpus" "$fuzz/seeds" "$fuzz/regressions" >"$out/fuzz.log" 2>&1; then
  tail -40 "$out/fuzz.log"
  for artifact in "$out"/artifacts/*; do
    [ -e "$artifact" ] && cp "$artifact" "$fuzz/regressions/"
  done
  echo "Fuzzing failed; the input is kept in $fuzz/regressions." >&2
  exit 1
fi
grep -E '^stat::number_of_executed_units' "$out/fuzz.log" || true
echo "Fuzzing passed."
