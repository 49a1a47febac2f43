// Private to the Gauss, Doolittle and Crout modules: partial pivoting by
// rows, the elimination that the two one-call solvers share, and the
// decomposition and sweeps that the Doolittle and Crout pairs share.
#ifndef ROW_PIVOTING_H
#define ROW_PIVOTING_H

#include <math.h>
#include <stddef.h>

#include "c_modulus.h"

namespace {

inline double magnitude(double a) { return fabs(a); }
inline double magnitude(double _Complex a) { return cabs(a); }

inline double reciprocal(double a) { return 1.0 / a; }
// The complex division of 1 + 0i by a.
inline double _Complex reciprocal(double _Complex a)
{
   const double _Complex one = 1.0;
   return one / a;
}

template <class T>
void swap_values(T &a, T &b)
{
   const T t = a;
   a = b;
   b = t;
}

// The row from `col` down (of nrows) whose entry in column `col` is largest
// in magnitude. Only a strictly greater one replaces the current choice, so
// the first of equals wins and a NaN never does.
template <class T>
int pivot_row(const T *A, int col, int nrows, ptrdiff_t ncols)
{
   int row = col;
   double max = magnitude(A[col * ncols + col]);
   for (int i = col + 1; i < nrows; i++) {
      const double m = magnitude(A[i * ncols + col]);
      if (m > max) {
         max = m;
         row = i;
      }
   }
   return row;
}

// Gauss-Jordan with partial pivoting on the nrows by ncols array A. The
// right-hand sides are either the columns nrows..ncols-1 of A itself or,
// when B is given, the one column B. Forward elimination, then each row is
// scaled by the reciprocal of its pivot and cleared out of the rows above.
// On success the right-hand sides hold the solution.
template <class T>
int gauss_jordan(T *A, int nrows, ptrdiff_t ncols, T *B)
{
   for (int i = 0; i + 1 < nrows; i++) {
      const int p = pivot_row(A, i, nrows, ncols);
      if (magnitude(A[p * ncols + i]) == 0.0) return -1;
      if (p != i) {
         for (int k = i; k < ncols; k++) swap_values(A[i * ncols + k], A[p * ncols + k]);
         if (B) swap_values(B[i], B[p]);
      }
      for (int j = i + 1; j < nrows; j++) {
         const T m = (-A[j * ncols + i]) / A[i * ncols + i];
         A[j * ncols + i] = 0.0;
         for (int k = i + 1; k < ncols; k++) A[j * ncols + k] = A[j * ncols + k] + A[i * ncols + k] * m;
         if (B) B[j] = B[j] + B[i] * m;
      }
   }
   for (int i = nrows - 1; i >= 0; i--) {
      if (magnitude(A[i * ncols + i]) == 0.0) return -1;
      const T r = reciprocal(A[i * ncols + i]);
      for (int k = i + 1; k < ncols; k++) A[i * ncols + k] = A[i * ncols + k] * r;
      if (B) B[i] = B[i] * r;
      for (int j = 0; j < i; j++) {
         const T m = A[j * ncols + i];
         for (int k = i + 1; k < ncols; k++) A[j * ncols + k] = A[j * ncols + k] - A[i * ncols + k] * m;
         if (B) B[j] = B[j] - B[i] * m;
      }
   }
   return 0;
}

enum class UnitDiagonal { Lower, Upper };   // Doolittle, Crout

// P A = L U in place with whole-row exchanges recorded in pivot. Doolittle
// divides the pivot column (unit L), Crout the pivot row (unit U).
template <UnitDiagonal unit>
int decompose_with_pivoting(double *A, int *pivot, ptrdiff_t n)
{
   for (int i = 0; i < n; i++) {
      pivot[i] = i;
      const int p = pivot_row(A, i, n, n);
      if (p != i) {
         pivot[i] = p;
         for (int k = 0; k < n; k++) swap_values(A[i * n + k], A[p * n + k]);
      }
      const double a = A[i * n + i];
      if (a == 0.0) return -1;
      if (unit == UnitDiagonal::Lower) {
         for (int j = i + 1; j < n; j++) A[j * n + i] /= a;
      } else {
         for (int k = i + 1; k < n; k++) A[i * n + k] /= a;
      }
      for (int j = i + 1; j < n; j++)
         for (int k = i + 1; k < n; k++) A[j * n + k] -= A[j * n + i] * A[i * n + k];
   }
   return 0;
}

// Undoes the exchanges of rows 0..rows-1 of B, last first.
inline void restore_rows(double *B, const int *pivot, int rows)
{
   for (int i = rows - 1; i >= 0; i--)
      if (pivot[i] != i) swap_values(B[i], B[pivot[i]]);
}

// L y = P B, then U x = y. The forward sweep exchanges B's rows as it goes,
// the backward sweep exchanges them back, so B comes back as it was passed,
// also when a zero diagonal entry stops the backward sweep.
template <UnitDiagonal unit>
int solve_with_pivoting(const double *LU, double *B, const int *pivot, double *x, ptrdiff_t n)
{
   for (int i = 0; i < n; i++) {
      if (pivot[i] != i) swap_values(B[i], B[pivot[i]]);
      double y = B[i];
      for (int k = 0; k < i; k++) y -= x[k] * LU[i * n + k];
      x[i] = unit == UnitDiagonal::Upper ? y / LU[i * n + i] : y;
   }
   for (int i = n - 1; i >= 0; i--) {
      if (pivot[i] != i) swap_values(B[i], B[pivot[i]]);
      double v = x[i];
      for (int k = i + 1; k < n; k++) v -= x[k] * LU[i * n + k];
      x[i] = v;
      if (LU[i * n + i] == 0.0) {
         restore_rows(B, pivot, i);
         return -1;
      }
      if (unit == UnitDiagonal::Lower) x[i] = v / LU[i * n + i];
   }
   return 0;
}

}  // namespace

#endif
