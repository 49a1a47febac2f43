#include <math.h>

#include "matrix_routines.h"
#include "storage_layouts.h"

// A = L * L^T; the packed upper array receives U = L^T, one column of U (one
// row of L) at a time, dividing by the diagonal of U.
extern "C" int Choleski_LU_Decomposition_ut(double *A, int n)
{
   const UpperPacked U{n};
   for (int i = 0; i < n; i++) {
      for (int j = 0; j < i; j++) {
         double u = A[U.at(j, i)];
         for (int k = 0; k < j; k++) u -= A[U.at(k, j)] * A[U.at(k, i)];
         A[U.at(j, i)] = u / A[U.at(j, j)];
      }
      double d = A[U.at(i, i)];
      for (int k = 0; k < i; k++) d -= A[U.at(k, i)] * A[U.at(k, i)];
      A[U.at(i, i)] = d;
      if (d <= 0.0) return -1;
      A[U.at(i, i)] = sqrt(d);
   }
   return 0;
}

// L y = B with L read down the columns of U, then U x = y in place.
extern "C" int Choleski_LU_Solve_ut(const double *LU, const double *B, double *x, int n)
{
   const UpperPacked U{n};
   for (int i = 0; i < n; i++) {
      double y = B[i];
      for (int j = 0; j < i; j++) y -= x[j] * LU[U.at(j, i)];
      x[i] = y;
      if (LU[U.at(i, i)] == 0.0) return -1;
      x[i] = y / LU[U.at(i, i)];
   }
   return Upper_Triangular_Solve_ut(LU, x, x, n);
}

// inverse(A) = V * V^T with V = inverse(U). Row i is finished from the
// diagonal rightwards: each element needs only row i from its own column on
// and the untouched rows below.
extern "C" int Choleski_LU_Inverse_ut(double *LU, int n)
{
   if (Upper_Triangular_Inverse_ut(LU, n) < 0) return -1;
   const UpperPacked V{n};
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) {
         double s = 0.0;
         for (int k = j; k < n; k++) s += LU[V.at(i, k)] * LU[V.at(j, k)];
         LU[V.at(i, j)] = s;
      }
   return 0;
}
