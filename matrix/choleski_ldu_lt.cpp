#include "choleski_steps.h"
#include "matrix_routines.h"

// A = L * D * L^T in the packed lower array: D on the diagonal, L below it.
extern "C" int Choleski_LDU_Decomposition_lt(double *A, int n)
{
   return ldu_decompose(A, n, n - 1, LowerPacked{n});
}

extern "C" int Choleski_LDU_Solve_lt(const double *LDU, const double *B, double *x, int n)
{
   Unit_Lower_Triangular_Solve_lt(LDU, B, x, n);
   if (divide_by_pivots(LDU, x, n, LowerPacked{n}) < 0) return -1;
   backward_in_band<true>(LDU, x, n, n - 1, LowerPacked{n});
   return 0;
}

// The lower triangle of inverse(A). No pivot is tested.
extern "C" int Choleski_LDU_Inverse_lt(double *LDU, int n)
{
   Unit_Lower_Triangular_Inverse_lt(LDU, n);
   ldu_inverse_products(LDU, n, LowerPacked{n});
   return 0;
}
