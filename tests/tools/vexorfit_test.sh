#!/usr/bin/env bash
# vexorfit prints the 21 texts of a fit one per line, exit 0; a run that ends
# with a message prints only the message, on standard error, exit 1.
set -u
prog=$1
sample=$2
failing_dgeev=$3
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
# One file for each cause of a refusal, with its whole message: the rule
# tells the causes apart, and each message tells the user what to do about
# its own. Five readings are too few; the sample flattened onto the plane
# z = 7 is thin; in units 1e300 times as large its readings spread beyond
# 2^1000; readings exactly on a cylinder lie on a shape; a line of zeros
# before line 100 lies far off, and is named; lines of zeros before lines
# 100 and 200 are a logger's dropouts, and the first is named; x held at
# its 30th largest value saturates, and the value is named; x and y
# swapped on every other line scatter more than noise; and an eigenvalue
# solver that reports failure on the sample is a routine's failure. An
# empty file holds no readings.
awk '{ printf "%.17g %.17g %.17g\n", $1 * 1e300, $2 * 1e300, $3 * 1e300 }' "$sample" >"$dir/huge.txt"
awk 'BEGIN { for (i = 0; i < 400; i++) { t = 2.39996322972865332 * i
             printf "%.17g %.17g %.17g\n", 30 + 500 * cos(t), -12 + 500 * sin(t), 20 + 400 * (2 * (i + 0.5) / 400 - 1) } }' \
  >"$dir/cylinder.txt"
too_few='Too few readings: the file holds fewer than nine distinct readings. Record more while turning the sensor through many orientations, about every axis, and calibrate again.'
thin='These readings are no thicker than their noise: the sensor was turned about one axis only, lay still, or swung too briefly. Record again while turning the sensor about every axis, through at least a dozen orientations, and calibrate again.'
out_of_range='The readings, or the calibration that they give with this field norm, lie outside the range that the fit handles. Check the units of the readings and of the field norm.'
shape='These readings lie on a shape that the fit cannot represent: no ellipsoid, or one stretched or flattened far beyond any sensor'"'"'s distortion. Check that every line holds the x, y and z of one reading of one sensor, remove glitch lines such as saturated values or zeros, and calibrate again.'
routine='A numerical routine of the fit failed on these readings. Record again and calibrate again.'
awk 'NR == 100 { print "0 0 0" } { print }' "$sample" >"$dir/zero.txt"
awk 'NR == 100 || NR == 200 { print "0 0 0" } { print }' "$sample" >"$dir/zeros.txt"
awk '{ if ($1 > 56.3868) $1 = 56.3868; print }' "$sample" >"$dir/saturated.txt"
awk 'NR % 2 == 0 { print $2, $1, $3; next } { print }' "$sample" >"$dir/swapped.txt"
far_off='Line 100 of the raw-measurement file holds a reading far off the ellipsoid on which the others lie: a glitch such as zeros or a saturated value. Remove such lines, or record again, and calibrate again.'
dropout='Line 100 of the raw-measurement file, and others after it, hold zeros in x, y and z: lines that the logger wrote when it got no reading from the sensor. Remove every such line, or record again, and calibrate again.'
saturated='The readings saturate in x: many lines hold x at 56.3868, the limit of the sensor'"'"'s range, where the field went beyond it. Record again away from magnets, motors and iron, or with a larger range set on the sensor, and calibrate again.'
misfit='These readings do not lie on one ellipsoid: they scatter about the fitted one far more than a sensor'"'"'s noise. Check that every line holds the x, y and z of one reading of one sensor, with no columns swapped and no readings of another sensor, remove glitch lines, and calibrate again.'
no_readings='The raw-measurement file holds no readings: it is empty or holds blank lines only. Choose the file that holds the readings, one reading'"'"'s x, y and z a line.'
# A preloaded library that is not the sanitizer's runtime comes before it.
preload_options="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
for c in "five||$too_few" "plane||$thin" "huge||$out_of_range" "cylinder||$shape" \
         "zero||$far_off" "zeros||$dropout" "saturated||$saturated" "swapped||$misfit" \
         "empty||$no_readings" \
         "sample|LD_PRELOAD=$failing_dgeev $preload_options|$routine"; do
  IFS='|' read -r file environment expected <<<"$c"
  path=$dir/$file.txt
  [ "$file" = sample ] && path=$sample
  out=$(env $environment "$prog" 48 "$path" 2>"$errfile"); status=$?
  err=$(cat "$errfile")
  [ "$status" -eq 1 ] || fail "exit status $status for the $file file ($environment)"
  [ -z "$out" ] || fail "output for the $file file ($environment): $out"
  [ "$err" = "$expected" ] || fail "message for the $file file ($environment): $err"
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
