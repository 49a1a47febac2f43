/*
 * Writes x to every element in storage order; nonpositive dimensions write nothing.
 */
#include "matrix_routines.h"

extern "C" void Fill_CMatrix_with_Scalar(double _Complex *A, double _Complex x, int nrows,
                                         int ncols)
{
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) *A++ = x;
}
