/*
 * Householder reduction to upper Hessenberg form. For each column i, a reflector u on rows
 * i+1..n-1 replaces the elements below the subdiagonal with alpha and zeros. The reflector is then
 * applied from the left to columns i+1 onward, and from the right to A and to S, which starts as
 * the identity.
 */
#include <math.h>
#include <stddef.h>
#include <stdlib.h>

#include "matrix_routines.h"

extern "C" int Hessenberg_Form_Orthogonal(double *A, double *S, int n)
{
   Identity_Matrix(S, n);
   if (n <= 2) return 0;
   double *u = (double *)malloc(sizeof(double) * (size_t)n);
   if (u == NULL) return -1;

   for (int i = 0; i < n - 2; i++) {
      ptrdiff_t m = i + 1;
      double ss = 0.0;
      for (ptrdiff_t k = m; k < n; k++) ss += A[k * n + i] * A[k * n + i];
      // A column whose squares vanish is left as it is; a NaN sum goes on.
      if (ss == 0.0) continue;
      double alpha = sqrt(ss);
      if (A[m * n + i] >= 0.0) alpha = -alpha;
      u[m] = A[m * n + i] - alpha;
      A[m * n + i] = alpha;
      for (ptrdiff_t k = m + 1; k < n; k++) {
         u[k] = A[k * n + i];
         A[k * n + i] = 0.0;
      }
      // f is 2 / (u^T u), because u^T u works out to -2 * alpha * u[m].
      double f = -1.0 / (u[m] * alpha);

      for (int j = m; j < n; j++) {
         double t = 0.0;
         for (ptrdiff_t k = m; k < n; k++) t += u[k] * A[k * n + j];
         t *= f;
         for (ptrdiff_t k = m; k < n; k++) A[k * n + j] -= u[k] * t;
      }
      double *right[2] = {A, S};
      for (double *M : right) {
         for (ptrdiff_t r = 0; r < n; r++) {
            double t = 0.0;
            for (int k = m; k < n; k++) t += M[r * n + k] * u[k];
            t *= f;
            for (int k = m; k < n; k++) M[r * n + k] -= u[k] * t;
         }
      }
   }
   free(u);
   return 0;
}
