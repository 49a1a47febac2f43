#include "matrix_routines.h"

// From the last element down, which a caller overlapping p with p0 or d may rely on.
extern "C" void Ray_in_n_Space(double *p, const double *p0, const double *d, double t, int n)
{
   for (int i = n - 1; i >= 0; i--) p[i] = p0[i] + d[i] * t;
}
