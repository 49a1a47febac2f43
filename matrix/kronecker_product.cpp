#include <stddef.h>

#include "matrix_routines.h"

// Block (i, j) of C, mrows by mcols at row i * mrows and column j * mcols,
// is A[i][j] times B; C's rows are ncols * mcols wide.
extern "C" void Kronecker_Product(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mrows, int mcols)
{
   if (nrows <= 0 || ncols <= 0 || mrows <= 0 || mcols <= 0) return;
   const ptrdiff_t row_width = (ptrdiff_t)ncols * mcols;
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (ptrdiff_t j = 0; j < ncols; j++) {
         double a = *A++;
         double *block = C + i * mrows * row_width + j * mcols;
         const double *b = B;
         for (int k = 0; k < mrows; k++, block += row_width)
            for (int l = 0; l < mcols; l++) block[l] = a * *b++;
      }
}
