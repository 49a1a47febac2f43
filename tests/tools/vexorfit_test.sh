#!/usr/bin/env bash
# vexorfit prints the 21 texts of a fit one per line, exit 0; a run that ends
# with a message prints only the message, on standard error, exit 1.
set -u
prog=$1
sample=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$("$prog" 48 "$sample"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status on the sample"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 21 ] || fail "not 21 lines: $out"
printf '%s\n' "$out" | grep -qvE '^-?[0-9]+\.[0-9]{6}$' && fail "not all fixed-point texts: $out"
# The sample was made with b = (12.5, -8.25, 30) and a little noise.
printf '%s\n' "$out" | head -3 | paste -sd' ' |
  awk '{ exit !((($1-12.5)^2 + ($2+8.25)^2 + ($3-30)^2) < 0.01) }' || fail "bias: $out"

errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
for args in "abc $sample" "48 $sample.missing" "48 ''"; do
  eval "set -- $args"
  out=$("$prog" "$@" 2>"$errfile"); status=$?
  err=$(cat "$errfile")
  [ "$status" -eq 1 ] || fail "exit status $status for: $args"
  [ -z "$out" ] || fail "output for: $args"
  [ -n "$err" ] || fail "no message for: $args"
done
# Measurements that determine no ellipsoid: one message that says so and
# what to do, nothing on standard output, exit status 1.
dir=$(mktemp -d)
trap 'rm -f "$errfile"; rm -rf "$dir"' EXIT
: >"$dir/empty.txt"
head -5 "$sample" >"$dir/five.txt"
awk '{ print $1, $2, 7 }' "$sample" >"$dir/plane.txt"
for c in "empty|^The raw-measurement file holds no readings: it is empty" "five|^Too few readings" \
         "plane|^These readings are no thicker than their noise.*about every axis"; do
  file=${c%%|*} expected=${c#*|}
  out=$("$prog" 48 "$dir/$file.txt" 2>"$errfile"); status=$?
  err=$(cat "$errfile")
  [ "$status" -eq 1 ] || fail "exit status $status for the $file file"
  [ -z "$out" ] || fail "output for the $file file: $out"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "not one message for the $file file: $err"
  grep -q "$expected" <<<"$err" || fail "message for the $file file: $err"
done
# Inputs that no calibration can use: the field norm, or the line that holds
# the reading, named in one message.
awk 'NR == 4 { print "1 nan 2"; next } { print }' "$sample" >"$dir/nan.txt"
awk 'NR == 300 { print "1e999 2 3"; next } { print }' "$sample" >"$dir/overflowing.txt"
norm='^The field norm must be a finite number that is not negative\.$'
for c in "nan|sample|$norm" "inf|sample|$norm" "-48|sample|$norm" "1e999|sample|$norm" \
         "48|nan|^Line 4 of the raw-measurement file holds a reading that is not a finite number\.$" \
         "48|overflowing|^Line 300 of the raw-measurement file holds a reading that is not a finite number\.$"; do
  IFS='|' read -r fieldNorm file expected <<<"$c"
  path=$sample
  [ "$file" = sample ] || path=$dir/$file.txt
  out=$("$prog" "$fieldNorm" "$path" 2>"$errfile"); status=$?
  err=$(cat "$errfile")
  [ "$status" -eq 1 ] || fail "exit status $status for $fieldNorm and the $file file"
  [ -z "$out" ] || fail "output for $fieldNorm and the $file file: $out"
  grep -qE "$expected" <<<"$err" || fail "message for $fieldNorm and the $file file: $err"
done
# A field norm of zero gives zero matrices, with the bias of the fit.
out=$("$prog" 0 "$sample"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status for field norm 0"
[ "$(printf '%s\n' "$out" | head -3)" = "$("$prog" 48 "$sample" | head -3)" ] ||
  fail "another bias for field norm 0: $out"
printf '%s\n' "$out" | tail -18 | grep -qvE '^-?0\.000000$' && fail "not zero matrices: $out"
echo "vexorfit: all checks passed"
