/*
 * Sums row row's ncols contiguous entries with the shared kernel, from 0.0.
 */
#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" double Sum_over_Row(const double *A, int ncols, int row)
{
   double sum;
   accumulate_elements(&sum, A + (ptrdiff_t)row * ncols, 1, ncols);
   return sum;
}
