// Private to the two packed-storage power-method modules: each compiles its
// own copy with its own packed product, so neither exports it.
#ifndef RAYLEIGH_POWER_ITERATION_H
#define RAYLEIGH_POWER_ITERATION_H

#include <float.h>
#include <math.h>

#include "matrix_routines.h"

namespace {

typedef void PackedProduct(double y[], const double *A, const double x[], int n);

// Power method with the Rayleigh quotient of the unit iterate as the
// eigenvalue. x and w take turns: p holds the unit iterate and q = A p, and
// only the pointers change places, so after an odd count the iterate is in w.
inline int rayleigh_power_iteration(PackedProduct *multiply, const double *A, int n,
                                    double *eigenvalue, double w[], double x[],
                                    double tolerance, int max_iteration_count)
{
   if (tolerance < DBL_EPSILON) tolerance = DBL_EPSILON;
   double s = Vector_L2_Norm(x, n);
   if (s == 0.0) return -2;

   double *p = x, *q = w;
   Divide_Vector_by_Scalar(p, s, n);
   multiply(q, A, p, n);
   *eigenvalue = Inner_Product(q, p, n);

   for (int i = 1; i < max_iteration_count; i++) {
      double old = *eigenvalue;
      double *previous = p;
      p = q;
      q = previous;
      s = Vector_L2_Norm(p, n);
      if (s == 0.0) return -2;
      Divide_Vector_by_Scalar(p, s, n);
      multiply(q, A, p, n);
      *eigenvalue = Inner_Product(q, p, n);
      if (*eigenvalue == 0.0) return -3;
      if (tolerance > fabs((*eigenvalue - old) / *eigenvalue)) return i;
   }
   return -1;
}

}  // namespace

#endif
