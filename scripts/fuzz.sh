#!/usr/bin/env bash
# Fuzzes the desktop fit (its file reader, number reader and entry point)
# with clang's libFuzzer under AddressSanitizer and UBSan: first replays every
# input kept in tests/desktop/fit/fuzz/regressions, then runs for a bounded
# time (seconds, default 60). A crash, leak, hang or sanitizer report fails;
# the input that caused it is copied into the regressions folder to be kept.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzz=tests/desktop/fit/fuzz
out=build/fuzz
mkdir -p "$out/corpus" "$out/artifacts"
clang++ -std=c++17 -O1 -g -Wall -Wextra -Werror -ffp-contract=off \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Idesktop/fit desktop/fit/*.cpp "$fuzz/fit_fuzzer.cpp" -llapack -lblas -o "$out/fit_fuzzer"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export TMPDIR=${TMPDIR:-/tmp}
options=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -artifact_prefix="$out/artifacts/")

"$out/fit_fuzzer" "${options[@]}" -runs=0 "$fuzz/regressions" "$fuzz/seeds"

rm -f "$out"/artifacts/*
if ! "$out/fit_fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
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
