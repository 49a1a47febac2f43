#include "matrix_routines.h"

// Like every sum of the collection, from 0.0: a diagonal of two -0.0 gives 0.0.
extern "C" double Trace_of_Matrix_2x2(const double *A)
{
   double trace = 0.0;
   trace += A[0];
   trace += A[3];
   return trace;
}
