/*
 * Writes v into the leading diagonal's min(nrows, ncols) entries, stepping ncols + 1.
 */
#include "matrix_routines.h"

extern "C" void Set_CDiagonal(double _Complex *A, const double _Complex *v, int nrows, int ncols)
{
   int n = nrows < ncols ? nrows : ncols;
   for (int i = 0; i < n; i++, A += ncols + 1) *A = v[i];
}
