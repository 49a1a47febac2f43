#include <string.h>

#include "matrix_routines.h"

// Each row of C is a row of A followed by the same row of B.
extern "C" void Join_CMatrices_by_Rows(double _Complex *C, const double _Complex *A, int nrows,
                                       int ncols, const double _Complex *B, int mcols)
{
   // An operand of no columns leaves C a copy of the other.
   if (nrows <= 0 || ncols < 0 || mcols < 0) return;
   for (int i = 0; i < nrows; i++, A += ncols, B += mcols) {
      memcpy(C, A, sizeof(double _Complex) * ncols);
      C += ncols;
      memcpy(C, B, sizeof(double _Complex) * mcols);
      C += mcols;
   }
}
