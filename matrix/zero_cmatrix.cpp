/*
 * Sets every element of an nrows by ncols complex matrix to zero.
 */
#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Zero_CMatrix(double _Complex *A, int nrows, int ncols)
{
   // element_count gives the total to clear, as a ptrdiff_t.
   const ptrdiff_t n = element_count(nrows, ncols);
   for (ptrdiff_t k = 0; k < n; k++) A[k] = 0.0;
}
