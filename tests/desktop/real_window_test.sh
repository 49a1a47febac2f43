#!/usr/bin/env bash
# vexor in a real window: starts a virtual display and the program, and
# drives it with the keyboard as a user would. Types the field norm, chooses
# the sample through GTK's file chooser, presses "Calibrate", reads the 21
# result fields back through the clipboard and compares them with the
# headless runner; opens the About box from the system menu and closes it;
# ends with "Quit". Screenshots of the main dialog after the calibration and
# of the About box go to the screenshot folder.
#   real_window_test.sh <vexor> <vexorfit> <sample> <screenshot folder>
set -euo pipefail
vexor=$1 vexorfit=$2 sample=$3 shots=$4
fieldNorm=48

fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool xclip import; do command -v $tool >/dev/null || fail "$tool is not installed"; done

work=$(mktemp -d)
app=""
xvfb=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
for n in $(seq 90 140); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the virtual display did not start"

# Waits for a window with exactly this title and prints its id.
window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  fail "no window \"$1\""
}
# Whether the window with this title closes within the given tenths of a second.
closes() {
  for _ in $(seq "$2"); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
gone() { closes "$1" 100 || fail "window \"$1\" is still open"; }
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.2; }
focus() { xdotool windowfocus --sync "$1"; sleep 0.2; }

cp "$sample" "$work/sample.txt"
"$vexor" >"$work/vexor.log" 2>&1 &
app=$!
main=$(window "Orvanta 1.2")
focus "$main"

# The focus starts on "Calibrate"; the field norm is the 15th tab stop after it.
keys $(printf 'Tab %.0s' $(seq 15))
xdotool type --delay 40 "$fieldNorm"
# Back to "Open...": 14 tab stops before the field norm.
keys $(printf 'shift+Tab %.0s' $(seq 14)) Return
chooser=$(window "Open")
focus "$chooser"
sleep 0.5
# Typing a path opens the chooser's location field. Under load the first
# Return may only take the name's completion, so it is repeated while the
# chooser stays open.
xdotool type --delay 40 "$work/sample.txt"
sleep 0.5
for _ in 1 2 3; do
  keys Return
  closes "Open" 30 && break
done
gone "Open"
focus "$main"
keys shift+Tab Return

# The result fields in tab order: b, A^-1 by rows, then, after the field
# norm and "Quit", A by rows. Entering a field selects its text.
read_field() {
  printf '' | xclip -selection clipboard
  keys ctrl+a ctrl+c
  for _ in $(seq 50); do
    text=$(xclip -o -selection clipboard 2>/dev/null) || true
    [ -n "$text" ] && { echo "$text"; return; }
    sleep 0.1
  done
}
keys Tab Tab Tab
shown=()
for k in $(seq 0 11); do
  shown+=("$(read_field)")
  keys Tab
done
keys Tab Tab
for k in $(seq 0 8); do
  shown+=("$(read_field)")
  [ "$k" -lt 8 ] && keys Tab
done
mkdir -p "$shots"
import -window "$main" "$shots/main-dialog.png"

# vexorfit prints b, then A and A^-1 by columns; the fields were read by rows.
mapfile -t fit < <("$vexorfit" "$fieldNorm" "$work/sample.txt")
[ "${#fit[@]}" -eq 21 ] || fail "vexorfit gave ${#fit[@]} lines"
expected=("${fit[0]}" "${fit[1]}" "${fit[2]}")
for row in 0 1 2; do for col in 0 1 2; do expected+=("${fit[12 + row + 3 * col]}"); done; done
for row in 0 1 2; do for col in 0 1 2; do expected+=("${fit[3 + row + 3 * col]}"); done; done
for k in $(seq 0 20); do
  [ "${shown[$k]}" = "${expected[$k]}" ] || fail "field $k shows '${shown[$k]}', the fit gives '${expected[$k]}'"
done

# The About box from the system menu: Alt+Space, then its access key.
keys alt+space
sleep 0.3
keys a
about=$(window "About Orvanta")
sleep 0.3
import -window "$about" "$shots/about-box.png"
focus "$about"
keys Return
gone "About Orvanta"

# "Quit" is 9 tab stops before the last field of A.
focus "$main"
keys $(printf 'shift+Tab %.0s' $(seq 9)) Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "vexor did not end after Quit"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "vexor ended with status $status"
echo "real window: all checks passed"
