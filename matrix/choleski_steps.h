// Private to the Choleski modules: the factorisations and sweeps that the
// full, packed lower and band layouts share. A layout that keeps an upper
// half receives the mirror of the lower factor there. With m = n - 1 the band
// clamps reach the whole matrix, so the full and packed modules run the very
// same arithmetic as the band ones.
#ifndef CHOLESKI_STEPS_H
#define CHOLESKI_STEPS_H

#include <math.h>

#include "storage_layouts.h"

namespace {

// First column of row i inside a band of half width m, and last one.
inline int band_start(int i, int m) { return i > m ? i - m : 0; }
inline int band_end(int i, int m, int n) { return i + m < n - 1 ? i + m : n - 1; }

// A = L * L^T column by column of L. The diagonal value is written back
// before its test, so a failure leaves the reduced value in its place; each
// column is scaled by the reciprocal of its diagonal element, formed once.
template <class Layout>
int lu_decompose(double *A, int n, int m, Layout L)
{
   for (int i = 0; i < n; i++) {
      double d = A[L.at(i, i)];
      for (int k = band_start(i, m); k < i; k++) d -= A[L.at(i, k)] * A[L.at(i, k)];
      A[L.at(i, i)] = d;
      if (d <= 0.0) return -1;
      const double l = sqrt(d);
      A[L.at(i, i)] = l;
      const double r = 1.0 / l;
      for (int j = i + 1; j <= band_end(i, m, n); j++) {
         double a = A[L.at(j, i)];
         for (int k = band_start(j, m); k < i; k++) a -= A[L.at(j, k)] * A[L.at(i, k)];
         A[L.at(j, i)] = a * r;
         if (Layout::keeps_upper_half) A[L.at(i, j)] = a * r;
      }
   }
   return 0;
}

// A = L * D * L^T row by row: row i is first reduced to l_ij * d[j], then
// divided by the pivots while its own pivot is reduced. d[0] is tested before
// anything is written.
template <class Layout>
int ldu_decompose(double *A, int n, int m, Layout L)
{
   if (n >= 1 && A[L.at(0, 0)] <= 0.0) return -1;
   for (int i = 1; i < n; i++) {
      const int k0 = band_start(i, m);
      for (int j = k0; j < i; j++) {
         double a = A[L.at(i, j)];
         for (int k = k0; k < j; k++) a -= A[L.at(i, k)] * A[L.at(j, k)];
         A[L.at(i, j)] = a;
      }
      double d = A[L.at(i, i)];
      for (int k = k0; k < i; k++) {
         const double c = A[L.at(i, k)] / A[L.at(k, k)];
         d -= A[L.at(i, k)] * c;
         A[L.at(i, k)] = c;
         if (Layout::keeps_upper_half) A[L.at(k, i)] = c;
      }
      A[L.at(i, i)] = d;
      if (d <= 0.0) return -1;
   }
   return 0;
}

// L y = B inside the band. A general diagonal is tested after its row's sum
// has been stored in x; a unit one is never read. x may be B.
template <bool unit_diagonal, class Layout>
int forward_in_band(const double *F, const double *B, double *x, int n, int m, Layout L)
{
   for (int i = 0; i < n; i++) {
      double y = B[i];
      for (int k = band_start(i, m); k < i; k++) y -= x[k] * F[L.at(i, k)];
      x[i] = y;
      if (unit_diagonal) continue;
      if (F[L.at(i, i)] == 0.0) return -1;
      x[i] = y / F[L.at(i, i)];
   }
   return 0;
}

// x = D^-1 x with the pivots on the diagonal; -1 at the first zero pivot.
template <class Layout>
int divide_by_pivots(const double *F, double *x, int n, Layout L)
{
   for (int i = 0; i < n; i++) {
      if (F[L.at(i, i)] == 0.0) return -1;
      x[i] /= F[L.at(i, i)];
   }
   return 0;
}

// L^T x = y in place inside the band, reading L^T from the upper half where
// the layout keeps one and down the columns of L otherwise. The diagonal is
// not tested: the forward sweep has tested it.
template <bool unit_diagonal, class Layout>
void backward_in_band(const double *F, double *x, int n, int m, Layout L)
{
   for (int i = n - 1; i >= 0; i--) {
      double v = x[i];
      for (int k = i + 1; k <= band_end(i, m, n); k++)
         v -= x[k] * F[Layout::keeps_upper_half ? L.at(i, k) : L.at(k, i)];
      x[i] = unit_diagonal ? v : v / F[L.at(i, i)];
   }
}

// inverse(A) = W^T * D^-1 * W, once W = inverse(L) holds the strict lower
// part. Element (j, i) reads pivots and columns of W that only later steps
// replace, so the product overwrites W in place.
template <class Layout>
void ldu_inverse_products(double *A, int n, Layout L)
{
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) {
         double t = (j == i ? 1.0 : A[L.at(j, i)]) / A[L.at(j, j)];
         for (int k = j + 1; k < n; k++) t += (A[L.at(k, j)] * A[L.at(k, i)]) / A[L.at(k, k)];
         A[L.at(j, i)] = t;
         if (Layout::keeps_upper_half) A[L.at(i, j)] = t;
      }
}

}  // namespace

#endif
