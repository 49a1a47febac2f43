#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

enum { MIN_EXPONENT = -1021, MAX_EXPONENT = 1024 };

static int Exponent(double v)
{
   int e = 0;
   frexp(v, &e);
   return e;
}

// Exponent of |z| without forming |z|, which could overflow. A part that is
// zero leaves the exponent of the other part, so a tiny purely real or
// imaginary element is not lost to an underflowing square.
static int Modulus_Exponent(double _Complex z)
{
   double re = __real__ z, im = __imag__ z;
   if (re == 0.0) return Exponent(im);
   if (im == 0.0) return Exponent(re);
   int e_re = 0, e_im = 0;
   double m_re = frexp(fabs(re), &e_re);
   double m_im = frexp(fabs(im), &e_im);
   if (e_re >= e_im) {
      double t = ldexp(im, -e_re);
      return Exponent(sqrt(m_re * m_re + t * t)) + e_re;
   }
   double t = ldexp(re, -e_im);
   return Exponent(sqrt(t * t + m_im * m_im)) + e_im;
}

static bool Is_Zero(double _Complex z)
{
   return __real__ z == 0.0 && __imag__ z == 0.0;
}

static void Scale(double _Complex *z, double factor)
{
   __real__ *z *= factor;
   __imag__ *z *= factor;
}

// Scales the count elements at v, v + stride, ... so that the largest
// modulus lies in [0.5, 1). Returns false, leaving the line and *factor as
// they were, when a modulus exponent is above the normal range.
static bool Equilibrate_CLine(double _Complex *v, int count, ptrdiff_t stride, double *factor,
                              int *flags)
{
   int hi = MIN_EXPONENT, lo = MAX_EXPONENT;
   bool found = false;
   for (int k = 0; k < count; k++) {
      if (Is_Zero(v[k * stride])) continue;
      int e = Modulus_Exponent(v[k * stride]);
      if (e > MAX_EXPONENT) return false;
      if (e > hi) hi = e;
      if (e < lo) lo = e;
      found = true;
   }
   if (!found) return true;
   if (lo - hi < MIN_EXPONENT) *flags |= 1;
   *factor = ldexp(1.0, -hi);
   for (int k = 0; k < count; k++) Scale(&v[k * stride], *factor);
   return true;
}

extern "C" int Equilibrate_CMatrix(double _Complex *A, int nrows, int ncols, double r[],
                                   double c[])
{
   if (nrows <= 0 || ncols <= 0) return 0;
   int flags = 0;
   for (int i = 0; i < nrows; i++) {
      r[i] = 1.0;
      if (!Equilibrate_CLine(&A[(ptrdiff_t)i * ncols], ncols, 1, &r[i], &flags)) return flags + 2;
   }
   // Every modulus is now below 1: the column pass cannot overflow.
   for (int j = 0; j < ncols; j++) {
      c[j] = 1.0;
      Equilibrate_CLine(&A[j], nrows, ncols, &c[j], &flags);
   }
   return flags;
}

static int Apply_Factors(double _Complex v[], const double factor[], int n)
{
   int flags = 0;
   for (int i = 0; i < n; i++) {
      int ef = Exponent(factor[i]);
      double parts[2] = {__real__ v[i], __imag__ v[i]};
      for (double part : parts) {
         int s = Exponent(part) + ef;
         if (s < MIN_EXPONENT) flags |= 1;
         if (s > MAX_EXPONENT) return flags + 2;
      }
      Scale(&v[i], factor[i]);
   }
   return flags;
}

extern "C" int Equilibrate_CRight_Hand_Side(double _Complex B[], const double r[], int n)
{
   return Apply_Factors(B, r, n);
}

extern "C" int Unequilibrate_CSolution(double _Complex X[], const double c[], int n)
{
   return Apply_Factors(X, c, n);
}
