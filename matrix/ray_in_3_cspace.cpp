#include "matrix_routines.h"

// t is real: it scales both parts of d on their own, without complex arithmetic.
extern "C" void Ray_in_3_CSpace(double _Complex *p, const double _Complex *p0,
                                const double _Complex *d, double t)
{
   for (int i = 0; i < 3; i++) {
      __real__ p[i] = __real__ p0[i] + t * __real__ d[i];
      __imag__ p[i] = __imag__ p0[i] + t * __imag__ d[i];
   }
}
