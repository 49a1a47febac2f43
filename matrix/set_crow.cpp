/*
 * Copies ncols complex values from v into row row as one block copy.
 */
#include <stddef.h>
#include <string.h>

#include "matrix_routines.h"

extern "C" void Set_CRow(double _Complex *A, const double _Complex *v, int row, int ncols)
{
   if (ncols < 1) return;
   memcpy(A + (ptrdiff_t)row * ncols, v, sizeof(double _Complex) * ncols);
}
