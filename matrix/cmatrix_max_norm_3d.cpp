/*
 * Row i of a row-major 3 by 3 matrix is A[3i] to A[3i+2]; pick combines the three row sums.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_Max_Norm_3d(const double _Complex *A)
{
   double r0 = cabs(A[0]) + cabs(A[1]) + cabs(A[2]);
   double r1 = cabs(A[3]) + cabs(A[4]) + cabs(A[5]);
   double r2 = cabs(A[6]) + cabs(A[7]) + cabs(A[8]);
   return pick(r0, pick(r1, r2));
}
