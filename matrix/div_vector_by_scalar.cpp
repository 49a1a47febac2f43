#include "matrix_routines.h"

// One division, then multiplications: the quotient may differ in the last bit
// from v[i] / x (49 / 49 gives 0.9999999999999999).
extern "C" void Divide_Vector_by_Scalar(double *v, double x, int n)
{
   if (n <= 0) return;
   double r = 1.0 / x;
   for (int i = 0; i < n; i++) v[i] *= r;
}
