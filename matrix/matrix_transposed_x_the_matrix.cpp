#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

// Only the upper triangle is summed; each element is mirrored at once, so the
// result is exactly symmetric.
extern "C" void Matrix_Transposed_x_the_Matrix(double *C, const double *A, int nrows, int ncols)
{
   if (nrows < 0 || ncols <= 0) return;
   for (ptrdiff_t i = 0; i < ncols; i++)
      for (ptrdiff_t j = i; j < ncols; j++) {
         accumulate_products(&C[i * ncols + j], A + i, ncols, A + j, ncols, nrows);
         C[j * ncols + i] = C[i * ncols + j];
      }
}
