/*
 * Gerschgorin row intervals of a symmetric matrix held in packed upper storage, sorted afterwards
 * by sort_intervals.
 */
#include <math.h>
#include <stddef.h>

#include "gerschgorin_interval_sort.h"
#include "matrix_routines.h"

// Packed upper storage: row i holds a[i][i..n-1] and starts at i*n - i*(i-1)/2.
extern "C" void Gerschgorin_Symmetric_ut(const double *A, int n, double lower[],
                                         double upper[], int sort)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      const double *row = A + i * n - i * (i - 1) / 2;
      double radius = 0.0;
      for (ptrdiff_t j = i + 1; j < n; j++) radius += fabs(row[j - i]);
      // Elements left of the diagonal are read as a[j][i] in earlier rows: n = 3, i = 2, j = 1
      // gives 3 - 0 + 1 = 4, which is a[1][2].
      for (ptrdiff_t j = 0; j < i; j++) radius += fabs(A[j * n - j * (j - 1) / 2 + (i - j)]);
      lower[i] = row[0] - radius;
      upper[i] = row[0] + radius;
   }
   sort_intervals(lower, upper, n, sort);
}
