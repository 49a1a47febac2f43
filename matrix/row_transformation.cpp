#include <stddef.h>

#include "matrix_routines.h"

// With row1 == row2 each element a becomes a + a * x.
extern "C" void Row_Transformation(double *A, double x, int row1, int row2, int ncols)
{
   const double *source = A + (ptrdiff_t)row1 * ncols;
   double *target = A + (ptrdiff_t)row2 * ncols;
   for (int k = 0; k < ncols; k++) target[k] += source[k] * x;
}
