/*
 * Largest of three row sums by nested pick; only a NaN in r2 reaches the result.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Matrix_Max_Norm_3d(const double *A)
{
   double r0 = fabs(A[0]) + fabs(A[1]) + fabs(A[2]);
   double r1 = fabs(A[3]) + fabs(A[4]) + fabs(A[5]);
   double r2 = fabs(A[6]) + fabs(A[7]) + fabs(A[8]);
   return pick(r0, pick(r1, r2));
}
