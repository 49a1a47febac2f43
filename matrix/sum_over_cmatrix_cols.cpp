#include "matrix_routines.h"

// Starts from a copy of row 0 rather than from zero, so the matrix needs a row.
extern "C" void Sum_over_CMatrix_Columns(double _Complex *v, const double _Complex *A, int nrows,
                                         int ncols)
{
   for (int j = 0; j < ncols; j++) v[j] = A[j];
   for (int i = 1; i < nrows; i++) {
      A += ncols;
      for (int j = 0; j < ncols; j++) v[j] += A[j];
   }
}
