/*
 * Copies nrows·ncols complex elements; a dimension of 0 or below copies nothing.
 */
#include <string.h>

#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Copy_CMatrix(double _Complex *C, const double _Complex *A, int nrows, int ncols)
{
   memcpy(C, A, sizeof(double _Complex) * element_count(nrows, ncols));
}
