#!/usr/bin/env bash
# How libquadfit binds: its only needed library is the C library, it is named
# libquadfit.so.1, asks for no immediate binding, exports quadfit and ecorrect
# alone, and leaves the matrix routines undefined and unversioned.
set -u
lib=$1
fail() { echo "FAIL: $*"; exit 1; }

dynamic=$(readelf -d "$lib")
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')
[ "$needed" = "libc.so.6 " ] || fail "needed libraries: $needed"
soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")
[ "$soname" = "libquadfit.so.1" ] || fail "soname: $soname"
grep -q -E 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" && fail "immediate binding requested"

defined=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort | tr '\n' ' ')
[ "$defined" = "ecorrect quadfit " ] || fail "defined exports: $defined"

undefined=$(nm -D --undefined-only "$lib" | awk '$1 == "U" {print $2}')
libc_calls=$(grep '@' <<<"$undefined" | sed 's/@.*//' | sort | tr '\n' ' ')
[ "$libc_calls" = "free malloc " ] || fail "versioned (C library) references: $libc_calls"
# Exactly the eight matrix routines and sqrt, nothing that a later change
# could have added (fabs, a C++ runtime routine, another matrix routine).
unversioned=$(awk '!/@/' <<<"$undefined" | sort | tr '\n' ' ')
expected="Choleski_LU_Decomposition Choleski_LU_Inverse Get_Submatrix Hessenberg_Form_Elementary \
Matrix_x_Its_Transpose Multiply_Matrices QR_Hessenberg_Matrix Transpose_Square_Matrix sqrt "
[ "$unversioned" = "$expected" ] || fail "unversioned undefined symbols: $unversioned"
echo "libquadfit binding: all checks passed"
