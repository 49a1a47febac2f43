#include <math.h>

#include "matrix_routines.h"

// No scaling against overflow: a square beyond the double range makes the
// norm infinite, and callers rely on an exact 0.0 for a zero vector.
extern "C" double Vector_L2_Norm(const double *v, int n)
{
   double sum = 0.0;
   for (int i = 0; i < n; i++) sum += v[i] * v[i];
   return sqrt(sum);
}
