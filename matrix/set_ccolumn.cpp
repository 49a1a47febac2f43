/*
 * Copies v into column col of a row-major complex matrix; empty dimensions do nothing.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Set_CColumn(double _Complex *A, const double _Complex *v, int col, int nrows,
                            int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++) A[i * ncols + col] = v[i];
}
