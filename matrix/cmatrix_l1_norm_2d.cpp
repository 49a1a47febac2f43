/*
 * Column sums of moduli of a row-major 2 by 2 matrix, combined by pick.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_L1_Norm_2d(const double _Complex *A)
{
   double c0 = cabs(A[0]) + cabs(A[2]);
   double c1 = cabs(A[1]) + cabs(A[3]);
   return pick(c0, c1);
}
