/*
 * The larger of the two row sums of magnitudes, chosen by pick.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Matrix_Max_Norm_2d(const double *A)
{
   double r0 = fabs(A[0]) + fabs(A[1]);
   double r1 = fabs(A[2]) + fabs(A[3]);
   return pick(r0, r1);
}
