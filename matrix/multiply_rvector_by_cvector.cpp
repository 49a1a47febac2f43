#include "matrix_routines.h"

// The real factor scales both parts on their own, so 0·(∞ + 0i) is NaN + 0i
// rather than what a complex multiplication would make of it.
extern "C" void Multiply_RVector_by_CVector(double _Complex *C, int nrows, int ncols,
                                            const double *u, const double _Complex *v)
{
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++, C++) {
         __real__ *C = u[i] * __real__ v[j];
         __imag__ *C = u[i] * __imag__ v[j];
      }
}
