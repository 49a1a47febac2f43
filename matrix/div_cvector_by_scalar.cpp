#include "matrix_routines.h"

// One complex division, then n multiplications by the reciprocal: the result
// may differ in the last bit from dividing each element by x.
extern "C" void Divide_CVector_by_Scalar(double _Complex *v, double _Complex x, int n)
{
   const double _Complex one = 1.0;
   double _Complex w = one / x;
   for (int i = 0; i < n; i++) v[i] *= w;
}
