#include "matrix_routines.h"

// Each element is one whole expression, not a sum started at 0.0: products
// that are both -0.0 give -0.0.
extern "C" void Multiply_Matrices_2x2(double *C, const double *A, const double *B)
{
   for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++) C[2 * i + j] = A[2 * i] * B[j] + A[2 * i + 1] * B[2 + j];
}
