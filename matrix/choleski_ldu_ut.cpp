#include "matrix_routines.h"
#include "storage_layouts.h"

// A = L * D * L^T in the packed upper array: D on the diagonal, L^T above it.
// Row i is reduced to l_mi * d[i] while column i is divided by the pivots
// only when row i's turn comes, one step late.
extern "C" int Choleski_LDU_Decomposition_ut(double *A, int n)
{
   const UpperPacked U{n};
   if (n >= 1 && A[U.at(0, 0)] <= 0.0) return -1;
   for (int i = 1; i < n; i++) {
      for (int j = 0; j < i; j++) A[U.at(j, i)] /= A[U.at(j, j)];
      for (int m = i + 1; m < n; m++) {
         double a = A[U.at(i, m)];
         for (int k = 0; k < i; k++) a -= A[U.at(k, i)] * A[U.at(k, m)];
         A[U.at(i, m)] = a;
      }
      double d = A[U.at(i, i)];
      for (int k = 0; k < i; k++) d -= (A[U.at(k, i)] * A[U.at(k, i)]) * A[U.at(k, k)];
      A[U.at(i, i)] = d;
      if (d <= 0.0) return -1;
   }
   return 0;
}

// L y = B with L read down the columns of U, z = D^-1 y, L^T x = z.
extern "C" int Choleski_LDU_Solve_ut(const double *LDU, const double *B, double *x, int n)
{
   const UpperPacked U{n};
   for (int i = 0; i < n; i++) {
      double y = B[i];
      for (int j = 0; j < i; j++) y -= x[j] * LDU[U.at(j, i)];
      x[i] = y;
   }
   for (int i = 0; i < n; i++) {
      if (LDU[U.at(i, i)] == 0.0) return -1;
      x[i] /= LDU[U.at(i, i)];
   }
   Unit_Upper_Triangular_Solve_ut(LDU, x, x, n);
   return 0;
}

// inverse(A) = V * D^-1 * V^T with V = inverse(L^T), using reciprocals of the
// pivots. The pivots are all tested before anything changes, so a failure
// leaves the factor as it was.
extern "C" int Choleski_LDU_Inverse_ut(double *LDU, int n)
{
   const UpperPacked U{n};
   for (int i = 0; i < n; i++)
      if (LDU[U.at(i, i)] <= 0.0) return -1;
   Unit_Upper_Triangular_Inverse_ut(LDU, n);
   for (int i = 0; i < n; i++) LDU[U.at(i, i)] = 1.0 / LDU[U.at(i, i)];
   for (int i = 0; i < n; i++) {
      double a = LDU[U.at(i, i)];
      for (int k = i + 1; k < n; k++) a += (LDU[U.at(k, k)] * LDU[U.at(i, k)]) * LDU[U.at(i, k)];
      LDU[U.at(i, i)] = a;
      for (int j = i + 1; j < n; j++) {
         double t = LDU[U.at(i, j)] * LDU[U.at(j, j)];
         for (int k = j + 1; k < n; k++) t += (LDU[U.at(i, k)] * LDU[U.at(j, k)]) * LDU[U.at(k, k)];
         LDU[U.at(i, j)] = t;
      }
   }
   return 0;
}
