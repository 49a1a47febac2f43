/*
 * Largest row sum of moduli of an n by n row-major matrix; 0 when n is 0 or below.
 */
#include <stddef.h>

#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_Max_Norm(const double _Complex *A, int n)
{
   double max = 0.0;
   for (ptrdiff_t i = 0; i < n; i++) {
      double row_sum = 0.0;
      for (int j = 0; j < n; j++) row_sum += cabs(A[i * n + j]);
      if (row_sum > max) max = row_sum;
   }
   return max;
}
