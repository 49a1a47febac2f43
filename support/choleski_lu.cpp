#include <math.h>

#include "matrix_routines.h"

// A = L * L^T in place: L in the lower triangle, L^T mirrored into the upper.
// Returns -1, leaving A partly factored, when A is not positive definite.
extern "C" int Choleski_LU_Decomposition(double *A, int n)
{
   for (int k = 0; k < n; k++) {
      double diag = A[k * n + k];
      for (int p = 0; p < k; p++) diag -= A[k * n + p] * A[k * n + p];
      if (diag <= 0.0) return -1;
      diag = sqrt(diag);
      A[k * n + k] = diag;
      for (int i = k + 1; i < n; i++) {
         double sum = A[i * n + k];
         for (int p = 0; p < k; p++) sum -= A[i * n + p] * A[k * n + p];
         A[i * n + k] = sum / diag;
         A[k * n + i] = A[i * n + k];
      }
   }
   return 0;
}

// Replaces the factor left by Choleski_LU_Decomposition with the inverse of
// L * L^T, writing all n * n elements. Returns -1 on a zero diagonal element.
extern "C" int Choleski_LU_Inverse(double *LU, int n)
{
   for (int k = 0; k < n; k++)
      if (LU[k * n + k] == 0.0) return -1;
   // Invert L in place in the lower triangle.
   for (int i = 0; i < n; i++) {
      LU[i * n + i] = 1.0 / LU[i * n + i];
      for (int j = 0; j < i; j++) {
         double sum = 0.0;
         for (int p = j; p < i; p++) sum += LU[i * n + p] * LU[p * n + j];
         LU[i * n + j] = -sum * LU[i * n + i];
      }
   }
   // inverse(A) = inverse(L)^T * inverse(L); row i of the result needs only
   // rows p >= max(i, j) of inverse(L), so the lower triangle can be
   // overwritten from the top while the upper triangle takes the mirror.
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) {
         double sum = 0.0;
         for (int p = i; p < n; p++) sum += LU[p * n + i] * LU[p * n + j];
         LU[j * n + i] = sum;
      }
   for (int i = 0; i < n; i++)
      for (int j = 0; j < i; j++) LU[i * n + j] = LU[j * n + i];
   return 0;
}
