/*
 * Adds the entries of column col of a row-major complex matrix, rows ncols apart.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" double _Complex Sum_over_CMatrix_Column(const double _Complex *A, int nrows, int ncols,
                                                   int col)
{
   // Empty dimensions give 0 + 0i.
   if (nrows <= 0 || ncols <= 0) return 0.0;
   double _Complex sum = 0.0;
   for (ptrdiff_t i = 0; i < nrows; i++) sum += A[i * ncols + col];
   return sum;
}
