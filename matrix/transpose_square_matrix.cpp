/*
 * Transposes an n by n row-major real matrix in place by swapping each element above the diagonal
 * with its mirror.
 */
#include <stddef.h>

#include "matrix_routines.h"

// For n of 0 or less the loops do not run and A is left untouched.
extern "C" void Transpose_Square_Matrix(double *A, int n)
{
   // Only pairs with j > i are visited, so each off-diagonal pair is swapped once and the diagonal
   // stays put.
   for (ptrdiff_t i = 0; i < n; i++)
      for (ptrdiff_t j = i + 1; j < n; j++) {
         double temp = A[i * n + j];
         A[i * n + j] = A[j * n + i];
         A[j * n + i] = temp;
      }
}
