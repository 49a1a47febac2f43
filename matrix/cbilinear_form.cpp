/*
 * x^T A y for a square complex A, with neither vector conjugated.
 */
#include "matrix_routines.h"

extern "C" double _Complex CBilinear_Form(const double _Complex *x, const double _Complex *A,
                                          const double _Complex *y, int n)
{
   double _Complex result = 0.0;
   // A moves one row per i, so A[j] is element (i, j).
   for (int i = 0; i < n; i++, A += n) {
      double _Complex row_sum = 0.0;
      for (int j = 0; j < n; j++) row_sum += A[j] * y[j];
      // Row i of A times y, weighted by x[i].
      result += x[i] * row_sum;
   }
   return result;
}
