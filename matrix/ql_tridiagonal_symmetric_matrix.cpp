#include <float.h>
#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// Wilkinson shift: the eigenvalue of the leading 2 by 2 block nearer d_this.
// e is not 0 here, since the caller found it not negligible.
static double Calculate_Shift(double d_next, double d_this, double e)
{
   double h = (d_next - d_this) / (e + e);
   double r = sqrt(h * h + 1.0);
   double x = h < 0.0 ? h - r : h + r;
   return d_this - e / x;
}

// Rotates columns i and i + 1 of U.
static void Transform_Matrix(double *U, double s, double c, int i, int n)
{
   for (ptrdiff_t k = 0; k < n; k++) {
      double *row = U + k * n;
      double f = row[i + 1];
      row[i + 1] = row[i] * s + c * f;
      row[i] = row[i] * c - s * f;
   }
}

// Implicit QL with Wilkinson shifts. e(k) = off_diagonal[k + 1] couples rows k
// and k + 1, and e(n - 1) = off_diagonal[n] ends the sub-diagonal. The
// rotations keep the signs of f and g, which flips the signs of some columns
// of U but never changes an eigenvalue.
extern "C" int QL_Tridiagonal_Symmetric_Matrix(double diagonal[], double off_diagonal[],
                                               double *U, int n, int max_iteration_count)
{
   if (n < 1) return 0;
   double *d = diagonal;
   double *e = off_diagonal + 1;
   int status = 0;
   e[n - 1] = 0.0;
   for (int l = 0; l < n; l++) {
      bool converged = false;
      for (int sweep = 0; sweep < max_iteration_count; sweep++) {
         int m = l;
         while (m < n - 1 && !((fabs(d[m]) + fabs(d[m + 1])) * DBL_EPSILON >= fabs(e[m]))) m++;
         if (m == l) {
            converged = true;
            break;
         }
         double g = d[m] - Calculate_Shift(d[l + 1], d[l], e[l]);
         double s = 1.0, c = 1.0, p = 0.0;
         for (int i = m - 1; i >= l; i--) {
            double f = s * e[i];
            double b = c * e[i];
            if (fabs(f) >= fabs(g)) {
               c = g / f;
               double r = sqrt(c * c + 1.0);
               e[i + 1] = f * r;
               s = 1.0 / r;
               c = c * s;
            }
            else {
               s = f / g;
               double r = sqrt(s * s + 1.0);
               e[i + 1] = g * r;
               c = 1.0 / r;
               s = s * c;
            }
            g = d[i + 1] - p;
            double r = (d[i] - g) * s + 2.0 * c * b;
            p = s * r;
            d[i + 1] = g + p;
            g = c * r - b;
            Transform_Matrix(U, s, c, i, n);
         }
         d[l] = d[l] - p;
         e[l] = g;
         e[m] = 0.0;
      }
      if (!converged) status = -1;
   }
   return status;
}
