/*
 * Adds the n diagonal entries, stride n + 1, from 0 + 0i.
 */
#include <stddef.h>

#include "matrix_routines.h"

extern "C" double _Complex Trace_of_CMatrix(const double _Complex *A, int n)
{
   double _Complex sum = 0.0;
   for (ptrdiff_t i = 0; i < n; i++) sum += A[i * (n + 1)];
   return sum;
}
