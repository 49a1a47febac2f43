#include "choleski_steps.h"
#include "matrix_routines.h"

// Rows of w = 2m + 1 places, the diagonal in the middle; the upper half
// band receives the mirror of L.
extern "C" int Choleski_LU_Decomposition_Band_band(double *A, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   return lu_decompose(A, n, w / 2, BandRows{w});
}

extern "C" int Choleski_LU_Solve_Band_band(const double *LU, const double *B, double *x, int n, int w)
{
   if (n <= 0 || w < 1) return 0;
   if (forward_in_band<false>(LU, B, x, n, w / 2, BandRows{w}) < 0) return -1;
   backward_in_band<false>(LU, x, n, w / 2, BandRows{w});
   return 0;
}
