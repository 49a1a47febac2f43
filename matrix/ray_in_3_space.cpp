/*
 * Writes p = p0 + t·d in three dimensions and returns p itself.
 */
#include "matrix_routines.h"

extern "C" double *Ray_in_3_Space(double *p, const double *p0, const double *d, double t)
{
   p[0] = p0[0] + d[0] * t;
   p[1] = p0[1] + d[1] * t;
   p[2] = p0[2] + d[2] * t;
   return p;
}
