/*
 * Negates all n complex entries of v in place; n ≤ 0 changes nothing.
 */
#include "matrix_routines.h"

extern "C" void Reflect_through_the_cOrigin(double _Complex *v, int n)
{
   for (int i = 0; i < n; i++) v[i] = -v[i];
}
