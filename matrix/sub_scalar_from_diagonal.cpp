/*
 * Subtracts x from each of the min(nrows, ncols) leading diagonal entries in place.
 */
#include "matrix_routines.h"

extern "C" void Subtract_Scalar_from_Diagonal(double *A, double x, int nrows, int ncols)
{
   int n = nrows < ncols ? nrows : ncols;
   for (int i = 0; i < n; i++, A += ncols + 1) *A -= x;
}
