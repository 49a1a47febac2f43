#include "norm_elements.h"
#include "matrix_routines.h"

// The nesting decides which NaN difference shows in the result.
extern "C" double Vector_Max_Norm_Metric_3d(const double *x, const double *y)
{
   return pick(fabs(x[0] - y[0]), pick(fabs(x[2] - y[2]), fabs(x[1] - y[1])));
}
