/*
 * Fills the ncols by mcols row-major C in order, handing accumulate_products each C element with
 * column i of A and column j of B, strided by their row lengths, over nrows terms.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Matrix_Transposed_x_a_Matrix(double *C, const double *A, int nrows, int ncols,
                                             const double *B, int mcols)
{
   if (nrows < 0 || ncols <= 0 || mcols <= 0) return;
   for (int i = 0; i < ncols; i++)
      for (int j = 0; j < mcols; j++, C++)
         accumulate_products(C, A + i, ncols, B + j, mcols, nrows);
}
