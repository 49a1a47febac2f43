#include <stddef.h>

#include "matrix_routines.h"
#include "rayleigh_power_iteration.h"

// y = A x for a symmetric A in packed lower storage: row i holds a[i][0..i]
// and starts at i*(i+1)/2; a[j][i] for j > i sits in row j at offset i.
static void Multiply(double y[], const double *A, const double x[], int n)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      const double *row = A + i * (i + 1) / 2;
      y[i] = 0.0;
      for (ptrdiff_t j = 0; j <= i; j++) y[i] += row[j] * x[j];
      for (ptrdiff_t j = i + 1; j < n; j++) y[i] += A[j * (j + 1) / 2 + i] * x[j];
   }
}

extern "C" int Eigenvalue_Rayleigh_Method_lt(const double *A, int n, double *eigenvalue,
                                             double w[], double x[], double tolerance,
                                             int max_iteration_count)
{
   return rayleigh_power_iteration(Multiply, A, n, eigenvalue, w, x, tolerance,
                                   max_iteration_count);
}
