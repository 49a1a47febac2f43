#include "matrix_routines.h"

extern "C" void Get_Column(double v[], const double *A, int col, int nrows, int ncols)
{
   A += col;
   for (int i = 0; i < nrows; i++, A += ncols) v[i] = *A;
}
