/*
 * Copies nrows·ncols doubles from B to A; none when a dimension is 0 or below.
 */
#include <string.h>

#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Copy_Matrix(double *A, const double *B, int nrows, int ncols)
{
   memcpy(A, B, sizeof(double) * element_count(nrows, ncols));
}
