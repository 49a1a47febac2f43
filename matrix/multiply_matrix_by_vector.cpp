/*
 * For each row i, hands accumulate_products u[i], row i of A and v, both contiguous, over ncols
 * terms.
 */
#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Multiply_Matrix_by_Vector(double u[], const double *A, int nrows, int ncols,
                                          const double v[])
{
   if (nrows <= 0 || ncols < 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++) accumulate_products(&u[i], A + i * ncols, 1, v, 1, ncols);
}
