#include <math.h>
#include <stddef.h>
#include <stdlib.h>

#include "matrix_routines.h"

// Builds the transformation S from the multipliers parked below the
// subdiagonal of A and the interchange record, clearing those places of A.
static void Hessenberg_Elementary_Transform(double *A, double *S, const int perm[], int n)
{
   Identity_Matrix(S, n);
   for (ptrdiff_t m = n - 2; m >= 1; m--) {
      for (ptrdiff_t k = m + 1; k < n; k++) {
         S[k * n + m] = A[k * n + m - 1];
         A[k * n + m - 1] = 0.0;
      }
      ptrdiff_t p = perm[m];
      if (p != m) {
         for (int j = m; j < n; j++) {
            S[m * n + j] = S[p * n + j];
            S[p * n + j] = 0.0;
         }
         S[p * n + m] = 1.0;
      }
   }
}

extern "C" int Hessenberg_Form_Elementary(double *A, double *S, int n)
{
   if (n < 1) return 0;
   if (n == 1) {
      S[0] = 1.0;
      return 0;
   }
   if (n == 2) {
      S[0] = 1.0; S[1] = 0.0;
      S[2] = 0.0; S[3] = 1.0;
      return 0;
   }
   int *perm = (int *)malloc(sizeof(int) * (size_t)n);
   if (perm == NULL) return -1;

   for (int i = 0; i < n - 2; i++) {
      ptrdiff_t m = i + 1;
      double best = 0.0;
      perm[m] = m;
      for (ptrdiff_t j = m; j < n; j++) {
         if (fabs(A[j * n + i]) > best) {
            perm[m] = j;
            best = fabs(A[j * n + i]);
         }
      }
      if (perm[m] != m) {
         Interchange_Rows(A, m, perm[m], n);
         Interchange_Columns(A, m, perm[m], n, n);
      }
      double pivot = A[m * n + i];
      if (pivot == 0.0) {
         for (ptrdiff_t k = i + 2; k < n; k++) S[k * n + i] = 0.0;
         continue;
      }
      for (ptrdiff_t k = i + 2; k < n; k++) {
         double x = A[k * n + i] / pivot;
         for (int j = 0; j < n; j++) A[k * n + j] -= x * A[m * n + j];
         S[k * n + i] = x;
         for (ptrdiff_t r = 0; r < n; r++) A[r * n + m] += x * A[r * n + k];
      }
   }

   // The multipliers wait in A, at the places they eliminated, while S is
   // rebuilt from the identity.
   for (ptrdiff_t k = 2; k < n; k++) Copy_Vector(&A[k * n], &S[k * n], k - 1);
   Hessenberg_Elementary_Transform(A, S, perm, n);
   free(perm);
   return 0;
}
