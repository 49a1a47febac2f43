#!/usr/bin/env bash
# quadfit_example takes every line of its file or none: a line that it cannot
# use, or a field norm that is not a finite number of zero or more, is named
# on standard error with exit status 1 and nothing fitted.
# Arguments: the example, the library, a file of 200 readings on an
# ellipsoid of field norm 50, then the emulator that runs the example, if any.
set -u
example=$1 library=$2 readings=$3
shift 3
fail() { echo "FAIL: $*"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The readings with line $1 replaced by $2.
with_line() { awk -v n="$1" -v text="$2" 'NR == n { print text; next } { print }' "$readings"; }
with_line 21 'x y z' >"$dir/text_line.txt"
with_line 5 'nan 1 2' >"$dir/nan.txt"
with_line 200 '1 2 1e999' >"$dir/overflowing.txt"
with_line 7 '1 -inf 2' >"$dir/infinity.txt"
with_line 3 '1 2' >"$dir/two_numbers.txt"
with_line 9 '1 2 3 4' >"$dir/four_numbers.txt"
with_line 12 '1,5 2,5 3,5' >"$dir/comma.txt"
# Blank lines and carriage returns leave the readings as they are.
awk '{ printf "%s\r\n\n \t\n", $0 }' "$readings" >"$dir/crlf_blank.txt"
: >"$dir/empty.txt"

fits200='calibrated lengths of 200 measurements: 50\.000000 to 50\.000000'
norm='the field norm must be a finite number that is not negative'
# name | field norm | file | exit status | what standard error (status 1) or
# standard output (status 0) holds
cases=(
  "text_line|50|text_line|1|^line 21 of .*text_line.txt does not hold three numbers$"
  "nan|50|nan|1|^line 5 of .* holds a reading that is not a finite number$"
  "overflowing|50|overflowing|1|^line 200 of .* holds a reading that is not a finite number$"
  "infinity|50|infinity|1|^line 7 of .* holds a reading that is not a finite number$"
  "two_numbers|50|two_numbers|1|^line 3 of .* does not hold three numbers$"
  "four_numbers|50|four_numbers|1|^line 9 of .* holds more than three numbers$"
  "comma|50|comma|1|^line 12 of .* does not hold three numbers$"
  "empty|50|empty|1|empty.txt holds no measurements$"
  "missing|50|missing|1|^cannot open .*missing.txt$"
  "crlf_blank|50|crlf_blank|0|$fits200"
  "norm_nan|nan|crlf_blank|1|^$norm: nan$"
  "norm_infinite|inf|crlf_blank|1|^$norm: inf$"
  "norm_overflowing|1e999|crlf_blank|1|^$norm: 1e999$"
  "norm_negative|-48|crlf_blank|1|^$norm: -48$"
  "norm_text|abc|crlf_blank|1|^$norm: abc$"
  "norm_trailing_text|50x|crlf_blank|1|^$norm: 50x$"
  "norm_empty||crlf_blank|1|^$norm: $"
  "norm_zero|0|crlf_blank|0|calibrated lengths of 200 measurements: 0\.000000 to 0\.000000"
  "norm_minus_zero|-0|crlf_blank|0|calibrated lengths of 200 measurements: 0\.000000 to 0\.000000"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name fieldNorm file status expected <<<"$c"
  out=$("$@" "$example" "$library" "$fieldNorm" "$dir/$file.txt" 2>"$dir/err"); got=$?
  err=$(cat "$dir/err")
  [ "$got" -eq "$status" ] || fail "$name: exit status $got: $out$err"
  if [ "$status" -eq 1 ]; then
    [ -z "$out" ] || fail "$name: output $out"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$name: not one message: $err"
    grep -qE "$expected" <<<"$err" || fail "$name: message $err"
  else
    grep -qE "$expected" <<<"$out" || fail "$name: output $out"
  fi
done
echo "quadfit_example inputs: all checks passed"
