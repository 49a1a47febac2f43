#include <math.h>

#include "matrix_routines.h"

// Strictly greater replaces: a NaN difference never becomes the maximum.
extern "C" double Vector_Max_Norm_Metric(const double *x, const double *y, int n)
{
   double max = 0.0;
   for (int i = 0; i < n; i++) {
      double d = fabs(x[i] - y[i]);
      if (d > max) max = d;
   }
   return max;
}
