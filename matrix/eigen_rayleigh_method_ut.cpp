#include <stddef.h>

#include "matrix_routines.h"
#include "rayleigh_power_iteration.h"

// y = A x for a symmetric A in packed upper storage: row i holds a[i][i..n-1]
// and starts at i*n - i*(i-1)/2; a[j][i] for j < i sits in row j at offset i - j.
static void Multiply(double y[], const double *A, const double x[], int n)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      const double *row = A + i * n - i * (i - 1) / 2;
      y[i] = 0.0;
      for (ptrdiff_t j = i; j < n; j++) y[i] += row[j - i] * x[j];
      for (ptrdiff_t j = 0; j < i; j++) y[i] += A[j * n - j * (j - 1) / 2 + (i - j)] * x[j];
   }
}

extern "C" int Eigenvalue_Rayleigh_Method_ut(const double *A, int n, double *eigenvalue,
                                             double w[], double x[], double tolerance,
                                             int max_iteration_count)
{
   return rayleigh_power_iteration(Multiply, A, n, eigenvalue, w, x, tolerance,
                                   max_iteration_count);
}
