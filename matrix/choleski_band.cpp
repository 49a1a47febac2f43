#include "choleski_steps.h"
#include "matrix_routines.h"

// The whole n by n array; only the band is touched, the upper half band
// receiving the mirror of L.
extern "C" int Choleski_LU_Decomposition_Band(double *A, int n, int m)
{
   if (n <= 0 || m < 0) return 0;
   return lu_decompose(A, n, m, FullStorage{n});
}

extern "C" int Choleski_LU_Solve_Band(const double *LU, const double *B, double *x, int n, int m)
{
   if (n <= 0 || m < 0) return 0;
   if (forward_in_band<false>(LU, B, x, n, m, FullStorage{n}) < 0) return -1;
   backward_in_band<false>(LU, x, n, m, FullStorage{n});
   return 0;
}
