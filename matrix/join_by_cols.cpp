#include <string.h>

#include "matrix_routines.h"

extern "C" void Join_Matrices_by_Columns(double *C, const double *A, int nrows, int ncols,
                                         const double *B, int mrows)
{
   memcpy(C, A, sizeof(double) * (size_t)nrows * (size_t)ncols);
   memcpy(C + nrows * ncols, B, sizeof(double) * (size_t)mrows * (size_t)ncols);
}
