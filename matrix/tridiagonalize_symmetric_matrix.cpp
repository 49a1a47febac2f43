#include <float.h>
#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// Expands packed upper (storage 1) or packed lower (storage -1) storage into
// the full symmetric matrix W.
static void Expand_Packed(double *W, const double *A, int storage, int n)
{
   for (ptrdiff_t i = 0; i < n; i++) {
      int first = storage > 0 ? i : 0;
      int last = storage > 0 ? n - 1 : i;
      for (ptrdiff_t j = first; j <= last; j++, A++) {
         W[i * n + j] = *A;
         W[j * n + i] = *A;
      }
   }
}

// Householder reduction of a symmetric matrix to tridiagonal form T, with the
// orthogonal Q (Q^T A Q = T) accumulated in place of the work matrix. Only the
// lower triangle of the work matrix is read, so a full-storage A is taken as
// the symmetric matrix of its lower triangle. While reducing, diagonal[i]
// holds the scalar H of row i's reflection (0 for none) and off_diagonal
// serves as work space.
extern "C" int Tridiagonalize_Symmetric_Matrix(const double *A, int storage_class,
                                               double diagonal[], double off_diagonal[],
                                               double *Q, int n)
{
   // Rows whose part left of the sub-diagonal has a smaller sum of squares
   // than the smallest normal double over the machine epsilon need no
   // reflection.
   const double negligible = DBL_MIN / DBL_EPSILON;
   double *W = Q;
   double *e = off_diagonal;

   if (n < 1) return 0;
   if (storage_class == 0) Copy_Matrix(W, A, n, n);
   else if (storage_class == 1 || storage_class == -1) Expand_Packed(W, A, storage_class, n);
   else return -1;

   for (ptrdiff_t i = n - 1; i >= 1; i--) {
      double *row_i = W + i * n;
      double sigma = Inner_Product(row_i, row_i, i - 1);
      if (sigma < negligible) {
         e[i] = row_i[i - 1];
         diagonal[i] = 0.0;
         continue;
      }
      double f = row_i[i - 1];
      double h = sigma + f * f;
      double g = f >= 0.0 ? -sqrt(h) : sqrt(h);
      e[i] = g;
      double H = h - f * g;
      diagonal[i] = H;
      row_i[i - 1] = f - g;

      double F = 0.0;
      for (ptrdiff_t j = 0; j < i; j++) {
         W[j * n + i] = row_i[j] / H;
         double p = Inner_Product(W + j * n, row_i, j + 1);
         for (ptrdiff_t k = j + 1; k < i; k++) p += W[k * n + j] * row_i[k];
         F += p * W[j * n + i];
         e[j] = p / H;
      }
      double K = F / (H + H);
      for (ptrdiff_t j = 0; j < i; j++) {
         f = row_i[j];
         g = e[j] - K * f;
         e[j] = g;
         for (ptrdiff_t k = 0; k <= j; k++) W[j * n + k] -= f * e[k] + g * row_i[k];
      }
   }
   diagonal[0] = 0.0;
   e[0] = 0.0;

   for (ptrdiff_t i = 0; i < n; i++) {
      double *row_i = W + i * n;
      if (diagonal[i] != 0.0) {
         for (ptrdiff_t j = 0; j < i; j++) {
            double g = 0.0;
            for (ptrdiff_t k = 0; k < i; k++) g += row_i[k] * W[k * n + j];
            for (ptrdiff_t k = 0; k < i; k++) W[k * n + j] -= g * W[k * n + i];
         }
      }
      diagonal[i] = row_i[i];
      row_i[i] = 1.0;
      for (ptrdiff_t j = 0; j < i; j++) {
         row_i[j] = 0.0;
         W[j * n + i] = 0.0;
      }
   }
   return 0;
}
