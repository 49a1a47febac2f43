#include <stddef.h>

#include "matrix_routines.h"

// A·Aᴴ is Hermitian: each element on and above the diagonal is computed once
// and mirrored conjugated. The diagonal is conjugated too, so its imaginary
// part, zero when nothing overflows, is stored as -0.
extern "C" void CMatrix_x_Its_Dagger(double _Complex *C, const double _Complex *A, int nrows,
                                     int ncols)
{
   if (nrows <= 0 || ncols < 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = i; j < nrows; j++) {
         const double _Complex *a = A + i * ncols;
         const double _Complex *b = A + j * ncols;
         double _Complex sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += a[k] * __builtin_conj(b[k]);
         C[i * nrows + j] = sum;
         C[j * nrows + i] = __builtin_conj(sum);
      }
}
