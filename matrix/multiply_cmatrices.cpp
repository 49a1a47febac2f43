/*
 * Forms the nrows by mcols product C = A·B of row-major complex matrices, A being nrows by ncols
 * and B ncols by mcols.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Multiply_CMatrices(double _Complex *C, const double _Complex *A, int nrows,
                                   int ncols, const double _Complex *B, int mcols)
{
   if (nrows <= 0 || ncols < 0 || mcols <= 0) return;
   // A moves one row per i, while B[k * mcols + j] walks column j.
   for (int i = 0; i < nrows; i++, A += ncols)
      for (int j = 0; j < mcols; j++) {
         // With ncols 0 the sum stays 0, so C becomes a zero matrix.
         double _Complex sum = 0.0;
         for (ptrdiff_t k = 0; k < ncols; k++) sum += A[k] * B[k * mcols + j];
         *C++ = sum;
      }
}
