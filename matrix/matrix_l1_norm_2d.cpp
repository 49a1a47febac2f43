/*
 * The larger of the two column sums of magnitudes, chosen by pick.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Matrix_L1_Norm_2d(const double *A)
{
   double c0 = fabs(A[0]) + fabs(A[2]);
   double c1 = fabs(A[1]) + fabs(A[3]);
   return pick(c0, c1);
}
