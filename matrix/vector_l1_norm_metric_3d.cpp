/*
 * Sum of absolute differences of the three coordinates of x and y.
 */
#include <math.h>

#include "matrix_routines.h"

extern "C" double Vector_L1_Norm_Metric_3d(const double *x, const double *y)
{
   return fabs(x[0] - y[0]) + fabs(x[1] - y[1]) + fabs(x[2] - y[2]);
}
