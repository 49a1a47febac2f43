#include "matrix_routines.h"

// Packed upper storage: row i holds the n - i elements from the diagonal on.
extern "C" void Identity_CMatrix_ut(double _Complex *A, int n)
{
   for (int i = 0; i < n; i++) {
      *A++ = 1.0;
      for (int j = i + 1; j < n; j++) *A++ = 0.0;
   }
}
