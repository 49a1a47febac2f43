/*
 * Writes the planar point p = p0 + t·d, one coordinate at a time.
 */
#include "matrix_routines.h"

extern "C" void Ray_in_2_Space(double *p, const double *p0, const double *d, double t)
{
   p[0] = p0[0] + d[0] * t;
   p[1] = p0[1] + d[1] * t;
}
