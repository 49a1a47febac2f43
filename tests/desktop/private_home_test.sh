#!/usr/bin/env bash
# on_virtual_display.sh runs its program with a home of the program's own:
# with the user's home and folders holding a list of recently used files and
# the toolkit's settings, as after a session of vexor, each folder that the
# program is given (home, settings, data, state, cache, runtime) exists,
# lies outside the user's and holds no file, the runtime folder is private
# to its owner, and two runs get folders of their own.
#   private_home_test.sh <on_virtual_display.sh>
set -u
wrapper=$1
fail() { echo "FAIL: $*"; exit 1; }
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/.local/share" "$user/.config/gtk-3.0" "$user/.cache" "$user/.local/state" "$user/runtime"
echo '<xbel version="1.0"/>' >"$user/.local/share/recently-used.xbel"
printf '[Settings]\ngtk-cursor-blink = false\n' >"$user/.config/gtk-3.0/settings.ini"

# Runs in the wrapper; prints the home it was given.
probe='
for name in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  dir=${!name:-}
  [ -d "$dir" ] || { echo "$name is not a folder: \"$dir\""; exit 1; }
  case $(realpath "$dir")/ in "$USER_HOME"/*) echo "$name lies in the user'\''s home: $dir"; exit 1 ;; esac
  files=$(find "$dir" -type f)
  [ -z "$files" ] || { echo "$name holds files: $files"; exit 1; }
done
[ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || { echo "XDG_RUNTIME_DIR is open to others"; exit 1; }
echo "$HOME"'
given() {
  USER_HOME=$(realpath "$user") HOME=$user XDG_CONFIG_HOME=$user/.config XDG_DATA_HOME=$user/.local/share \
    XDG_STATE_HOME=$user/.local/state XDG_CACHE_HOME=$user/.cache XDG_RUNTIME_DIR=$user/runtime \
    "$wrapper" bash -c "$probe"
}
first=$(given)
status=$?
[ "$status" -ne 77 ] || { echo "$first"; exit 77; }
[ "$status" -eq 0 ] || fail "$first"
second=$(given) || fail "$second"
[ "$first" != "$second" ] || fail "two runs share the home $first"
echo "private home: every folder the program is given is fresh and its own"
