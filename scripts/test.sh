#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both flavours and runs every test,
# then the native tests again under AddressSanitizer and UBSan, and fuzzes the
# desktop fit for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

build_and_test() {
  local dir=build/$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

build_and_test native
build_and_test m32 -DCMAKE_TOOLCHAIN_FILE=cmake/m32.cmake
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build_and_test asan -DVEXOR_SANITIZE=ON
scripts/fuzz.sh 60
echo "All tests passed."
