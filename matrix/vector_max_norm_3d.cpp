#include "norm_elements.h"
#include "matrix_routines.h"

// The nesting decides which NaN element shows in the result.
extern "C" double Vector_Max_Norm_3d(const double *v)
{
   return pick(fabs(v[0]), pick(fabs(v[2]), fabs(v[1])));
}
