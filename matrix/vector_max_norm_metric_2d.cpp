/*
 * Larger absolute coordinate difference of two 2D points, decided by pick.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Vector_Max_Norm_Metric_2d(const double *x, const double *y)
{
   return pick(fabs(x[0] - y[0]), fabs(x[1] - y[1]));
}
