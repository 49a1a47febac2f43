#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the native, 32-bit and sanitized
# flavours through their presets (warnings are errors) and runs every test in
# each, then fuzzes the desktop fit for a minute. CMAKE_BUILD_PARALLEL_LEVEL
# sets how many jobs build and test at once; one per core without it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

for flavour in native m32 asan; do
  cmake --preset "$flavour" >/dev/null
  cmake --build --preset "$flavour" -j "$jobs"
  ctest --preset "$flavour" -j "$jobs"
done
scripts/fuzz.sh 60
echo "All tests passed."
