#include <string.h>

#include "element_count.h"
#include "matrix_routines.h"

// A above B: row-major storage makes that two block copies.
extern "C" void Join_CMatrices_by_Columns(double _Complex *C, const double _Complex *A, int nrows,
                                          int ncols, const double _Complex *B, int mrows)
{
   // An operand of no rows leaves C a copy of the other.
   if (nrows < 0 || ncols <= 0 || mrows < 0) return;
   memcpy(C, A, sizeof(double _Complex) * element_count(nrows, ncols));
   memcpy(C + element_count(nrows, ncols), B,
          sizeof(double _Complex) * element_count(mrows, ncols));
}
