/*
 * Scales row row of a row-major complex matrix in place by x.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Mult_CMatrix_Row_by_Scalar(double _Complex *A, double _Complex x, int row,
                                           int ncols)
{
   // The offset is formed in ptrdiff_t; ncols of zero or less scales nothing.
   A += (ptrdiff_t)row * ncols;
   for (int j = 0; j < ncols; j++) A[j] *= x;
}
