#include <stddef.h>

#include "matrix_routines.h"

// Row row2 gains x times row row1; with row1 = row2 each element a becomes x·a + a.
extern "C" void CMatrix_Row_Transformation(double _Complex *A, double _Complex x, int row1,
                                           int row2, int ncols)
{
   const double _Complex *source = A + (ptrdiff_t)row1 * ncols;
   double _Complex *target = A + (ptrdiff_t)row2 * ncols;
   for (int j = 0; j < ncols; j++) target[j] = x * source[j] + target[j];
}
