#!/usr/bin/env bash
# The README's two commands that build a C program against libquadfit, run as
# they are written, at the top of a tree whose build/native is this build:
# the README's own program, saved as prog.c and linked directly, must start
# from another folder with no library path set and print what the README
# says; the example, which loads the library with dlopen, must find the
# matrix routines in itself.
set -u
source_dir=$1 build_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

# The indented README lines that start with "cc", each with the lines it
# continues onto.
commands=$(awk '/^    cc / || more { print; more = /\\$/; if (!more) print "" }' \
              "$source_dir/README.md")
direct=$(awk -v RS= '/-lquadfit/' <<<"$commands")
loaded=$(awk -v RS= '/--export-dynamic/' <<<"$commands")
[ -n "$direct" ] || fail "no direct-link command in the README"
[ -n "$loaded" ] || fail "no dlopen command in the README"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/build" "$tree/elsewhere"
ln -s "$source_dir/calibration" "$tree/calibration"
ln -s "$build_dir" "$tree/build/native"
unset LD_LIBRARY_PATH

# The README's C program, and what the README says it prints.
awk '/^```c$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$source_dir/README.md" >"$tree/prog.c"
[ -s "$tree/prog.c" ] || fail "no C program in the README"
# The output, as the last code in the text before the program.
printed=$(awk '/^```c$/ { print last; exit } match($0, /`[^`]+`/) { last = substr($0, RSTART + 1, RLENGTH - 2) }' \
            "$source_dir/README.md")
[ -n "$printed" ] || fail "the README does not say what its program prints"
(cd "$tree" && bash -ec "$direct") || fail "the direct-link command failed"
output=$(cd "$tree/elsewhere" && ../a.out 2>&1)
[ "$output" = "$printed" ] || fail "the directly linked program printed '$output', the README says '$printed'"

rm "$tree/a.out"
(cd "$tree" && bash -ec "$loaded") || fail "the dlopen command failed"
output=$(cd "$tree/elsewhere" && ../a.out "$build_dir/lib/libquadfit.so.1" 50 \
           "$source_dir/tests/calibration/data/tilted_ellipsoid.txt" 2>&1)
grep -q "calibrated lengths of 200 measurements: 50.000000 to 50.000000" <<<"$output" ||
   fail "the program that loads the library: $output"
echo "README link commands: both programs run"
