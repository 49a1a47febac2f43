#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the native flavour and runs the main
# job: the dialog program vexor, which needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "vexor opens a window and needs a display (DISPLAY is not set)." >&2
  echo "Without one, the same fit runs as: build/native/bin/vexorfit 48 samples/magnetometer.txt" >&2
  exit 1
fi
exec build/native/bin/vexor
