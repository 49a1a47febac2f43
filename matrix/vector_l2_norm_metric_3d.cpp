/*
 * Euclidean distance between two three-element points, computed without scaling against overflow.
 */
#include <math.h>

#include "matrix_routines.h"

extern "C" double Vector_L2_Norm_Metric_3d(const double *x, const double *y)
{
   double d0 = x[0] - y[0], d1 = x[1] - y[1], d2 = x[2] - y[2];
   return sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}
