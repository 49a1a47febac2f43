#include <string.h>

#include "matrix_routines.h"

extern "C" void Join_Matrices_by_Rows(double *C, const double *A, int nrows, int ncols,
                                      const double *B, int mcols)
{
   // An operand of no columns leaves C a copy of the other.
   if (nrows <= 0 || ncols < 0 || mcols < 0) return;
   for (int i = 0; i < nrows; i++, A += ncols, B += mcols) {
      memcpy(C, A, sizeof(double) * (size_t)ncols);
      C += ncols;
      memcpy(C, B, sizeof(double) * (size_t)mcols);
      C += mcols;
   }
}
