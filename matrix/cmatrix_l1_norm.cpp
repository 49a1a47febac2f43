/*
 * Largest column sum of moduli of an n by n row-major matrix; 0 when n is 0 or below.
 */
#include <stddef.h>

#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_L1_Norm(const double _Complex *A, int n)
{
   double max = 0.0;
   for (int j = 0; j < n; j++) {
      double column_sum = 0.0;
      for (ptrdiff_t i = 0; i < n; i++) column_sum += cabs(A[i * n + j]);
      if (column_sum > max) max = column_sum;
   }
   return max;
}
