#include "matrix_routines.h"

// The real factor scales both parts on their own, so 0·(∞ + 0i) is NaN + 0i
// rather than what a complex multiplication would make of it.
extern "C" void Multiply_CVector_by_RVector(double _Complex *C, int nrows, int ncols,
                                            const double _Complex *u, const double *v)
{
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++, C++) {
         __real__ *C = __real__ u[i] * v[j];
         __imag__ *C = __imag__ u[i] * v[j];
      }
}
