/*
 * Copies the mrows by mcols block whose top-left element is A[row][col] into S, one memcpy per
 * row.
 */
#include <stddef.h>
#include <string.h>

#include "matrix_routines.h"

extern "C" void Get_CSubmatrix(double _Complex *S, int mrows, int mcols, const double _Complex *A,
                               int ncols, int row, int col)
{
   if (mrows <= 0 || mcols <= 0 || ncols <= 0) return;
   A += (ptrdiff_t)row * ncols + col;
   // S advances by mcols per row and A by its full width ncols.
   for (int i = 0; i < mrows; i++, S += mcols, A += ncols)
      memcpy(S, A, sizeof(double _Complex) * mcols);
}
