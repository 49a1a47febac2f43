#include "choleski_steps.h"
#include "matrix_routines.h"

// A = L * L^T in the packed lower array.
extern "C" int Choleski_LU_Decomposition_lt(double *A, int n)
{
   return lu_decompose(A, n, n - 1, LowerPacked{n});
}

// L y = B, then L^T x = y in place.
extern "C" int Choleski_LU_Solve_lt(const double *LU, const double *B, double *x, int n)
{
   if (Lower_Triangular_Solve_lt(LU, B, x, n) < 0) return -1;
   backward_in_band<false>(LU, x, n, n - 1, LowerPacked{n});
   return 0;
}

// inverse(A) = W^T * W with W = inverse(L). Element (i, j) needs rows i and
// below of W, which rows from the top, each from the left, leave intact.
extern "C" int Choleski_LU_Inverse_lt(double *LU, int n)
{
   if (Lower_Triangular_Inverse_lt(LU, n) < 0) return -1;
   const LowerPacked W{n};
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) {
         double s = 0.0;
         for (int k = i; k < n; k++) s += LU[W.at(k, i)] * LU[W.at(k, j)];
         LU[W.at(i, j)] = s;
      }
   return 0;
}
