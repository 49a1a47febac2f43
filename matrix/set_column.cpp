#include "matrix_routines.h"

extern "C" void Set_Column(double *A, const double v[], int col, int nrows, int ncols)
{
   A += col;
   for (int i = 0; i < nrows; i++, A += ncols) *A = v[i];
}
