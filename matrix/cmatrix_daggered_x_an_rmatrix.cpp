#include <stddef.h>

#include "matrix_routines.h"

// A real factor scales both parts on its own, without complex multiplication.
static void add_real_multiple(double _Complex *sum, double r, double _Complex z)
{
   __real__ *sum += r * __real__ z;
   __imag__ *sum += r * __imag__ z;
}

// Aᴴ·B for a real B.
extern "C" void CMatrix_Daggered_x_an_RMatrix(double _Complex *C, const double _Complex *A,
                                              int nrows, int ncols, const double *B, int mcols)
{
   if (nrows < 0 || ncols <= 0 || mcols <= 0) return;
   for (int i = 0; i < ncols; i++)
      for (int j = 0; j < mcols; j++) {
         double _Complex sum = 0.0;
         for (ptrdiff_t k = 0; k < nrows; k++)
            add_real_multiple(&sum, B[k * mcols + j], __builtin_conj(A[k * ncols + i]));
         *C++ = sum;
      }
}
