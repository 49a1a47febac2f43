#include "matrix_routines.h"

// An index outside the vector leaves it all zeros, except that a vector of
// length 1 always becomes (1).
extern "C" void Canonical_Basis_Vector(double *v, int i, int n)
{
   if (n < 1) return;
   if (n == 1) {
      v[0] = 1.0;
      return;
   }
   for (int k = 0; k < n; k++) v[k] = 0.0;
   if (i >= 0 && i < n) v[i] = 1.0;
}
