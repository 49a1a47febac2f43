#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// Storage order from the first element; no scaling against overflow.
extern "C" double Matrix_E_Norm(const double *A, int n)
{
   double sum = 0.0;
   for (ptrdiff_t i = 0; i < n; i++)
      for (int j = 0; j < n; j++) sum += A[i * n + j] * A[i * n + j];
   return sqrt(sum);
}
