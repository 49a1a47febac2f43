#include "norm_elements.h"
#include "matrix_routines.h"

// From the last element down to the first, which fixes the last bits of the sum.
extern "C" double CVector_L2_Norm(const double _Complex *z, int n)
{
   double sum = 0.0;
   for (int i = n - 1; i >= 0; i--) sum += squared_modulus(z[i]);
   return sqrt(sum);
}
