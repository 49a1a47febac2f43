/*
 * Sums the n diagonal entries, stride n + 1, via the shared kernel.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" double Trace_of_Matrix(const double *A, int n)
{
   double trace;
   accumulate_elements(&trace, A, n + 1, n);
   return trace;
}
