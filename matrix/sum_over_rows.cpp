/*
 * Writes each row's contiguous sum into v[i]; zero columns give 0.0 sums.
 */
#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Sum_over_Rows(double v[], const double *A, int nrows, int ncols)
{
   if (nrows <= 0 || ncols < 0) return;
   for (ptrdiff_t i = 0; i < nrows; i++) accumulate_elements(&v[i], A + i * ncols, 1, ncols);
}
