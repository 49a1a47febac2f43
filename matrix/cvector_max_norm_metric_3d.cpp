#include "norm_elements.h"
#include "matrix_routines.h"

// The nesting decides which NaN difference shows in the result.
extern "C" double CVector_Max_Norm_Metric_3d(const double _Complex *z, const double _Complex *w)
{
   double s0 = squared_modulus(z[0] - w[0]), s1 = squared_modulus(z[1] - w[1]),
          s2 = squared_modulus(z[2] - w[2]);
   return sqrt(pick(s2, pick(s0, s1)));
}
