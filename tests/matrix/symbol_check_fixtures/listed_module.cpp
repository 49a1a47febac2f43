/*
 * Copies n values into v twice, so v needs 2n places.
 */
#include <string.h>

#include "matrix_routines.h"

extern "C" void Listed_Routine(double *v, const double *s, int n)
{
   Copy_Vector(v, s, n);
   memcpy(v + n, s, sizeof(double) * n);
}
