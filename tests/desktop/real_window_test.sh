#!/usr/bin/env bash
# vexor in a real window: starts a virtual display and the program, and
# drives it with the keyboard as a user would. Checks the sizes in the
# window's icon; types the field norm; checks that the file chooser opens in
# the working folder and lists the names of its text files whatever their
# case, then opens in the folder of the file chosen last; chooses the
# sample, presses "Calibrate", reads the 21 result fields back through the
# clipboard and compares them with the headless runner; opens the About box
# from the system menu, dropped by Alt+Space and by a right-click on the
# title bar, and closes it; ends with "Quit". Screenshots of the main dialog
# after the calibration and of the About box go to the screenshot folder,
# and of the main dialog at display scales 1.5 and 2. On screens of
# 1280x1024 and 1920x1080, without and with a window manager that keeps a
# strip free as a panel does, and at display scales 1 to 3, the main dialog
# and the file chooser lie within the work area, the chooser at the room
# that its content needs in each of its views (its folder; Recent, listing
# recently used files from elsewhere; a search there; a name typed after
# Ctrl+L), and what is typed into the field at the far corner of the main
# dialog shows there. vexor runs with a home and folders of the test's own,
# where it leaves no file but the desktop's list of recently used files,
# and that list keeps what other programs put there.
#
# A busy machine makes every step slow, so no step assumes a delay: each one
# waits on what it needs (a window, the focus, a field's text, the clipboard)
# by polling, bounded by its own limit and by the test's overall limit, and
# says what it waited for when it gives up. A program that hangs or dies
# fails the step that waits on it.
#   real_window_test.sh <vexor> <vexorfit> <sample> <screenshot folder>
set -euo pipefail
vexor=$(realpath "$1") vexorfit=$2 sample=$3 shots=$4
fieldNorm=48
# The whole run stays within this many seconds; CTest's limit lies above it.
overallLimit=540
deadline=$((SECONDS + overallLimit))

work=$(mktemp -d)
app=""
xvfb=""
manager=""
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && mkdir -p "$shots" && import -window root "$shots/failure.png" 2>/dev/null; then
    echo "The screen as the test gave up: $shots/failure.png" >&2
  fi
  if [ -s "$work/vexor.log" ]; then echo "vexor's output:" >&2; cat "$work/vexor.log" >&2; fi
  exit 1
}
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb openbox xdotool xclip xprop xwininfo import identify cmp timeout; do
  command -v $tool >/dev/null || fail "$tool is not installed"
done

# An X client that does not answer in time is a failure, not a hang.
x() { timeout 20 "$@"; }

# wait_for <seconds> <what> <command...>: polls the command until it
# succeeds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  while ! "$@"; do
    # The program may have ended, as awaited, right after the check.
    if [ -n "$app" ] && ! kill -0 "$app" 2>/dev/null && ! "$@"; then
      local status=0
      wait "$app" || status=$?
      app=""
      fail "vexor ended with status $status while the test waited for $what"
    fi
    [ "$SECONDS" -lt "$end" ] || fail "waited $limit s for $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "the test's limit of $overallLimit s ran out while it waited for $what"
    sleep 0.1
  done
}

# A display of our own with a screen of the given size: Xvfb picks a free
# number itself and writes it out once it listens, so that tests running
# side by side never share one. It must not reset when its last client
# leaves: a client connecting during the reset is turned away.
display_chosen() {
  [ -s "$work/display" ] && return 0
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  return 1
}
display_up() { x xdotool getdisplaygeometry >/dev/null 2>&1; }
start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  wait_for 30 "Xvfb to choose a display" display_chosen
  export DISPLAY=:$(head -1 "$work/display")
  wait_for 30 "the virtual display $DISPLAY to start" display_up
}
stop_display() {
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}
# The window manager keeps a strip free along the bottom (openbox-rc.xml),
# and announces the work area once it manages the screen.
managing() {
  kill -0 "$manager" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
  x xprop -root _NET_WORKAREA 2>/dev/null | grep -q =
}
start_window_manager() {
  HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work \
    openbox --config-file "$(realpath "$(dirname "$0")")/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
  manager=$!
  wait_for 30 "openbox to manage the screen" managing
}
stop_window_manager() {
  kill "$manager"
  wait "$manager" 2>/dev/null || true
  manager=""
}
start_display 1280x1024

# The id of the visible window with exactly this title, empty if none.
window_id() { x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
shown() { [ -n "$(window_id "$1")" ]; }
not_shown() { ! shown "$1"; }
# Waits for the window with this title and sets $id to it.
wait_window() {
  wait_for 30 "the window \"$1\" to open" shown "$1"
  id=$(window_id "$1")
}
wait_gone() { wait_for 30 "the window \"$1\" to close $2" not_shown "$1"; }
# Whether the window has the focus; asks for it when not. Without a window
# manager nothing else moves the focus.
has_focus() {
  [ "$(x xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
  x xdotool windowfocus "$1" 2>/dev/null || true
  return 1
}
# Keys go where the focus is when they are sent, so each burst of keys
# waits for the focus on its window first; the program then takes them in
# order, however late.
focus() { wait_for 20 "the focus on $2" has_focus "$1"; }
keys() { x xdotool key --clearmodifiers --delay 30 "$@"; }
type_text() { x xdotool type --clearmodifiers --delay 30 "$1"; }

# Whether vexor shows a popup window of the given type: the system menu is
# a POPUP_MENU, a list of completions under a field a COMBO.
popup_shown() {
  local w
  for w in $(x xdotool search --onlyvisible --name '^vexor$' 2>/dev/null); do
    x xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "= _NET_WM_WINDOW_TYPE_$1\$" && return 0
  done
  return 1
}
menu_open() { popup_shown POPUP_MENU; }
no_completions() { ! popup_shown COMBO; }

# The focused field's text, read through the clipboard into $text: the
# clipboard first holds a marker of ours, so that a copy that has not yet
# happened never passes for the field's text. The keys after the field's
# name select what is read, the whole text without them.
marker="-- nothing copied --"
clipboard() { x xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
copied() {
  text=$(clipboard) || return 1
  [ "$text" != "$marker" ]
}
read_field() {
  local what=$1
  shift
  printf %s "$marker" | x xclip -selection clipboard >/dev/null 2>&1
  wait_for 10 "the marker on the clipboard" clipboard_is "$marker"
  keys "${@:-ctrl+a}" ctrl+c
  wait_for 20 "the text of $what on the clipboard" copied
}
# Reads the focused field until it holds the expected text (a completion
# may come late).
holds() {
  read_field "$1"
  [ "$text" = "$2" ]
}
wait_field() { wait_for 20 "$1 to hold '$2'" holds "$1" "$2"; }

# A screenshot of a window once it is drawn: a window not yet painted shows
# a single colour.
drawn() { import -window "$1" "$2" 2>/dev/null && [ "$(identify -format %k "$2")" -gt 8 ]; }
screenshot() { wait_for 30 "a screenshot of $3" drawn "$1" "$2"; }

# The home folder holds the desktop's list of recently used files, with
# fresh entries of another program's (older ones expire): text files in a
# folder far from vexor's, which Recent and a search list with their
# folder, and one that no longer exists. Caches go elsewhere, being the
# system's.
home=$work/home
recent=$home/.local/share/recently-used.xbel
earlier="$work/readings kept from an earlier session/of a sensor turned about every axis"
otherEntry="file:///elsewhere/other-program.txt"
mkdir -p "$(dirname "$recent")" "$work/cache" "$earlier"
mkdir -m 700 "$work/runtime"
# The toolkit's settings: no cursor blinks, so that a screen holds still
# once the program has drawn what it had to.
settings=.config/gtk-3.0/settings.ini
mkdir -p "$(dirname "$home/$settings")"
printf '[Settings]\ngtk-cursor-blink = false\n' >"$home/$settings"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
bookmark() {
  cat <<XBEL
  <bookmark href="$1" added="$now" modified="$now" visited="$now">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="other" exec="other" modified="$now" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
XBEL
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"'
  echo '      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">'
  bookmark "$otherEntry"
  for k in 1 2 3; do
    echo "1 2 3" >"$earlier/earlier-readings-$k.txt"
    bookmark "file://$(sed 's/ /%20/g' <<<"$earlier")/earlier-readings-$k.txt"
  done
  echo '</xbel>'
} >"$recent"

# vexor starts in a folder of logger files, of which the text files' names
# come in every case; the sample lies in another folder.
mkdir "$work/logs" "$work/data"
for name in LOG001.TXT Mixed.Txt lower.txt notes.dat; do echo "1 2 3" >"$work/logs/$name"; done
cp "$sample" "$work/data/sample.txt"
# Starts vexor in the logger folder, with the given environment; the
# chooser's settings stay in memory, out of the user's.
start_vexor() {
  (cd "$work/logs" && exec env GSETTINGS_BACKEND=memory HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime" "$@" "$vexor") >"$work/vexor.log" 2>&1 &
  app=$!
}
# Waits for vexor to end, with status 0, after the last step.
ended() { ! kill -0 "$app" 2>/dev/null; }
expect_end() {
  wait_for 30 "vexor to end after $1" ended
  local status=0
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || fail "vexor ended with status $status after $1"
}

start_vexor
wait_window "Orvanta 1.2"
main=$id
# The window's icon property holds each of the icon's three sizes once.
iconSizes=$(x xprop -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$iconSizes" = "Icon (48 x 48) Icon (32 x 32) Icon (16 x 16) " ] || fail "the window's icon property holds: $iconSizes"
focus "$main" "the main dialog"

# The focus starts on "Calibrate"; the field norm is the 15th tab stop after it.
keys $(printf 'Tab %.0s' $(seq 15))
type_text "$fieldNorm"
wait_field "the field norm" "$fieldNorm"

# Opens the file chooser from "Open..." (where the focus is) and waits for
# the focus in its location field (Ctrl+L), which offers the names of the
# current folder.
open_chooser() {
  focus "$main" "the main dialog"
  keys Return
  wait_window "Open"
  chooser=$id
  focus "$chooser" "the file chooser"
  keys ctrl+l
}
# Types a name that begins no file's name into the chooser's location field
# and reads it back; returns once no list of completions is open under the
# field, nor can open: such a list would take the keys that follow. The
# field completes what stands before its selection, about 0.1 s after the
# last key. Reading the field selects all of it, so a check still pending
# from the typing would find every file; the name typed again over the
# selection puts that check off until after the name, which no file's name
# begins with, and it closes a list that the earlier one opened. Reading
# the last letter back shows that vexor has taken the keys, and leaves all
# but that letter before the selection.
type_unmatched_location() {
  local name=$1 where=$2
  keys ctrl+l
  type_text "$name"
  wait_field "the chooser's location field $where" "$name"
  type_text "$name"
  read_field "the last letter typed into the chooser's location field $where" shift+Left
  [ "$text" = "${name: -1}" ] || fail "the chooser's location field ends in '$text' $where, not in '${name: -1}'"
  wait_for 20 "no list of completions under the chooser's location field $where" no_completions
}
# Tab completes a name in the location field from what the chooser lists
# (once it has read the folder): a name in the list is completed, one left
# out stays as typed.
completes() {
  keys ctrl+a
  type_text "$1"
  keys Tab
  wait_field "the chooser's location field after '$1' and Tab" "$2"
}
# Return in the location field chooses the file; the path field, the next
# tab stop after "Open...", shows its path.
choose() {
  keys Return
  wait_gone "Open" "after Return in its location field"
  focus "$main" "the main dialog"
  keys Tab
  wait_field "the path field" "$1"
  keys shift+Tab
}

# Back to "Open...": 14 tab stops before the field norm. The chooser opens
# in the working folder and lists the upper- and mixed-case names.
keys $(printf 'shift+Tab %.0s' $(seq 14))
open_chooser
completes L LOG001.TXT
completes n n
completes M Mixed.Txt
choose "$work/logs/Mixed.Txt"
# A path typed in full; the next chooser opens in its folder.
open_chooser
completes "$work/data/sample.txt" "$work/data/sample.txt"
choose "$work/data/sample.txt"
open_chooser
completes s sample.txt
choose "$work/data/sample.txt"
keys shift+Tab Return

# The result fields in tab order: b, A^-1 by rows, then, after the field
# norm and "Quit", A by rows.
keys Tab Tab Tab
shownTexts=()
for k in $(seq 0 11); do
  read_field "result field $k"
  shownTexts+=("$text")
  keys Tab
done
keys Tab Tab
for k in $(seq 12 20); do
  read_field "result field $k"
  shownTexts+=("$text")
  [ "$k" -lt 20 ] && keys Tab
done
mkdir -p "$shots"
screenshot "$main" "$shots/main-dialog.png" "the main dialog"

# vexorfit prints b, then A and A^-1 by columns; the fields were read by rows.
mapfile -t fit < <("$vexorfit" "$fieldNorm" "$work/data/sample.txt")
[ "${#fit[@]}" -eq 21 ] || fail "vexorfit gave ${#fit[@]} lines"
expected=("${fit[0]}" "${fit[1]}" "${fit[2]}")
for row in 0 1 2; do for col in 0 1 2; do expected+=("${fit[12 + row + 3 * col]}"); done; done
for row in 0 1 2; do for col in 0 1 2; do expected+=("${fit[3 + row + 3 * col]}"); done; done
for k in $(seq 0 20); do
  [ "${shownTexts[$k]}" = "${expected[$k]}" ] || fail "field $k shows '${shownTexts[$k]}', the fit gives '${expected[$k]}'"
done

# The About box from the system menu: Alt+Space, then its access key.
focus "$main" "the main dialog"
keys alt+space
wait_for 20 "the system menu to open after Alt+Space" menu_open
keys a
wait_window "About Orvanta"
about=$id
focus "$about" "the About box"
screenshot "$about" "$shots/about-box.png" "the About box"
keys Return
wait_gone "About Orvanta" "after Return"
# Again through a right-click on the title bar, which drops the same menu.
focus "$main" "the main dialog"
eval "$(x xdotool getwindowgeometry --shell "$main")"
x xdotool mousemove $((X + WIDTH / 2)) $((Y + 10)) click 3
wait_for 20 "the system menu to open after a right-click on the title bar" menu_open
keys a
wait_window "About Orvanta"
focus "$id" "the About box"
keys Escape
wait_gone "About Orvanta" "after Esc"

# "Quit" is 9 tab stops before the last field of A.
focus "$main" "the main dialog"
keys $(printf 'shift+Tab %.0s' $(seq 9)) Return
expect_end Quit

# The work area: what the window manager announces, the whole screen
# without one; as "x y width height" in $area.
work_area() {
  eval "$(x xdotool getdisplaygeometry --shell)"
  area="0 0 $WIDTH $HEIGHT"
  if [ -n "$manager" ]; then
    area=$(x xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f1-4 | tr -d ,)
  fi
}
# Whether a window, with the frame that a window manager gives it, lies
# within the work area; where it lies goes to $where.
within_work_area() {
  local info left=0 right=0 top=0 bottom=0 ax ay aw ah
  info=$(x xwininfo -id "$1") || return 1
  local X Y W H
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  W=$(sed -n 's/.*Width: *//p' <<<"$info")
  H=$(sed -n 's/.*Height: *//p' <<<"$info")
  local extents
  extents=$(x xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -z "$extents" ] || read -r left right top bottom <<<"$extents"
  read -r ax ay aw ah <<<"$area"
  X=$((X - left)) Y=$((Y - top)) W=$((W + left + right)) H=$((H + top + bottom))
  where="${W}x$H+$X+$Y in the work area ${aw}x$ah+$ax+$ay"
  [ "$X" -ge "$ax" ] && [ "$Y" -ge "$ay" ] && [ $((X + W)) -le $((ax + aw)) ] && [ $((Y + H)) -le $((ay + ah)) ]
}
# Whether a window is as large as the least size that its content asks
# for (which GTK announces as the window's minimum size); what it lacks is
# cut off.
has_room() {
  local info hints W H minimum minW minH
  info=$(x xwininfo -id "$1") || return 1
  W=$(sed -n 's/.*Width: *//p' <<<"$info")
  H=$(sed -n 's/.*Height: *//p' <<<"$info")
  hints=$(x xprop -id "$1" WM_NORMAL_HINTS) || return 1
  minimum=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
  [ -n "$minimum" ] || return 1
  read -r minW minH <<<"$minimum"
  [ "$minW" -le "$W" ] && [ "$minH" -le "$H" ]
}
wait_within_work_area() {
  where="nowhere"
  local end=$((SECONDS + 20))
  until within_work_area "$1"; do
    [ "$SECONDS" -lt "$end" ] || fail "waited 20 s for $2 to lie within the work area; it lies at $where"
    [ "$SECONDS" -lt "$deadline" ] || fail "the test's limit of $overallLimit s ran out while it waited for $2"
    sleep 0.1
  done
}
# The work area's pixels, to a file.
picture_work_area() {
  local ax ay aw ah
  read -r ax ay aw ah <<<"$area"
  x import -window root -crop "${aw}x$ah+$ax+$ay" +repage -depth 8 "rgb:$1" 2>/dev/null
}
# Once they hold still: a picture is the same as the one taken before it.
settled() {
  picture_work_area "$1" || return 1
  cmp -s "$1" "$work/last" && return 0
  mv "$1" "$work/last"
  return 1
}
changed() { picture_work_area "$work/after" && ! cmp -s "$work/before" "$work/after"; }
wait_settled() {
  rm -f "$work/last"
  wait_for 20 "the work area to hold still $1" settled "$work/now"
}
# Presses keys and waits until the screen shows what they bring up and
# holds still: it is laid out then, and the focus is where it goes.
keys_shown() {
  local what=$1
  shift
  wait_settled "before $what"
  mv "$work/last" "$work/before"
  keys "$@"
  wait_for 20 "$what to show" changed
  wait_settled "with $what shown"
}
# The file chooser lies within the work area, as large as its content asks.
chooser_fits() {
  wait_within_work_area "$chooser" "the file chooser $1"
  wait_for 20 "the file chooser $1 to have the room its content needs" has_room "$chooser"
}
# Typing into the focused field shows within the work area: with the field
# holding the selected text 7 and the screen still, the field's text
# becomes 8.
typing_shows() {
  type_text 7
  wait_field "$1" 7
  rm -f "$work/last"
  wait_for 20 "the work area to hold still with 7 in $1" settled "$work/before"
  type_text 8
  wait_for 20 "typing into $1 to show within the work area" changed
}

# The dialog at the display scales that users set, on two screens, without
# and with a window manager. The main dialog lies within the work area,
# scrolled where it is larger, and the last field, at its bottom right
# corner (the tab stop before "Calibrate", where the focus starts), comes
# into view when it takes the focus. The file chooser, opened from
# "Open..." (the tab stop after "Calibrate"), lies within the work area too,
# with the room its content needs, whatever view it shows. On the first
# screen without a window manager, the dialog's texts laid out from the
# scaled font's widths are pictured for the eye (the layout itself is
# checked without a display).
scales_on_screen() {
  local screen=$1 scale setting
  work_area
  local managed=without
  [ -z "$manager" ] || managed=with
  for scale in 1 1.25 1.5 2 2.5 3; do
    setting="scale $scale on $screen $managed a window manager"
    start_vexor GDK_DPI_SCALE=$scale
    wait_window "Orvanta 1.2"
    main=$id
    if [ "$screen" = 1280x1024 ] && [ -z "$manager" ] && { [ "$scale" = 1.5 ] || [ "$scale" = 2 ]; }; then
      screenshot "$main" "$shots/main-dialog-scale-$scale.png" "the main dialog at scale $scale"
    fi
    wait_within_work_area "$main" "the main dialog at $setting"
    focus "$main" "the main dialog at $setting"
    keys shift+Tab
    typing_shows "the last field at $setting"
    keys Tab Tab Return
    wait_window "Open"
    chooser=$id
    chooser_fits "at $setting"
    focus "$chooser" "the file chooser at $setting"
    # Recent: Alt+P puts the focus on the first place, Recent, which Space
    # opens.
    keys_shown "Recent in the file chooser at $setting" alt+p space
    chooser_fits "showing Recent at $setting"
    # A search there lists the other program's files, whose names hold the
    # word; Ctrl+F brings up the search field, and the word goes there.
    keys_shown "the search field in the file chooser at $setting" ctrl+f
    keys_shown "a search in the file chooser at $setting" r e a d i n g s
    chooser_fits "showing a search at $setting"
    # A name typed after Ctrl+L brings up the location field, which the
    # chooser did not have as it opened.
    type_unmatched_location unmatched "at $setting"
    chooser_fits "with a name typed after Ctrl+L at $setting"
    # Cancel, by its access key: Esc leaves the location field first.
    focus "$chooser" "the file chooser at $setting"
    keys alt+c
    wait_gone "Open" "after Alt+C (Cancel) at $setting"
    focus "$main" "the main dialog at $setting"
    keys Escape
    expect_end "Esc at $setting"
  done
}
for screen in 1280x1024 1920x1080; do
  [ "$screen" = 1280x1024 ] || { stop_display; start_display "$screen"; }
  scales_on_screen "$screen"
  start_window_manager
  scales_on_screen "$screen"
  stop_window_manager
done

# Nothing in the home folder but the list of recently used files, which
# still holds the other program's entry, and the test's settings.
left=$(cd "$home" && find . -type f ! -path "./.local/share/recently-used.xbel" ! -path "./$settings" | sort | tr '\n' ' ')
[ -z "$left" ] || fail "vexor left files in its home folder: $left"
grep -q "href=\"$otherEntry\"" "$recent" || fail "the list of recently used files lost the other program's entry"
echo "real window: all checks passed"
