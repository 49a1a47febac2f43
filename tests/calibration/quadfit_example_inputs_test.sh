#!/usr/bin/env bash
# quadfit_example takes every chunk of its file or none, read as the desktop
# fit reads it: a line that it cannot use, or a field norm that is not a
# finite number of zero or more, is named on standard error with exit status 1
# and nothing fitted.
# Arguments: the example, the library, a file of readings, vexorfit or an
# empty argument, then the emulator that runs the example, if any. Without
# vexorfit the readings are 200 on an ellipsoid of field norm 50, and the
# example's output is checked against the table below. With it, each file of
# the table is read by both programs, which must tell the same: the same bias,
# or a message naming the same line for the same reason; noisy readings (200
# or more) make the bias tell how many times each reading was taken.
set -u
example=$1 library=$2 readings=$3 vexorfit=$4
shift 4
fail() { echo "FAIL: $*"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The readings with line $1 replaced by $2 (& stands for the line).
with_line() { awk -v n="$1" -v text="$2" 'NR == n { gsub(/&/, $0, text); print text; next } { print }' "$readings"; }
with_line 21 'x y z' >"$dir/text_line.txt"
with_line 5 'nan 1 2' >"$dir/nan.txt"
with_line 200 '1 2 1e999' >"$dir/overflowing.txt"
with_line 7 '1 -inf 2' >"$dir/infinity.txt"
with_line 3 '1 2' >"$dir/two_numbers.txt"
with_line 12 '1,5 2,5 3,5' >"$dir/comma.txt"
# Anything after the three numbers is ignored.
with_line 9 '& 4' >"$dir/four_numbers.txt"
with_line 9 '&  (turned about z)' >"$dir/trailing_text.txt"
# A chunk of white space is a measurement: a repeat of the reading before it,
# or of the first reading when none comes before it; carriage returns before
# line feeds are dropped.
awk '{ printf "%s\r\n\n \t\n", $0 }' "$readings" >"$dir/crlf_blank.txt"
{ echo; cat "$readings"; } >"$dir/blank_first.txt"
{ printf '\n \t\r\n%150s\n' ''; cat "$readings"; } >"$dir/blanks_first.txt"
with_line 100 '&\n' >"$dir/blank_middle.txt"
printf '\n \n\t\n' >"$dir/blanks_only.txt"
with_line 1 'x y z' | awk 'NR == 1 { print "\n" } { print }' >"$dir/text_after_blanks.txt"
# A line is read in chunks of at most 99 characters: the rest of a long line
# is a chunk of its own. Line 50 padded to 150 characters is two chunks.
line50=$(sed -n 50p "$readings")
with_line 50 "$(printf '%-150s' "$line50")" >"$dir/long_line.txt"
with_line 50 "$(printf '%-99sx' "$line50")" >"$dir/text_after_99.txt"
awk 'NR == 60 { print "x y z"; next } { print }' "$dir/long_line.txt" >"$dir/text_after_long_line.txt"
# The limit counts what is left of a line once a carriage return before its
# line feed is dropped: line 50 of 98 characters and its line feed are one
# chunk, with or without the carriage return; of 99 characters, the line feed
# is a chunk of its own, which repeats the reading.
with_line 50 "$(printf '%98s' "$line50")" >"$dir/line_of_98.txt"
awk '{ printf "%s\r\n", $0 }' "$dir/line_of_98.txt" >"$dir/line_of_98_crlf.txt"
with_line 50 "$(printf '%99s' "$line50")" >"$dir/line_of_99.txt"
# A carriage return without a line feed after it is white space within the
# line: here it parts the y and z of every reading.
awk '{ printf "%s %s\r%s\n", $1, $2, $3 }' "$readings" >"$dir/lone_cr.txt"
: >"$dir/empty.txt"

fits() { echo "calibrated lengths of $1 measurements: 50\.000000 to 50\.000000"; }
norm='the field norm must be a finite number that is not negative'
# name | field norm | file | exit status | what standard error (status 1) or
# standard output (status 0) holds
cases=(
  "text_line|50|text_line|1|^line 21 of .*text_line.txt does not hold three numbers$"
  "nan|50|nan|1|^line 5 of .* holds a reading that is not a finite number$"
  "overflowing|50|overflowing|1|^line 200 of .* holds a reading that is not a finite number$"
  "infinity|50|infinity|1|^line 7 of .* holds a reading that is not a finite number$"
  "two_numbers|50|two_numbers|1|^line 3 of .* does not hold three numbers$"
  "comma|50|comma|1|^line 12 of .* does not hold three numbers$"
  "four_numbers|50|four_numbers|0|$(fits 200)"
  "trailing_text|50|trailing_text|0|$(fits 200)"
  "crlf_blank|50|crlf_blank|0|$(fits 600)"
  "blank_first|50|blank_first|0|$(fits 201)"
  "blanks_first|50|blanks_first|0|$(fits 204)"
  "blank_middle|50|blank_middle|0|$(fits 201)"
  "blanks_only|50|blanks_only|1|blanks_only.txt holds no measurements$"
  "text_after_blanks|50|text_after_blanks|1|^line 3 of .* does not hold three numbers$"
  "long_line|50|long_line|0|$(fits 201)"
  "text_after_99|50|text_after_99|1|^line 50 of .* does not hold three numbers$"
  "text_after_long_line|50|text_after_long_line|1|^line 60 of .* does not hold three numbers$"
  "line_of_98|50|line_of_98|0|$(fits 200)"
  "line_of_98_crlf|50|line_of_98_crlf|0|$(fits 200)"
  "line_of_99|50|line_of_99|0|$(fits 201)"
  "lone_cr|50|lone_cr|0|$(fits 200)"
  "empty|50|empty|1|empty.txt holds no measurements$"
  "missing|50|missing|1|^cannot open .*missing.txt$"
  "norm_nan|nan|crlf_blank|1|^$norm: nan$"
  "norm_infinite|inf|crlf_blank|1|^$norm: inf$"
  "norm_overflowing|1e999|crlf_blank|1|^$norm: 1e999$"
  "norm_negative|-48|crlf_blank|1|^$norm: -48$"
  "norm_text|abc|crlf_blank|1|^$norm: abc$"
  "norm_trailing_text|50x|crlf_blank|1|^$norm: 50x$"
  "norm_empty||crlf_blank|1|^$norm: $"
  "norm_zero|0|crlf_blank|0|calibrated lengths of 600 measurements: 0\.000000 to 0\.000000"
  "norm_minus_zero|-0|crlf_blank|0|calibrated lengths of 600 measurements: 0\.000000 to 0\.000000"
)

# The example's run on a case against the table.
check_example() {
  if [ "$got" -ne "$status" ]; then fail "$name: exit status $got: $out$err"; fi
  if [ "$status" -eq 1 ]; then
    [ -z "$out" ] || fail "$name: output $out"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$name: not one message: $err"
    grep -qE "$expected" <<<"$err" || fail "$name: message $err"
  else
    grep -qE "$expected" <<<"$out" || fail "$name: output $out"
  fi
}

# vexorfit's run on the same file, which the field norm of the example's
# table leaves to the file alone (the two take field norms differently).
compare_with_vexorfit() {
  [ "$fieldNorm" = 50 ] || return 0
  desktop=$("$vexorfit" 50 "$dir/$file.txt" 2>"$dir/desktop_err"); desktop_status=$?
  desktop_err=$(cat "$dir/desktop_err")
  [ "$desktop_status" -eq "$got" ] ||
    fail "$name: exit status $got, vexorfit's $desktop_status: $out$err / $desktop$desktop_err"
  if [ "$got" -eq 0 ]; then
    b=$(head -n 3 <<<"$desktop" | paste -sd ' ')
    [ "$(head -n 1 <<<"$out")" = "bias: $b" ] || fail "$name: $(head -n 1 <<<"$out"), vexorfit's b $b"
  else
    # A message that names a line, as "<line> <what it holds>", or nothing.
    line=$(sed -nE 's/^line ([0-9]+) of .* (does not hold three numbers|holds a reading that is not a finite number)$/\1 \2/p' <<<"$err")
    desktop_line=$(sed -nE 's/^Line ([0-9]+) of the raw-measurement file (.*)\.$/\1 \2/p' <<<"$desktop_err")
    [ "$line" = "$desktop_line" ] || fail "$name: $err, vexorfit's: $desktop_err"
  fi
}

for c in "${cases[@]}"; do
  IFS='|' read -r name fieldNorm file status expected <<<"$c"
  out=$("$@" "$example" "$library" "$fieldNorm" "$dir/$file.txt" 2>"$dir/err"); got=$?
  err=$(cat "$dir/err")
  if [ -z "$vexorfit" ]; then check_example; else compare_with_vexorfit; fi
done
if [ -z "$vexorfit" ]; then
  echo "quadfit_example inputs: all checks passed"
else
  echo "quadfit_example and vexorfit read every file alike"
fi
