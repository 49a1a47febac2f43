#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the native flavour and runs the main
# job: the desktop fit on the sample raw measurements (field norm 48).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j "$(nproc)"
build/native/bin/vexorfit 48 samples/magnetometer.txt
