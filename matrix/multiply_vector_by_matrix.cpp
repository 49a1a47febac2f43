/*
 * For each column j, hands accumulate_products u[j], v contiguous and column j of A strided by
 * ncols, over nrows terms.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Multiply_Vector_by_Matrix(double u[], const double v[], const double *A, int nrows,
                                          int ncols)
{
   if (nrows < 0 || ncols <= 0) return;
   for (int j = 0; j < ncols; j++) accumulate_products(&u[j], v, 1, A + j, ncols, nrows);
}
