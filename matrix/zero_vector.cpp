/*
 * Sets the n elements of a real vector to zero; none when n ≤ 0.
 */
#include "matrix_routines.h"

extern "C" void Zero_Vector(double *v, int n)
{
   for (int i = 0; i < n; i++) v[i] = 0.0;
}
