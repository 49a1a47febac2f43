/*
 * Scales column col of a row-major complex matrix in place by x.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Mult_CMatrix_Column_by_Scalar(double _Complex *A, double _Complex x, int col,
                                              int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   // Element (i, col) sits at i times ncols plus col, formed in ptrdiff_t.
   for (ptrdiff_t i = 0; i < nrows; i++) A[i * ncols + col] *= x;
}
