/*
 * Largest magnitude of two elements, the choice left to pick from norm_elements.h.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double Vector_Max_Norm_2d(const double *v)
{
   return pick(fabs(v[0]), fabs(v[1]));
}
