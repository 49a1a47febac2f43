/*
 * Writes w = u − v for two-element complex vectors, element by element.
 */
#include "matrix_routines.h"

extern "C" void Subtract_CVectors_2d(double _Complex *w, const double _Complex *u,
                                     const double _Complex *v)
{
   for (int i = 0; i < 2; i++) w[i] = u[i] - v[i];
}
