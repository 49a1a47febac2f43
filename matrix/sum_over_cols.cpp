/*
 * Sums each column into v[j] via the strided kernel; zero rows give zeros.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Sum_over_Columns(double v[], const double *A, int nrows, int ncols)
{
   if (nrows < 0 || ncols <= 0) return;
   for (int j = 0; j < ncols; j++) accumulate_elements(&v[j], A + j, ncols, nrows);
}
