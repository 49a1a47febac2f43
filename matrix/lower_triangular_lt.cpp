#include "matrix_routines.h"
#include "triangular_steps.h"

extern "C" int Lower_Triangular_Solve_lt(const double *L, const double *B, double *x, int n)
{
   return forward_substitution<LowerPacked, false>(L, B, x, n);
}

// Rows are finished from the top down and each row from the left, so row i
// still holds L right of the column being computed while the rows above
// already hold the inverse.
extern "C" int Lower_Triangular_Inverse_lt(double *L, int n)
{
   if (invert_diagonal<LowerPacked>(L, n) < 0) return -1;
   const LowerPacked T{n};
   for (int i = 1; i < n; i++)
      for (int j = 0; j < i; j++) {
         double s = 0.0;
         for (int k = j; k < i; k++) s += L[T.at(i, k)] * L[T.at(k, j)];
         L[T.at(i, j)] = -L[T.at(i, i)] * s;
      }
   return 0;
}
