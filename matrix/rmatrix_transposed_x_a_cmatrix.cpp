#include <stddef.h>

#include "matrix_routines.h"

// A real factor scales both parts on its own, without complex multiplication.
static void add_real_multiple(double _Complex *sum, double r, double _Complex z)
{
   __real__ *sum += r * __real__ z;
   __imag__ *sum += r * __imag__ z;
}

// Aᵀ·B for a real A.
extern "C" void RMatrix_Transposed_x_a_CMatrix(double _Complex *C, const double *A, int nrows,
                                               int ncols, const double _Complex *B, int mcols)
{
   if (nrows < 0 || ncols <= 0 || mcols <= 0) return;
   for (int i = 0; i < ncols; i++)
      for (int j = 0; j < mcols; j++) {
         double _Complex sum = 0.0;
         for (ptrdiff_t k = 0; k < nrows; k++)
            add_real_multiple(&sum, A[k * ncols + i], B[k * mcols + j]);
         *C++ = sum;
      }
}
