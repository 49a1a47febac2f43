/*
 * Choleski L L^T factoring and solving of a symmetric band matrix kept as rows of its lower band,
 * half bandwidth w - 1.
 */
#include "choleski_steps.h"
#include "matrix_routines.h"

// Rows of w = m + 1 places, the diagonal last.
extern "C" int Choleski_LU_Decomposition_Band_sband(double *A, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   return lu_decompose(A, n, w - 1, LowerBandRows{w});
}

extern "C" int Choleski_LU_Solve_Band_sband(const double *LU, const double *B, double *x, int n, int w)
{
   // When n <= 0 or w < 1, the call returns 0 and x is not written.
   if (n <= 0 || w < 1) return 0;
   // A failing forward step returns -1 before the backward step runs.
   if (forward_in_band<false>(LU, B, x, n, w - 1, LowerBandRows{w}) < 0) return -1;
   backward_in_band<false>(LU, x, n, w - 1, LowerBandRows{w});
   return 0;
}
