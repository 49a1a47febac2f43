#include <float.h>
#include <math.h>
#include <stdlib.h>

#include "matrix_routines.h"

// The number of eigenvalues of the tridiagonal matrix below x. A zero pivot is
// replaced by a huge negative step instead of dividing by it; e[0] is 0.
static int Sturm_Sequence(const double d[], const double e[], double x, int n)
{
   double q = 1.0;
   int count = 0;
   for (int i = 0; i < n; i++) {
      if (q == 0.0) q = d[i] - x - fabs(e[i]) / DBL_EPSILON;
      else q = d[i] - x - e[i] * e[i] / q;
      if (q < 0.0) count++;
   }
   return count;
}

// Eigenvalues of a symmetric tridiagonal matrix by bisection on Sturm counts,
// the largest first. eigenvalues[k] holds the best upper bound known for
// eigenvalue k and lb[k] the best lower bound: every count narrows the bounds
// of the smaller eigenvalues still to come.
extern "C" int Givens_Bisection_Method(const double diagonal[], double off_diagonal[],
                                       double eigenvalues[], double tolerance, int n)
{
   if (n < 1) return 0;
   double *lb = (double *) malloc(n * sizeof(double));
   if (lb == NULL) return -1;
   const double *d = diagonal;
   double *e = off_diagonal;
   e[0] = 0.0;

   double upper = d[n - 1] + fabs(e[n - 1]);
   double lower = d[n - 1] - fabs(e[n - 1]);
   for (int i = n - 2; i >= 0; i--) {
      double r = fabs(e[i]) + fabs(e[i + 1]);
      if (d[i] + r > upper) upper = d[i] + r;
      if (d[i] - r < lower) lower = d[i] - r;
   }

   // The accuracy cannot beat the rounding of the larger bound; a NaN
   // tolerance would end every search at once, so it takes the floor too.
   double tolerance_floor = DBL_EPSILON * (upper + lower > 0.0 ? upper : -lower);
   if (tolerance_floor > tolerance || isnan(tolerance)) tolerance = tolerance_floor;

   for (int k = 0; k < n; k++) {
      eigenvalues[k] = upper;
      lb[k] = lower;
   }

   double hi = upper;
   for (int k = n - 1; k >= 0; k--) {
      double lo = lower;
      for (int j = k; j >= 0; j--)
         if (lb[j] > lo) { lo = lb[j]; break; }
      if (eigenvalues[k] < hi) hi = eigenvalues[k];
      while (hi - lo > 2.0 * DBL_EPSILON * (fabs(lo) + fabs(hi)) + tolerance) {
         double mid = (hi + lo) * 0.5;
         // Adjacent doubles (subnormal bounds, a zero floor) have no midpoint
         // between them: the interval cannot shrink further.
         if (!(lo < mid && mid < hi)) break;
         int c = Sturm_Sequence(d, e, mid, n) - 1;
         if (c >= k) hi = mid;
         else if (c < 0) {
            lo = mid;
            lb[0] = mid;
         }
         else {
            lo = mid;
            lb[c + 1] = mid;
            if (eigenvalues[c] > mid) eigenvalues[c] = mid;
         }
      }
      eigenvalues[k] = (hi + lo) * 0.5;
   }
   free(lb);
   return 0;
}
