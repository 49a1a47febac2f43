#include <string.h>

#include "matrix_routines.h"

extern "C" void Get_CRow(double _Complex *v, const double _Complex *A, int row, int ncols)
{
   memcpy(v, A + row * ncols, sizeof(double _Complex) * ncols);
}
