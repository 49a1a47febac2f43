#include "matrix_routines.h"

// Packed lower storage: row i holds the i + 1 elements up to the diagonal.
extern "C" void Identity_CMatrix_lt(double _Complex *A, int n)
{
   for (int i = 0; i < n; i++) {
      for (int j = 0; j < i; j++) *A++ = 0.0;
      *A++ = 1.0;
   }
}
