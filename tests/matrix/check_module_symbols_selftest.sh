#!/usr/bin/env bash
# Runs check_module_symbols.sh over fixture modules, one for each fault that
# it must catch, and expects a failing status with exactly these complaints.
# Usage: check_module_symbols_selftest.sh <nm> <ar> <fixture archive> <fixture tables>
set -uo pipefail
out=$("$(dirname "$0")/check_module_symbols.sh" "$@")
status=$?
expected=(
   'FAIL: fixtures\.txt:[0-9]+: module missing_module is not among the objects'
   'FAIL: helper_module: defines exposed_helper, which its table line does not list'
   'FAIL: mangled_module: defines a C\+\+ \(mangled\) name: _Z15Mangled_Routined'
   'FAIL: mangled_module: does not define Mangled_Routine'
   'FAIL: memset_module: refers to memset, which its table line does not list'
   'FAIL: runtime_module: needs the C\+\+ runtime: _Zna[jm]'
   'FAIL: unlisted_call_module: refers to Identity_Matrix, which its table line does not list'
   'FAIL: untabled_module: no line in any symbol table'
)
fail() { echo "$out"; echo "SELFTEST FAIL: $*"; exit 1; }
[ "$status" -eq 1 ] || fail "status $status, expected 1"
for pattern in "${expected[@]}"; do
   grep -Eqx "$pattern" <<<"$out" || fail "missing: $pattern"
done
count=$(grep -c '^FAIL:' <<<"$out")
[ "$count" -eq ${#expected[@]} ] || fail "$count complaints, expected ${#expected[@]}"
echo "the symbol check caught every planted fault"
