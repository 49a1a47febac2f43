#include "choleski_steps.h"
#include "matrix_routines.h"

// A = L * D * L^T from the diagonal and lower triangle of the full array; L
// is left strictly below the diagonal and mirrored above it, D on it.
extern "C" int Choleski_LDU_Decomposition(double *A, int n)
{
   return ldu_decompose(A, n, n - 1, FullStorage{n});
}

// L y = B with the lower triangle, z = D^-1 y, L^T x = z with the mirror.
extern "C" int Choleski_LDU_Solve(const double *LDU, const double *B, double *x, int n)
{
   Unit_Lower_Triangular_Solve(LDU, B, x, n);
   if (divide_by_pivots(LDU, x, n, FullStorage{n}) < 0) return -1;
   Unit_Upper_Triangular_Solve(LDU, x, x, n);
   return 0;
}

// Writes all n * n elements of inverse(A). No pivot is tested: a zero pivot
// shows as infinities or NaN.
extern "C" int Choleski_LDU_Inverse(double *LDU, int n)
{
   Unit_Lower_Triangular_Inverse(LDU, n);
   ldu_inverse_products(LDU, n, FullStorage{n});
   return 0;
}
