#include "matrix_routines.h"

// Starts from a copy of row 0 rather than from zero, so the matrix needs a row.
extern "C" void Sum_over_CMatrix_Columns(double _Complex *v, const double _Complex *A, int nrows,
                                         int ncols)
{
   if (nrows < 0 || ncols <= 0) return;
   // Sums over no rows are 0 + 0i; otherwise each starts as its element of
   // row 0 itself (so a -0 element there stays -0).
   for (int j = 0; j < ncols; j++) v[j] = nrows == 0 ? 0.0 : A[j];
   for (int i = 1; i < nrows; i++) {
      A += ncols;
      for (int j = 0; j < ncols; j++) v[j] += A[j];
   }
}
