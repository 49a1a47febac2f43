#include <stddef.h>

#include "matrix_routines.h"

// A real factor scales both parts on its own, without complex multiplication,
// so 0·(∞ + 0i) is NaN + 0i.
static void add_real_multiple(double _Complex *sum, double r, double _Complex z)
{
   __real__ *sum += r * __real__ z;
   __imag__ *sum += r * __imag__ z;
}

// A·Bᵀ for a real A; the transpose conjugates nothing.
extern "C" void RMatrix_x_a_CMatrix_Transposed(double _Complex *C, const double *A, int nrows,
                                               int ncols, const double _Complex *B, int mrows)
{
   if (nrows <= 0 || ncols < 0 || mrows <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols)
      for (ptrdiff_t j = 0; j < mrows; j++) {
         const double _Complex *b = B + j * ncols;
         double _Complex sum = 0.0;
         for (int k = 0; k < ncols; k++) add_real_multiple(&sum, A[k], b[k]);
         *C++ = sum;
      }
}
