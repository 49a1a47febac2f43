/*
 * Copies the mrows by mcols block S, read contiguously by rows, into A from (row, col), rows ncols
 * apart.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Set_Submatrix(double *A, int ncols, const double *S, int mrows, int mcols, int row,
                              int col)
{
   if (mrows <= 0 || mcols <= 0 || ncols <= 0) return;
   double *block = A + (ptrdiff_t)row * ncols + col;
   for (int i = 0; i < mrows; i++, block += ncols)
      for (int j = 0; j < mcols; j++) block[j] = *S++;
}
