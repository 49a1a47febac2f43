#!/usr/bin/env bash
# A newcomer's way through the README's "Using libquadfit from C": in a
# fresh copy of the source tree, with nothing built (as after a clone, or
# after scripts/run.sh, which builds only vexor), the section's commands run
# as they are written and in their order. A build command runs at the top
# of the tree; the first cc command hands both to readme_link_test.sh, which
# builds and runs a program with each against the build made so far; the
# example's command line must calibrate the sample, to the lengths that the
# quick start gives. It builds the native flavour anew, with
# CMAKE_BUILD_PARALLEL_LEVEL jobs (2 when not set).
#   readme_newcomer_test.sh <source folder>
set -u
source_dir=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }

# The section's indented command lines, each with the lines it continues
# onto, one command to a NUL-terminated record.
mapfile -d '' commands < <(
  awk '/^## / { inside = ($0 == "## Using libquadfit from C"); next }
       inside && (/^    [^ ]/ || more) {
         sub(/^ +/, ""); command = command (more ? "\n" : "") $0
         more = /\\$/
         if (!more) { printf "%s%c", command, 0; command = "" }
       }' "$source_dir/README.md")
[ "${#commands[@]}" -gt 0 ] || fail "no commands in the README's \"Using libquadfit from C\""

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# The tree as a clone has it: no build folder.
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf - ||
  fail "cannot copy the source tree"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
unset LD_LIBRARY_PATH

kinds=""
for command in "${commands[@]}"; do
  case $command in
  cc\ *)
    case $kinds in *link*) continue ;; esac
    kinds+=" link"
    "$source_dir/tests/calibration/readme_link_test.sh" "$tree" "$tree/build/native" >"$tree/link.log" 2>&1 ||
      fail "the cc commands, run in this order: $(tail -20 "$tree/link.log")"
    ;;
  *)
    (cd "$tree" && bash -ec "$command") >"$tree/command.log" 2>&1 ||
      fail "'$command', run in this order: $(tail -20 "$tree/command.log")"
    case $command in
    cmake\ *) kinds+=" build" ;;
    *quadfit_example*)
      kinds+=" example"
      grep -q "calibrated lengths of 300 measurements: 47.487193 to 48.545008" "$tree/command.log" ||
        fail "the example printed: $(cat "$tree/command.log")"
      # The quick start gives the same lengths, to three decimals.
      range=$(printf '(%.3f to %.3f over' 47.487193 48.545008)
      tr '\n' ' ' <"$source_dir/README.md" | grep -qF "$range" ||
        fail "the quick start does not give the sample's calibrated lengths as $range the sample's readings)"
      ;;
    esac
    ;;
  esac
done
for kind in build link example; do
  case $kinds in *$kind*) ;; *) fail "no $kind command in the README's \"Using libquadfit from C\"" ;; esac
done
echo "README, Using libquadfit from C: every command runs as written, in order, in a fresh tree"
