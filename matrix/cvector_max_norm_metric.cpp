#include "norm_elements.h"
#include "matrix_routines.h"

// Squared moduli are compared and one square root taken of the largest.
extern "C" double CVector_Max_Norm_Metric(const double _Complex *z, const double _Complex *w, int n)
{
   double max = 0.0;
   for (int i = n - 1; i >= 0; i--) {
      double s = squared_modulus(z[i] - w[i]);
      if (s > max) max = s;
   }
   return sqrt(max);
}
