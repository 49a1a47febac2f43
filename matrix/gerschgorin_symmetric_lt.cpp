/*
 * Gerschgorin row intervals of a symmetric matrix held in packed lower storage, sorted afterwards
 * by sort_intervals.
 */
#include <math.h>
#include <stddef.h>

#include "gerschgorin_interval_sort.h"
#include "matrix_routines.h"

// Packed lower storage: row i holds a[i][0..i] and starts at i*(i+1)/2.
extern "C" void Gerschgorin_Symmetric_lt(const double *A, int n, double lower[],
                                         double upper[], int sort)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      const double *row = A + i * (i + 1) / 2;
      double radius = 0.0;
      for (ptrdiff_t j = 0; j < i; j++) radius += fabs(row[j]);
      // Elements right of the diagonal are read from column i of later rows by symmetry, a[j][i]
      // at j*(j+1)/2 + i: for i = 0, j = 1, index 1.
      for (ptrdiff_t j = i + 1; j < n; j++) radius += fabs(A[j * (j + 1) / 2 + i]);
      lower[i] = row[i] - radius;
      upper[i] = row[i] + radius;
   }
   sort_intervals(lower, upper, n, sort);
}
