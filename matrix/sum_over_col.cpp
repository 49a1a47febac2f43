/*
 * Sums column col via the shared kernel stepping ncols, from 0.0.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" double Sum_over_Column(const double *A, int nrows, int ncols, int col)
{
   // Empty dimensions give 0.0.
   if (nrows <= 0 || ncols <= 0) return 0.0;
   double sum;
   accumulate_elements(&sum, A + col, ncols, nrows);
   return sum;
}
