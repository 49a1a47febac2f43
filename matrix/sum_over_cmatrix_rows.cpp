/*
 * Writes each row's complex sum into v, walking A contiguously.
 */
#include "matrix_routines.h"

extern "C" void Sum_over_CMatrix_Rows(double _Complex *v, const double _Complex *A, int nrows,
                                      int ncols)
{
   // No rows leaves v untouched; zero columns give zero sums.
   if (nrows <= 0 || ncols < 0) return;
   for (int i = 0; i < nrows; i++) {
      double _Complex sum = 0.0;
      for (int j = 0; j < ncols; j++) sum += *A++;
      v[i] = sum;
   }
}
