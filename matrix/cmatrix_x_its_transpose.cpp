#include <stddef.h>

#include "matrix_routines.h"

// A·Aᵀ is symmetric (not Hermitian): each element on and above the diagonal
// is computed once and mirrored unchanged.
extern "C" void CMatrix_x_Its_Transpose(double _Complex *C, const double _Complex *A, int nrows,
                                        int ncols)
{
   if (nrows <= 0 || ncols < 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = i; j < nrows; j++) {
         const double _Complex *a = A + i * ncols;
         const double _Complex *b = A + j * ncols;
         double _Complex sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += a[k] * b[k];
         C[i * nrows + j] = sum;
         C[j * nrows + i] = sum;
      }
}
