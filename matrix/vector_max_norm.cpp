#include <math.h>

#include "matrix_routines.h"

// Strictly greater replaces: a NaN element never becomes the maximum.
extern "C" double Vector_Max_Norm(const double *v, int n)
{
   double max = 0.0;
   for (int i = 0; i < n; i++)
      if (fabs(v[i]) > max) max = fabs(v[i]);
   return max;
}
