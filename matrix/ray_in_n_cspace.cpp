#include "matrix_routines.h"

// t is real: it scales both parts of d on their own, without complex arithmetic.
extern "C" void Ray_in_n_CSpace(double _Complex *p, const double _Complex *p0,
                                const double _Complex *d, double t, int n)
{
   for (int i = n - 1; i >= 0; i--) {
      __real__ p[i] = __real__ p0[i] + t * __real__ d[i];
      __imag__ p[i] = __imag__ p0[i] + t * __imag__ d[i];
   }
}
