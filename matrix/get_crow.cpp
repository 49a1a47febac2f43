/*
 * Copies row row into v with one memcpy; ncols below 1 copies nothing.
 */
#include <stddef.h>
#include <string.h>

#include "matrix_routines.h"

extern "C" void Get_CRow(double _Complex *v, const double _Complex *A, int row, int ncols)
{
   if (ncols < 1) return;
   memcpy(v, A + (ptrdiff_t)row * ncols, sizeof(double _Complex) * ncols);
}
