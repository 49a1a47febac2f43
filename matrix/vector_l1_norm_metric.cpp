/*
 * Sum of absolute element differences of x and y; 0.0 when n ≤ 0.
 */
#include <math.h>

#include "matrix_routines.h"

extern "C" double Vector_L1_Norm_Metric(const double *x, const double *y, int n)
{
   double sum = 0.0;
   for (int i = 0; i < n; i++) sum += fabs(x[i] - y[i]);
   return sum;
}
