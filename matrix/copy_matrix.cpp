#include <string.h>

#include "matrix_routines.h"

extern "C" void Copy_Matrix(double *A, const double *B, int nrows, int ncols)
{
   memcpy(A, B, sizeof(double) * (size_t)nrows * (size_t)ncols);
}
