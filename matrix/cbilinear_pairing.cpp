/*
 * Rectangular complex x^T A y: x has nrows elements, y ncols, none conjugated.
 */
#include "matrix_routines.h"

extern "C" double _Complex CBilinear_Pairing(const double _Complex *x, const double _Complex *A,
                                             const double _Complex *y, int nrows, int ncols)
{
   // Nonpositive dimensions return 0 before any element is read.
   if (nrows <= 0 || ncols <= 0) return 0.0;
   double _Complex result = 0.0;
   for (int i = 0; i < nrows; i++, A += ncols) {
      double _Complex row_sum = 0.0;
      // A advances a row of ncols per i, so A[j] is element (i, j).
      for (int j = 0; j < ncols; j++) row_sum += A[j] * y[j];
      result += x[i] * row_sum;
   }
   return result;
}
