/*
 * Dot product of two 2-element vectors, with the first term added first.
 */
#include "matrix_routines.h"

extern "C" double Inner_Product_2d(const double *u, const double *v)
{
   return u[0] * v[0] + u[1] * v[1];
}
