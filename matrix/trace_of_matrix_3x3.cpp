#include "matrix_routines.h"

// Like every sum of the collection, from 0.0: a diagonal of three -0.0 gives 0.0.
extern "C" double Trace_of_Matrix_3x3(const double *A)
{
   double trace = 0.0;
   trace += A[0];
   trace += A[4];
   trace += A[8];
   return trace;
}
