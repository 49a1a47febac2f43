/*
 * Multiplies each element of a row-major complex nrows by ncols array by x in place.
 */
#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Multiply_CMatrix_by_Scalar(double _Complex *A, double _Complex x, int nrows,
                                           int ncols)
{
   const ptrdiff_t n = element_count(nrows, ncols);
   // A count n of zero or less leaves A untouched.
   for (ptrdiff_t k = 0; k < n; k++) A[k] *= x;
}
