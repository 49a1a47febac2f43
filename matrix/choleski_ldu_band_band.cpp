#include "choleski_steps.h"
#include "matrix_routines.h"

// Rows of w = 2m + 1 places, the diagonal in the middle; the upper half
// band receives the mirror of L.
extern "C" int Choleski_LDU_Decomposition_Band_band(double *A, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   return ldu_decompose(A, n, w / 2, BandRows{w});
}

extern "C" int Choleski_LDU_Solve_Band_band(const double *LDU, const double *B, double *x, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   forward_in_band<true>(LDU, B, x, n, w / 2, BandRows{w});
   if (divide_by_pivots(LDU, x, n, BandRows{w}) < 0) return -1;
   backward_in_band<true>(LDU, x, n, w / 2, BandRows{w});
   return 0;
}
