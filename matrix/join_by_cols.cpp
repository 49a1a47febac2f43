#include <string.h>

#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Join_Matrices_by_Columns(double *C, const double *A, int nrows, int ncols,
                                         const double *B, int mrows)
{
   // An operand of no rows leaves C a copy of the other.
   if (nrows < 0 || ncols <= 0 || mrows < 0) return;
   memcpy(C, A, sizeof(double) * element_count(nrows, ncols));
   memcpy(C + element_count(nrows, ncols), B, sizeof(double) * element_count(mrows, ncols));
}
