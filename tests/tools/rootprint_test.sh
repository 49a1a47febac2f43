#!/usr/bin/env bash
# rootprint prints exactly "1.414214\n" and exits 0, whatever its arguments;
# an unwritable standard output gives exit status 1 and a message.
set -u
# Arguments: the program, then the emulator that runs it, if any.
file=$1
shift
prog() { "$@" "$file" "${args[@]}"; }
fail() { echo "FAIL: $*"; exit 1; }

for a in "" "--help" "a b c"; do
  read -r -a args <<<"$a"
  out=$(prog "$@" | od -An -c | tr -s ' ')
  status=${PIPESTATUS[0]}
  [ "$out" = " 1 . 4 1 4 2 1 4 \n" ] || fail "output with args '$a': $out"
  [ "$status" -eq 0 ] || fail "exit status $status with args '$a'"
done

args=()
err=$(prog "$@" 2>&1 >/dev/full); status=$?
[ "$status" -eq 1 ] || fail "exit status $status on a full device"
[ -n "$err" ] || fail "no message on a full device"

prog "$@" >&- 2>/dev/null; status=$?
[ "$status" -eq 1 ] || fail "exit status $status with standard output closed"

if [ -z "${SKIP_NEEDED_CHECK-}" ]; then
  needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  [ "$needed" = "libc.so.6 " ] || fail "needed libraries: $needed"
fi
echo "rootprint: all checks passed"
