#include "choleski_steps.h"
#include "matrix_routines.h"

// The whole n by n array; only the band is touched, the upper half band
// receiving the mirror of L.
extern "C" int Choleski_LDU_Decomposition_Band(double *A, int n, int m)
{
   if (n <= 0 || m < 0) return 0;
   return ldu_decompose(A, n, m, FullStorage{n});
}

extern "C" int Choleski_LDU_Solve_Band(const double *LDU, const double *B, double *x, int n, int m)
{
   if (n <= 0 || m < 0) return 0;
   forward_in_band<true>(LDU, B, x, n, m, FullStorage{n});
   if (divide_by_pivots(LDU, x, n, FullStorage{n}) < 0) return -1;
   backward_in_band<true>(LDU, x, n, m, FullStorage{n});
   return 0;
}
