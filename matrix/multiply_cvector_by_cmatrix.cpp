/*
 * Each u[j] sums v[k] times A[k][j] down column j of the row-major nrows by ncols matrix.
 */
#include <stddef.h>

#include "matrix_routines.h"

// vᵀ·A: v is not conjugated.
extern "C" void Multiply_CVector_by_CMatrix(double _Complex *u, const double _Complex *v,
                                            const double _Complex *A, int nrows, int ncols)
{
   // With nrows 0 every u[j] becomes 0; ncols of zero or less returns without writing.
   if (nrows < 0 || ncols <= 0) return;
   for (int j = 0; j < ncols; j++) {
      double _Complex sum = 0.0;
      for (ptrdiff_t k = 0; k < nrows; k++) sum += v[k] * A[k * ncols + j];
      u[j] = sum;
   }
}
