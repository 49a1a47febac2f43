/*
 * Sums row row's ncols complex entries from 0 + 0i; none gives zero.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" double _Complex Sum_over_CMatrix_Row(const double _Complex *A, int ncols, int row)
{
   A += (ptrdiff_t)row * ncols;
   double _Complex sum = 0.0;
   for (int j = 0; j < ncols; j++) sum += A[j];
   return sum;
}
