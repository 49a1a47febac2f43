/*
 * Copies column col into v, stepping ncols elements per row; empty dimensions write nothing.
 */
#include "matrix_routines.h"

extern "C" void Get_Column(double v[], const double *A, int col, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   A += col;
   for (int i = 0; i < nrows; i++, A += ncols) v[i] = *A;
}
