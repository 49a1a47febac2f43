#include "matrix_routines.h"

// A vector of one element is e_0 whatever i is; a longer vector whose i lies
// outside it stays all zeros.
extern "C" void Canonical_Basis_CVector(double _Complex *v, int i, int n)
{
   if (n == 1) {
      v[0] = 1.0;
      return;
   }
   for (int k = 0; k < n; k++) v[k] = 0.0;
   if (i >= 0 && i < n) v[i] = 1.0;
}
