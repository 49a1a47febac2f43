#include "matrix_routines.h"

extern "C" void Multiply_CMatrix_by_Scalar(double _Complex *A, double _Complex x, int nrows,
                                           int ncols)
{
   int n = nrows * ncols;
   for (int k = 0; k < n; k++) A[k] *= x;
}
