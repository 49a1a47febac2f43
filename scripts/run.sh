#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the native flavour and runs the main
# job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j "$(nproc)"
build/native/bin/rootprint
