#!/usr/bin/env bash
# Runs a program on a virtual display of its own and exits with its status;
# exits with 77, which CTest shows as skipped, where Xvfb is not installed.
# Xvfb picks a free display itself and writes its number once it listens, so
# that tests running side by side never share one.
#   on_virtual_display.sh <program> [arguments...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
limit=30
end=$((SECONDS + limit))
until [ -s "$work/display" ]; do
  kill -0 $xvfb 2>/dev/null || { echo "FAIL: Xvfb ended: $(cat "$work/xvfb.log")" >&2; exit 1; }
  [ "$SECONDS" -lt "$end" ] || { echo "FAIL: waited $limit s for Xvfb to choose a display" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -1 "$work/display") "$@"
