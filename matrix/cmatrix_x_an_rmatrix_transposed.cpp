#include <stddef.h>

#include "matrix_routines.h"

// A real factor scales both parts on its own, without complex multiplication.
static void add_real_multiple(double _Complex *sum, double r, double _Complex z)
{
   __real__ *sum += r * __real__ z;
   __imag__ *sum += r * __imag__ z;
}

// A·Bᵀ for a real B; the transpose conjugates nothing.
extern "C" void CMatrix_x_an_RMatrix_Transposed(double _Complex *C, const double _Complex *A,
                                                int nrows, int ncols, const double *B, int mrows)
{
   if (nrows <= 0 || ncols < 0 || mrows <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols)
      for (ptrdiff_t j = 0; j < mrows; j++) {
         const double *b = B + j * ncols;
         double _Complex sum = 0.0;
         for (int k = 0; k < ncols; k++) add_real_multiple(&sum, b[k], A[k]);
         *C++ = sum;
      }
}
