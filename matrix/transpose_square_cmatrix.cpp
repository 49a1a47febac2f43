#include <stddef.h>

#include "matrix_routines.h"

// A transpose moves elements without conjugating them.
extern "C" void Transpose_Square_CMatrix(double _Complex *A, int n)
{
   for (ptrdiff_t i = 0; i < n; i++)
      for (ptrdiff_t j = i + 1; j < n; j++) {
         double _Complex upper = A[i * n + j];
         A[i * n + j] = A[j * n + i];
         A[j * n + i] = upper;
      }
}
