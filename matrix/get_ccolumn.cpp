/*
 * Copies column col into v; a dimension of 0 or below writes nothing.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Get_CColumn(double _Complex *v, const double _Complex *A, int col, int nrows,
                            int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++) v[i] = A[i * ncols + col];
}
