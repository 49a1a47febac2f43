/*
 * Largest row sum of magnitudes; a NaN sum never passes the strict test, and n <= 0 gives 0.
 */
#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

extern "C" double Matrix_Max_Norm(const double *A, int n)
{
   double max = 0.0;
   for (ptrdiff_t i = 0; i < n; i++) {
      double row_sum = 0.0;
      for (int j = 0; j < n; j++) row_sum += fabs(A[i * n + j]);
      if (row_sum > max) max = row_sum;
   }
   return max;
}
