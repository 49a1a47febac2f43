/*
 * Fills the nrows by mrows row-major C in order, handing accumulate_products each C element with
 * row i of A and row j of B, both contiguous, over ncols terms.
 */
#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Matrix_x_a_Matrix_Transposed(double *C, const double *A, int nrows, int ncols,
                                             const double *B, int mrows)
{
   if (nrows <= 0 || ncols < 0 || mrows <= 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = 0; j < mrows; j++, C++)
         accumulate_products(C, A + i * ncols, 1, B + j * ncols, 1, ncols);
}
