/*
 * Row sums of moduli of a row-major 2 by 2 matrix, combined by pick.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_Max_Norm_2d(const double _Complex *A)
{
   double r0 = cabs(A[0]) + cabs(A[1]);
   double r1 = cabs(A[2]) + cabs(A[3]);
   return pick(r0, r1);
}
