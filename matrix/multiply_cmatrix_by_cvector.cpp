/*
 * Forms u = A·v for a row-major complex nrows by ncols matrix A.
 */
#include "matrix_routines.h"

extern "C" void Multiply_CMatrix_by_CVector(double _Complex *u, const double _Complex *A,
                                            int nrows, int ncols, const double _Complex *v)
{
   if (nrows <= 0 || ncols < 0) return;
   // A advances one row per pass, so A[k] is element (i, k).
   for (int i = 0; i < nrows; i++, A += ncols) {
      // With ncols 0, every u[i] is 0; nrows of zero or less writes nothing.
      double _Complex sum = 0.0;
      for (int k = 0; k < ncols; k++) sum += A[k] * v[k];
      u[i] = sum;
   }
}
