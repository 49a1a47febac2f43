#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// Row and column radii of a general square matrix; the centres are its
// diagonal, which the caller has.
extern "C" void Gerschgorin(const double *A, int n, double row_radius[], double col_radius[])
{
   for (ptrdiff_t i = 0; i < n; i++) {
      row_radius[i] = 0.0;
      col_radius[i] = 0.0;
   }
   for (ptrdiff_t i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         if (j == i) continue;
         double magnitude = fabs(A[i * n + j]);
         row_radius[i] += magnitude;
         col_radius[j] += magnitude;
      }
}
