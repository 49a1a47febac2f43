/*
 * Largest of three column sums by nested pick; only a NaN in c2 reaches the result.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Matrix_L1_Norm_3d(const double *A)
{
   double c0 = fabs(A[0]) + fabs(A[3]) + fabs(A[6]);
   double c1 = fabs(A[1]) + fabs(A[4]) + fabs(A[7]);
   double c2 = fabs(A[2]) + fabs(A[5]) + fabs(A[8]);
   return pick(c0, pick(c1, c2));
}
