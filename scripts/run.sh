#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the dialog program vexor in the native
# flavour and runs it: the main job, which needs a display. Without one it
# builds the same fit's command-line runner instead and says how to run it.
# CMAKE_BUILD_PARALLEL_LEVEL sets how many jobs build; one per core without it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset native >/dev/null
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset native -j "$jobs" --target vexorfit
  echo "vexor opens a window and needs a display (DISPLAY is not set)." >&2
  echo "Without one, the same fit runs as: build/native/bin/vexorfit 48 samples/magnetometer.txt" >&2
  exit 1
fi
cmake --build --preset native -j "$jobs" --target vexor
exec build/native/bin/vexor
