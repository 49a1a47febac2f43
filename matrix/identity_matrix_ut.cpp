#include "matrix_routines.h"

// Packed upper triangle: row i holds the n - i elements a[i][i..n-1].
extern "C" void Identity_Matrix_ut(double *A, int n)
{
   for (int i = 0; i < n; i++) {
      *A++ = 1.0;
      for (int j = i + 1; j < n; j++) *A++ = 0.0;
   }
}
