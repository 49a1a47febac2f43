#include "norm_elements.h"
#include "matrix_routines.h"

// From the last element down to the first, which fixes the last bits of the sum.
extern "C" double CVector_L1_Norm_Metric(const double _Complex *z, const double _Complex *w, int n)
{
   double sum = 0.0;
   for (int i = n - 1; i >= 0; i--) sum += cabs(z[i] - w[i]);
   return sum;
}
