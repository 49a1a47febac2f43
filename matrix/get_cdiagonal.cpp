/*
 * Copies the min(nrows, ncols) diagonal elements, stepping ncols + 1 each time.
 */
#include "matrix_routines.h"

extern "C" void Get_CDiagonal(double _Complex *v, const double _Complex *A, int nrows, int ncols)
{
   int n = nrows < ncols ? nrows : ncols;
   for (int i = 0; i < n; i++, A += ncols + 1) v[i] = *A;
}
