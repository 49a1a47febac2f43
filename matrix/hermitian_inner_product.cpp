#include "matrix_routines.h"

// Summed from the last element down, so the result can differ from the
// fixed-size forms, which add in ascending order.
extern "C" double _Complex Hermitian_Inner_Product(const double _Complex *u,
                                                   const double _Complex *v, int n)
{
   double _Complex sum = 0.0;
   for (int i = n - 1; i >= 0; i--) sum += __builtin_conj(u[i]) * v[i];
   return sum;
}
