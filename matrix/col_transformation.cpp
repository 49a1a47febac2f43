#include "matrix_routines.h"

// With col1 == col2 each element a becomes a + a * x.
extern "C" void Column_Transformation(double *A, double x, int col1, int col2, int nrows,
                                      int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols) A[col2] += A[col1] * x;
}
