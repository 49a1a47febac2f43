#include <math.h>
#include <stddef.h>

#include "gerschgorin_interval_sort.h"
#include "matrix_routines.h"

// Reads whole rows, so it gives the row intervals of any square matrix.
extern "C" void Gerschgorin_Symmetric(const double *A, int n, double lower[], double upper[],
                                      int sort)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      const double *row = A + i * n;
      double radius = 0.0;
      for (int j = 0; j < n; j++)
         if (j != i) radius += fabs(row[j]);
      lower[i] = row[i] - radius;
      upper[i] = row[i] + radius;
   }
   sort_intervals(lower, upper, n, sort);
}
