/*
 * Trace of a row-major 3×3 complex matrix: entries 0, 4, 8.
 */
#include "matrix_routines.h"

extern "C" double _Complex Trace_of_CMatrix_3x3(const double _Complex *A)
{
   return A[0] + A[4] + A[8];
}
