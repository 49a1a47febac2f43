#include <stddef.h>

#include "matrix_routines.h"

// A transpose moves elements without conjugating them.
extern "C" void Transpose_CMatrix(double _Complex *At, const double _Complex *A, int nrows,
                                  int ncols)
{
   for (int i = 0; i < nrows; i++)
      for (ptrdiff_t j = 0; j < ncols; j++) At[j * nrows + i] = *A++;
}
