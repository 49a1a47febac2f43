#include "matrix_routines.h"

// Negation, not 0 - v: 0.0 becomes -0.0 and a NaN changes its sign.
extern "C" void Reflect_through_the_Origin(double *v, int n)
{
   for (int i = 0; i < n; i++) v[i] = -v[i];
}
