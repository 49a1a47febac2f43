#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// Base-2 exponents of normal doubles run from -1021 to 1024 in the frexp
// convention (0.5 <= |mantissa| < 1).
enum { MIN_EXPONENT = -1021, MAX_EXPONENT = 1024 };

static int Exponent(double v)
{
   int e = 0;
   frexp(v, &e);
   return e;
}

// Scales the count elements at v, v + stride, ... so that the largest has a
// magnitude in [0.5, 1); returns the factor and sets bit 0 of *flags when
// the smallest may underflow.
static double Equilibrate_Line(double *v, int count, ptrdiff_t stride, int *flags)
{
   int hi = MIN_EXPONENT, lo = MAX_EXPONENT;
   bool found = false;
   for (int k = 0; k < count; k++) {
      double x = v[k * stride];
      if (x == 0.0) continue;
      int e = Exponent(x);
      if (e > hi) hi = e;
      if (e < lo) lo = e;
      found = true;
   }
   if (!found) return 1.0;
   if (lo - hi < MIN_EXPONENT) *flags |= 1;
   double factor = ldexp(1.0, -hi);
   for (int k = 0; k < count; k++) v[k * stride] *= factor;
   return factor;
}

extern "C" int Equilibrate_Matrix(double *A, int nrows, int ncols, double r[], double c[])
{
   if (nrows <= 0 || ncols <= 0) return 0;
   int flags = 0;
   for (int i = 0; i < nrows; i++)
      r[i] = Equilibrate_Line(&A[(ptrdiff_t)i * ncols], ncols, 1, &flags);
   for (int j = 0; j < ncols; j++) c[j] = Equilibrate_Line(&A[j], nrows, ncols, &flags);
   return flags;
}

// v[i] times factor[i], stopping at the first product whose exponent would
// overflow; that element and the rest stay as they were.
static int Apply_Factors(double v[], const double factor[], int n)
{
   int flags = 0;
   for (int i = 0; i < n; i++) {
      int s = Exponent(v[i]) + Exponent(factor[i]);
      if (s < MIN_EXPONENT) flags |= 1;
      if (s > MAX_EXPONENT) return flags + 2;
      v[i] *= factor[i];
   }
   return flags;
}

extern "C" int Equilibrate_Right_Hand_Side(double b[], const double r[], int n)
{
   return Apply_Factors(b, r, n);
}

extern "C" int Unequilibrate_Solution(double x[], const double c[], int n)
{
   return Apply_Factors(x, c, n);
}
