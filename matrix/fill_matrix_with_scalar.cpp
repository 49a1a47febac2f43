#include "matrix_routines.h"

extern "C" void Fill_Matrix_with_Scalar(double *A, double x, int nrows, int ncols)
{
   for (int k = 0; k < nrows * ncols; k++) A[k] = x;
}
