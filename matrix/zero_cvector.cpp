/*
 * Sets the n elements of a complex vector to zero; none when n ≤ 0.
 */
#include "matrix_routines.h"

extern "C" void Zero_CVector(double _Complex *v, int n)
{
   for (int i = 0; i < n; i++) v[i] = 0.0;
}
