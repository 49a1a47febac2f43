#include "norm_elements.h"
#include "matrix_routines.h"

// The nesting decides which NaN element shows in the result.
extern "C" double CVector_Max_Norm_3d(const double _Complex *z)
{
   double s0 = squared_modulus(z[0]), s1 = squared_modulus(z[1]), s2 = squared_modulus(z[2]);
   return sqrt(pick(s2, pick(s0, s1)));
}
