#!/usr/bin/env bash
# The README's two commands that build a C program against libquadfit, run as
# they are written, at the top of a tree whose build/native is this build:
# the directly linked program must start from another folder with no library
# path set, and the one that loads the library with dlopen must find the
# matrix routines in itself.
set -u
source_dir=$1 build_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

# The indented README lines that start with "cc prog.c", each with the lines
# it continues onto.
commands=$(awk '/^    cc prog\.c/ || more { print; more = /\\$/; if (!more) print "" }' \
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

# Fourteen readings on a sphere of radius 50 about (1, 2, 3).
cat >"$tree/prog.c" <<'PROG'
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "quadfit.h"

int main(void)
{
   const double a = 50.0 / sqrt(3.0);
   double x[14] = {50, -50, 0, 0, 0, 0, a, a, a, a, -a, -a, -a, -a};
   double y[14] = {0, 0, 50, -50, 0, 0, a, a, -a, -a, a, a, -a, -a};
   double z[14] = {0, 0, 0, 0, 50, -50, a, -a, a, -a, a, -a, a, -a};
   for (int i = 0; i < 14; i++) {
      x[i] += 1.0;
      y[i] += 2.0;
      z[i] += 3.0;
   }
   double *bias, *correction;
   quadfit(50.0, x, y, z, 14, &bias, &correction);
   if (!bias || !correction) return 1;
   printf("bias %.6f %.6f %.6f\n", bias[0], bias[1], bias[2]);
   free(bias);
   free(correction);
   return 0;
}
PROG
(cd "$tree" && bash -ec "$direct") || fail "the direct-link command failed"
output=$(cd "$tree/elsewhere" && ../a.out 2>&1)
[ "$output" = "bias 1.000000 2.000000 3.000000" ] || fail "the directly linked program: $output"

cp "$source_dir/calibration/example/quadfit_example.c" "$tree/prog.c"
rm "$tree/a.out"
(cd "$tree" && bash -ec "$loaded") || fail "the dlopen command failed"
output=$(cd "$tree/elsewhere" && ../a.out "$build_dir/lib/libquadfit.so.1" 50 \
           "$source_dir/tests/calibration/data/tilted_ellipsoid.txt" 2>&1)
grep -q "calibrated lengths of 200 measurements: 50.000000 to 50.000000" <<<"$output" ||
   fail "the program that loads the library: $output"
echo "README link commands: both programs run"
