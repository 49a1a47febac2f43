/*
 * A·Bᴴ for an A of nrows by ncols and a B of mrows by ncols; C is nrows by mrows, filled row by
 * row.
 */
#include <stddef.h>

#include "matrix_routines.h"

// A·Bᴴ: only B is conjugated.
extern "C" void CMatrix_x_a_CMatrix_Daggered(double _Complex *C, const double _Complex *A,
                                             int nrows, int ncols, const double _Complex *B,
                                             int mrows)
{
   if (nrows <= 0 || ncols < 0 || mrows <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols)
      for (ptrdiff_t j = 0; j < mrows; j++) {
         // Row j of B gives column j of the product; an ncols of 0 leaves each element zero.
         const double _Complex *b = B + j * ncols;
         double _Complex sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += A[k] * __builtin_conj(b[k]);
         *C++ = sum;
      }
}
