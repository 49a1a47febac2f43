/*
 * Multiplies n complex elements in place; n of zero or less changes nothing.
 */
#include "matrix_routines.h"

extern "C" void Multiply_CVector_by_Scalar(double _Complex *v, double _Complex x, int n)
{
   for (int i = 0; i < n; i++) v[i] *= x;
}
