#!/usr/bin/env bash
# Checks every matrix module object against the symbol tables in
# tests/matrix/symbols/*.txt, whose lines read
#   <module>: <Defined_Routine> ... [-> <Callee> ...]
# Each object must define exactly its listed routines as global symbols, with
# C (unmangled) names, and may refer only to its listed callees and the
# toolchain's own symbols; nothing of the C++ runtime. The callees are the
# routines of the collection that the module is documented to call and the
# few of the C library that it may use (memcpy, sqrt, cabs, frexp, ldexp,
# malloc, free, and the platform's complex multiply and divide __muldc3 and
# __divdc3), so a memset or any other call that creeps in fails.
# Every object needs a table line, and every table line an object.
# Usage: check_module_symbols.sh <nm> <ar> <archive of the modules> <tables folder>
set -euo pipefail
nm=$1
ar=$2
archive=$3
tables=$4

# Symbols that the compiler itself adds (32-bit position-independent code, the
# stack protector).
toolchain="_GLOBAL_OFFSET_TABLE_ __stack_chk_fail __stack_chk_fail_local"
toolchain_pattern='^__x86\.get_pc_thunk\.'

shopt -s nullglob
table_files=("$tables"/*.txt)
[ ${#table_files[@]} -gt 0 ] || { echo "no symbol tables in $tables"; exit 1; }

# One stream for awk: "TABLE <file>:<line>: <text>" for the tables, "OBJECT
# <module>" for each archive member, then "SYM <module> <name> <type>".
{
   for f in "${table_files[@]}"; do
      awk -v f="$(basename "$f")" '{ print "TABLE " f ":" FNR ": " $0 }' "$f"
   done
   "$ar" t "$archive" | sed 's/\.o$//; s/^/OBJECT /'
   "$nm" -g -P -A "$archive" |
      sed -n 's/^[^[]*\[\([^]]*\)\.o\]: \([^ ]*\) \([A-Za-z]\).*/SYM \1 \2 \3/p'
} | awk -v toolchain="$toolchain" -v toolchain_pattern="$toolchain_pattern" '
function fail(msg) { print "FAIL: " msg; failures++ }
function is_toolchain(s) { return (s in tool) || s ~ toolchain_pattern }
function is_cxx_runtime(s) {
   return s ~ /^_Z/ || s ~ /^__cxa_/ || s ~ /^__gxx_/ || s ~ /^_Unwind_/ || s ~ /^__cxx/
}
BEGIN {
   n = split(toolchain, a, " "); for (i = 1; i <= n; i++) tool[a[i]] = 1
}
$1 == "TABLE" {
   where = $2; sub(/:$/, "", where)
   line = $0; sub(/^TABLE [^ ]* /, "", line)
   sub(/#.*/, "", line)
   if (line ~ /^[ \t]*$/) next
   if (line !~ /^[a-z0-9_]+:/) { fail(where ": not a table line: " line); next }
   module = line; sub(/:.*/, "", module)
   rest = line; sub(/^[^:]*:/, "", rest)
   if (module in listed) { fail(where ": module " module " already listed at " listed[module]); next }
   listed[module] = where
   calling = 0
   n = split(rest, w, /[ \t]+/)
   for (i = 1; i <= n; i++) {
      if (w[i] == "") continue
      if (w[i] == "->") { calling = 1; continue }
      if (calling) callee[module, w[i]] = 1
      else { defines[module, w[i]] = 1; define_list[module] = define_list[module] " " w[i] }
   }
   next
}
$1 == "OBJECT" { objects[$2] = 1; next }
$1 == "SYM" {
   module = $2; s = $3; type = $4
   if (!(module in listed)) next   # reported once, at the end
   if (type == "U" || type == "w" || type == "v") {
      if ((module, s) in callee || is_toolchain(s)) next
      if (is_cxx_runtime(s)) fail(module ": needs the C++ runtime: " s)
      else fail(module ": refers to " s ", which its table line does not list")
   } else {
      if (is_toolchain(s)) next
      defined[module, s] = 1
      if (s ~ /^_Z/) fail(module ": defines a C++ (mangled) name: " s)
      else if (!((module, s) in defines)) fail(module ": defines " s ", which its table line does not list")
   }
   next
}
END {
   for (module in objects) {
      if (!(module in listed)) { fail(module ": no line in any symbol table"); continue }
      n = split(define_list[module], w, " ")
      for (i = 1; i <= n; i++)
         if (!((module, w[i]) in defined)) fail(module ": does not define " w[i])
   }
   for (module in listed)
      if (!(module in objects)) fail(listed[module] ": module " module " is not among the objects")
   if (failures) { print failures " problem(s)"; exit 1 }
   print length(objects) " modules checked"
}'
