/*
 * Swaps columns col1 and col2 of the complex matrix, one row at a time, stepping A by ncols.
 */
#include "matrix_routines.h"

extern "C" void Interchange_CColumns(double _Complex *A, int col1, int col2, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols) {
      double _Complex t = A[col1];
      A[col1] = A[col2];
      A[col2] = t;
   }
}
