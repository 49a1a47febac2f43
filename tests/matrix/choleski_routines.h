// The five Choleski modules in full and packed storage as one table, and the
// arrays they are given, for the tests of that family.
#ifndef CHOLESKI_ROUTINES_H
#define CHOLESKI_ROUTINES_H

#include "matrix_routines.h"
#include "solvers_testing.h"

namespace solvers_testing {

enum class Storage { Full, Upper, Lower };

struct Choleski {
   const char *name;
   bool ldu;   // L * D * L^T, else L * L^T
   Storage storage;
   int (*decompose)(double *, int);
   int (*solve)(const double *, const double *, double *, int);
   int (*inverse)(double *, int);
};

const Choleski kCholeski[] = {
   {"choleski_ut", false, Storage::Upper, Choleski_LU_Decomposition_ut, Choleski_LU_Solve_ut,
    Choleski_LU_Inverse_ut},
   {"choleski_lt", false, Storage::Lower, Choleski_LU_Decomposition_lt, Choleski_LU_Solve_lt,
    Choleski_LU_Inverse_lt},
   {"choleski_ldu", true, Storage::Full, Choleski_LDU_Decomposition, Choleski_LDU_Solve,
    Choleski_LDU_Inverse},
   {"choleski_ldu_ut", true, Storage::Upper, Choleski_LDU_Decomposition_ut, Choleski_LDU_Solve_ut,
    Choleski_LDU_Inverse_ut},
   {"choleski_ldu_lt", true, Storage::Lower, Choleski_LDU_Decomposition_lt, Choleski_LDU_Solve_lt,
    Choleski_LDU_Inverse_lt},
};

inline Vec store(const Choleski &c, const Dense &A)
{
   switch (c.storage) {
   case Storage::Full: return A.a;
   case Storage::Upper: return pack_upper(A);
   default: return pack_lower(A);
   }
}

inline size_t diagonal_index(const Choleski &c, int i, int n)
{
   switch (c.storage) {
   case Storage::Full: return size_t(i) * n + i;
   case Storage::Upper: return size_t(i) * n - size_t(i) * (i - 1) / 2;
   default: return size_t(i) * (i + 1) / 2 + i;
   }
}

// The symmetric matrix whose triangle the array of module c holds (an
// inverse).
inline Dense load_symmetric(const Choleski &c, const Vec &stored, int n)
{
   Dense A = c.storage == Storage::Full ? Dense(n)
             : c.storage == Storage::Upper ? unpack_upper(stored, n)
                                           : unpack_lower(stored, n);
   if (c.storage == Storage::Full) A.a = stored;
   for (int i = 0; i < n; i++)
      for (int j = 0; j < i; j++) {
         if (c.storage == Storage::Upper) A(i, j) = A(j, i);
         if (c.storage == Storage::Lower) A(j, i) = A(i, j);
      }
   return A;
}

}  // namespace solvers_testing

#endif
