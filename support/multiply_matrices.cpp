#include "matrix_routines.h"

extern "C" void Multiply_Matrices(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mcols)
{
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < mcols; j++) {
         double sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += A[i * ncols + k] * B[k * mcols + j];
         C[i * mcols + j] = sum;
      }
}
