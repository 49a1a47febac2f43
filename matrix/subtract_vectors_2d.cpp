/*
 * Writes w = u − v for planar vectors, one coordinate at a time.
 */
#include "matrix_routines.h"

extern "C" void Subtract_Vectors_2d(double *w, const double *u, const double *v)
{
   w[0] = u[0] - v[0];
   w[1] = u[1] - v[1];
}
