/*
 * Sums two complex n-vectors into w; n <= 0 writes nothing.
 */
#include "matrix_routines.h"

extern "C" void Add_CVectors(double _Complex *w, const double _Complex *u,
                             const double _Complex *v, int n)
{
   for (int i = 0; i < n; i++) w[i] = u[i] + v[i];
}
