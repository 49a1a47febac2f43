/*
 * Scales both components of a two-element vector in place by x.
 */
#include "matrix_routines.h"

extern "C" void Multiply_2d_Vector_by_Scalar(double *v, double x)
{
   v[0] *= x;
   v[1] *= x;
}
