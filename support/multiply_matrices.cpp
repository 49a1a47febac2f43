#include "matrix_routines.h"
   // A summation length of 0 still writes the result, as zeros.

extern "C" void Multiply_Matrices(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mcols)
{
   if (nrows <= 0 || ncols < 0 || mcols <= 0) return;
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < mcols; j++) {
         double sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += A[i * ncols + k] * B[k * mcols + j];
         C[i * mcols + j] = sum;
      }
}
