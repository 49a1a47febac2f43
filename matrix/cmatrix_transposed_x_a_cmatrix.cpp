/*
 * Aᵀ·B for a complex A of nrows by ncols and a B of nrows by mcols, written row by row into the
 * ncols by mcols C.
 */
#include <stddef.h>

#include "matrix_routines.h"

// Aᵀ·B: a transpose conjugates nothing.
extern "C" void CMatrix_Transposed_x_a_CMatrix(double _Complex *C, const double _Complex *A,
                                               int nrows, int ncols, const double _Complex *B,
                                               int mcols)
{
   // An nrows of 0 passes this check and fills C with zeros.
   if (nrows < 0 || ncols <= 0 || mcols <= 0) return;
   for (int i = 0; i < ncols; i++)
      for (int j = 0; j < mcols; j++) {
         double _Complex sum = 0.0;
         for (ptrdiff_t k = 0; k < nrows; k++) sum += A[k * ncols + i] * B[k * mcols + j];
         *C++ = sum;
      }
}
