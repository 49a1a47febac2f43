/*
 * Writes the outer product C[i][j] = u[i]·v[j] into a row-major nrows by ncols array.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" void Multiply_Vector_by_Vector(double *C, int nrows, int ncols, const double *u, const double *v)
{
   for (ptrdiff_t i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) C[i * ncols + j] = u[i] * v[j];
}
