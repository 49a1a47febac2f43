/*
 * Swaps rows row1 and row2 of a row-major matrix; the row offsets are computed in ptrdiff_t.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Interchange_Rows(double *A, int row1, int row2, int ncols)
{
   double *a = A + (ptrdiff_t)row1 * ncols;
   double *b = A + (ptrdiff_t)row2 * ncols;
   for (int k = 0; k < ncols; k++) {
      double temp = a[k];
      a[k] = b[k];
      b[k] = temp;
   }
}
