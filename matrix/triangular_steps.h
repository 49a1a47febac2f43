// Private to the triangular and Choleski modules: the substitutions and
// inverses that a full-storage routine and its packed sister share, so that
// the two do the very same arithmetic.
#ifndef TRIANGULAR_STEPS_H
#define TRIANGULAR_STEPS_H

#include "storage_layouts.h"

namespace {

// U x = B from the last row up. A unit diagonal is never read. x may be B.
template <class Storage, bool unit_diagonal>
int back_substitution(const double *U, const double *B, double *x, int n)
{
   const Storage T{n};
   for (int i = n - 1; i >= 0; i--) {
      if (!unit_diagonal && U[T.at(i, i)] == 0.0) return -1;
      double xi = B[i];
      for (int k = i + 1; k < n; k++) xi -= x[k] * U[T.at(i, k)];
      x[i] = unit_diagonal ? xi : xi / U[T.at(i, i)];
   }
   return 0;
}

// L x = B from the first row down. A unit diagonal is never read. x may be B.
template <class Storage, bool unit_diagonal>
int forward_substitution(const double *L, const double *B, double *x, int n)
{
   const Storage T{n};
   for (int i = 0; i < n; i++) {
      if (!unit_diagonal && L[T.at(i, i)] == 0.0) return -1;
      double xi = B[i];
      for (int k = 0; k < i; k++) xi -= x[k] * L[T.at(i, k)];
      x[i] = unit_diagonal ? xi : xi / L[T.at(i, i)];
   }
   return 0;
}

// Reciprocals of the diagonal of A, but only when none of them is zero: a
// failing inverse leaves A exactly as the caller passed it.
template <class Storage>
int invert_diagonal(double *A, int n)
{
   const Storage T{n};
   for (int i = 0; i < n; i++)
      if (A[T.at(i, i)] == 0.0) return -1;
   for (int i = 0; i < n; i++) A[T.at(i, i)] = 1.0 / A[T.at(i, i)];
   return 0;
}

// U := inverse(U) in place. Rows are finished from the bottom up and each row
// from the right, so row i still holds U left of the column being computed
// while the rows below already hold the inverse.
template <class Storage>
int invert_upper(double *U, int n)
{
   if (invert_diagonal<Storage>(U, n) < 0) return -1;
   const Storage T{n};
   for (int i = n - 2; i >= 0; i--)
      for (int j = n - 1; j > i; j--) {
         double s = 0.0;
         for (int k = i + 1; k <= j; k++) s += U[T.at(i, k)] * U[T.at(k, j)];
         U[T.at(i, j)] = -U[T.at(i, i)] * s;
      }
   return 0;
}

// Strict lower part of a unit lower L := that of inverse(L), rows from the
// top, each row from the left; the diagonal is never touched.
template <class Storage>
void invert_unit_lower(double *L, int n)
{
   const Storage T{n};
   for (int i = 1; i < n; i++)
      for (int j = 0; j < i; j++) {
         double v = -L[T.at(i, j)];
         for (int k = j + 1; k < i; k++) v -= L[T.at(i, k)] * L[T.at(k, j)];
         L[T.at(i, j)] = v;
      }
}

}  // namespace

#endif
