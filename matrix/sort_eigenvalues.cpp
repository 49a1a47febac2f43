#include <stddef.h>

#include "matrix_routines.h"

// Selection sort: the first of several equal extremes is taken and a NaN is
// never chosen, so a NaN already in place i stays there.
extern "C" void Sort_Eigenvalues(double eigenvalues[], double *V, int n, int sort)
{
   if (sort == 0) return;
   for (int i = 0; i < n - 1; i++) {
      int m = i;
      for (int j = i + 1; j < n; j++)
         if (sort > 0 ? eigenvalues[j] < eigenvalues[m] : eigenvalues[j] > eigenvalues[m]) m = j;
      if (m == i) continue;
      double t = eigenvalues[i]; eigenvalues[i] = eigenvalues[m]; eigenvalues[m] = t;
      for (ptrdiff_t k = 0; k < n; k++) {
         t = V[k * n + i]; V[k * n + i] = V[k * n + m]; V[k * n + m] = t;
      }
   }
}
