#include "matrix_routines.h"

// Each element is one whole expression, not a sum started at 0.0: products
// that are all -0.0 give -0.0.
extern "C" void Multiply_Matrices_3x3(double *C, const double *A, const double *B)
{
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
         C[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
}
