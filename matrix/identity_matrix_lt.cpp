#include "matrix_routines.h"

// Packed lower triangle: row i holds the i + 1 elements a[i][0..i].
extern "C" void Identity_Matrix_lt(double *A, int n)
{
   for (int i = 0; i < n; i++) {
      for (int j = 0; j < i; j++) *A++ = 0.0;
      *A++ = 1.0;
   }
}
