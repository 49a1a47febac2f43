/*
 * Trace of a row-major 2×2 complex matrix: entries 0 and 3.
 */
#include "matrix_routines.h"

extern "C" double _Complex Trace_of_CMatrix_2x2(const double _Complex *A)
{
   return A[0] + A[3];
}
