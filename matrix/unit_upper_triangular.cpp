#include "matrix_routines.h"
#include "triangular_steps.h"

// The diagonal is taken as 1 and never read or written; the strict lower
// triangle is never touched.
extern "C" void Unit_Upper_Triangular_Solve(const double *U, const double *B, double *x, int n)
{
   back_substitution<FullStorage, true>(U, B, x, n);
}

// Rows from the bottom up, each from the right (see invert_upper).
extern "C" void Unit_Upper_Triangular_Inverse(double *U, int n)
{
   const FullStorage T{n};
   for (int i = n - 2; i >= 0; i--)
      for (int j = n - 1; j > i; j--) {
         double v = -U[T.at(i, j)];
         for (int k = i + 1; k < j; k++) v -= U[T.at(i, k)] * U[T.at(k, j)];
         U[T.at(i, j)] = v;
      }
}
