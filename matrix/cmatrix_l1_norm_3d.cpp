/*
 * Column j of a row-major 3 by 3 matrix is A[j], A[j+3], A[j+6]; pick combines the three sums.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_L1_Norm_3d(const double _Complex *A)
{
   double c0 = cabs(A[0]) + cabs(A[3]) + cabs(A[6]);
   double c1 = cabs(A[1]) + cabs(A[4]) + cabs(A[7]);
   double c2 = cabs(A[2]) + cabs(A[5]) + cabs(A[8]);
   return pick(c0, pick(c1, c2));
}
