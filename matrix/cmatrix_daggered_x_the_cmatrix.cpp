#include <stddef.h>

#include "matrix_routines.h"

// Aᴴ·A is Hermitian: each element on and above the diagonal is computed once
// and mirrored conjugated. The diagonal is conjugated too, so its imaginary
// part, zero when nothing overflows, is stored as -0.
extern "C" void CMatrix_Daggered_x_the_CMatrix(double _Complex *C, const double _Complex *A,
                                               int nrows, int ncols)
{
   if (nrows < 0 || ncols <= 0) return;
   for (ptrdiff_t i = 0; i < ncols; i++)
      for (ptrdiff_t j = i; j < ncols; j++) {
         double _Complex sum = 0.0;
         for (ptrdiff_t k = 0; k < nrows; k++)
            sum += __builtin_conj(A[k * ncols + i]) * A[k * ncols + j];
         C[i * ncols + j] = sum;
         C[j * ncols + i] = __builtin_conj(sum);
      }
}
