/*
 * Swaps columns col1 and col2 in every row; equal indices leave A unchanged.
 */
#include "matrix_routines.h"

extern "C" void Interchange_Columns(double *A, int col1, int col2, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols) {
      double temp = A[col1];
      A[col1] = A[col2];
      A[col2] = temp;
   }
}
