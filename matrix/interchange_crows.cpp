/*
 * Swaps rows row1 and row2 element by element; the casts form row * ncols in ptrdiff_t, not int.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Interchange_CRows(double _Complex *A, int row1, int row2, int ncols)
{
   double _Complex *p = A + (ptrdiff_t)row1 * ncols;
   double _Complex *q = A + (ptrdiff_t)row2 * ncols;
   for (int j = 0; j < ncols; j++) {
      double _Complex t = p[j];
      p[j] = q[j];
      q[j] = t;
   }
}
