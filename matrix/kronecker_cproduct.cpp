/*
 * Complex Kronecker product: each A[i][j] scales all of B into block (i, j) of C, whose rows are
 * ncols * mcols wide.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Kronecker_CProduct(double _Complex *C, const double _Complex *A, int nrows,
                                   int ncols, const double _Complex *B, int mrows, int mcols)
{
   if (nrows <= 0 || ncols <= 0 || mrows <= 0 || mcols <= 0) return;
   const ptrdiff_t width = (ptrdiff_t)ncols * mcols;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = 0; j < ncols; j++) {
         double _Complex a = A[i * ncols + j];
         // Block (i, j) starts at row i * mrows, column j * mcols: with all dimensions 2, width 4
         // and block (1, 1) at 8 + 2 = 10.
         double _Complex *block = C + i * mrows * width + j * mcols;
         for (ptrdiff_t k = 0; k < mrows; k++)
            for (int l = 0; l < mcols; l++) block[k * width + l] = a * B[k * mcols + l];
      }
}
