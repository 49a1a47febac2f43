#include "matrix_routines.h"

extern "C" void Zero_CMatrix(double _Complex *A, int nrows, int ncols)
{
   int n = nrows * ncols;
   for (int k = 0; k < n; k++) A[k] = 0.0;
}
