/*
 * Multiplies n elements in place; n of zero or less changes nothing.
 */
#include "matrix_routines.h"

extern "C" void Multiply_Vector_by_Scalar(double *v, double x, int n)
{
   for (int i = 0; i < n; i++) v[i] *= x;
}
