#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

// Only the upper triangle is summed; each element is mirrored at once, so the
// result is exactly symmetric.
extern "C" void Matrix_x_Its_Transpose(double *C, const double *A, int nrows, int ncols)
{
   if (nrows <= 0 || ncols < 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = i; j < nrows; j++) {
         accumulate_products(&C[i * nrows + j], A + i * ncols, 1, A + j * ncols, 1,
                             ncols);
         C[j * nrows + i] = C[i * nrows + j];
      }
}
