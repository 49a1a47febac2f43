#!/usr/bin/env bash
# Runs a program on a virtual display of its own and exits with its status;
# exits with 77, which CTest shows as skipped, where Xvfb (or, when asked for,
# the window manager) is not installed. Xvfb picks a free display itself and
# writes its number once it listens, so that tests running side by side never
# share one. The screen is 1280x1024 unless --screen says otherwise; with
# --window-manager, openbox manages the windows and keeps a strip free along
# the bottom (openbox-rc.xml), as a panel does. The program and the window
# manager get a home and settings, data, cache, state and runtime folders of
# their own, fresh each run, so that what the user did before (the files
# opened, the file chooser's settings) never changes a result.
#   on_virtual_display.sh [--screen WxH] [--window-manager] <program> [arguments...]
set -uo pipefail
screen=1280x1024 manager=""
while [ $# -gt 0 ]; do
  case $1 in
  --screen) screen=$2; shift 2 ;;
  --window-manager) manager=openbox; shift ;;
  *) break ;;
  esac
done
for tool in Xvfb ${manager:+openbox xprop}; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill $pid 2>/dev/null; done; rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state \
  XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }
# wait_for <what> <command...>: polls the command until it succeeds.
wait_for() {
  local what=$1 limit=30
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "waited $limit s for $what"
    sleep 0.1
  done
}
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_chosen() {
  [ -s "$work/display" ] && return 0
  kill -0 "${pids[0]}" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  return 1
}
wait_for "Xvfb to choose a display" display_chosen
export DISPLAY=:$(head -1 "$work/display")
if [ -n "$manager" ]; then
  openbox --config-file "$(realpath "$(dirname "$0")")/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # It announces the work area once it manages the screen.
  managing() {
    kill -0 "${pids[1]}" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q =
  }
  wait_for "openbox to manage the screen" managing
fi
"$@"
