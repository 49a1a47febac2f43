#include "matrix_routines.h"
#include "triangular_steps.h"

// The stored diagonal is taken as 1 and never read or written: callers keep
// other values (the pivots of an L * D * L^T factor) in its place.
extern "C" void Unit_Upper_Triangular_Solve_ut(const double *U, const double *B, double *x, int n)
{
   back_substitution<UpperPacked, true>(U, B, x, n);
}

// Unlike the full-storage version, the products are summed first and the
// element itself is added last.
extern "C" void Unit_Upper_Triangular_Inverse_ut(double *U, int n)
{
   const UpperPacked T{n};
   for (int i = n - 2; i >= 0; i--)
      for (int j = n - 1; j > i; j--) {
         double s = 0.0;
         for (int k = i + 1; k < j; k++) s += U[T.at(i, k)] * U[T.at(k, j)];
         U[T.at(i, j)] = -(U[T.at(i, j)] + s);
      }
}
