/*
 * L D L^T factoring and solving of a symmetric band matrix kept as rows of its lower band, half
 * bandwidth w - 1.
 */
#include "choleski_steps.h"
#include "matrix_routines.h"

// Rows of w = m + 1 places, the diagonal last.
extern "C" int Choleski_LDU_Decomposition_Band_sband(double *A, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   return ldu_decompose(A, n, w - 1, LowerBandRows{w});
}

extern "C" int Choleski_LDU_Solve_Band_sband(const double *LDU, const double *B, double *x, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   // Unit-diagonal forward substitution, then division by D, then unit back substitution.
   forward_in_band<true>(LDU, B, x, n, w - 1, LowerBandRows{w});
   // A failed pivot division returns -1 before the backward step.
   if (divide_by_pivots(LDU, x, n, LowerBandRows{w}) < 0) return -1;
   backward_in_band<true>(LDU, x, n, w - 1, LowerBandRows{w});
   return 0;
}
