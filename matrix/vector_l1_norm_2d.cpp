/*
 * Sum of the absolute values of a vector's two elements.
 */
#include <math.h>

#include "matrix_routines.h"

extern "C" double Vector_L1_Norm_2d(const double *v)
{
   return fabs(v[0]) + fabs(v[1]);
}
