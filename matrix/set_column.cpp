/*
 * Copies v into column col, stepping down rows ncols elements apart.
 */
#include "matrix_routines.h"

extern "C" void Set_Column(double *A, const double v[], int col, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   A += col;
   for (int i = 0; i < nrows; i++, A += ncols) *A = v[i];
}
