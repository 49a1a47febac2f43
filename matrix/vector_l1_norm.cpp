/*
 * Sum of absolute values of the n elements; 0.0 when n ≤ 0.
 */
#include <math.h>

#include "matrix_routines.h"

extern "C" double Vector_L1_Norm(const double *v, int n)
{
   double sum = 0.0;
   for (int i = 0; i < n; i++) sum += fabs(v[i]);
   return sum;
}
