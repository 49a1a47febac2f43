/*
 * Complex 3-vector sum w = u + v; w may be u or v.
 */
#include "matrix_routines.h"

extern "C" void Add_CVectors_3d(double _Complex *w, const double _Complex *u,
                                const double _Complex *v)
{
   for (int i = 0; i < 3; i++) w[i] = u[i] + v[i];
}
