// When raw measurements do not determine an ellipsoid. Both fits, the
// desktop program's on LAPACK and libquadfit's on the matrix routines, apply
// this one rule, each with its own linear algebra, and give no calibration
// when any of these holds:
//
// - Fewer than nine readings. Nine is the least number that fixes the nine
//   free coefficients of a quadric.
// - A rank-deficient design: readings on a plane (a sensor turned about one
//   axis only), on a line, or fewer than nine distinct ones. This is judged
//   on the readings moved to their mean and scaled to a root-mean-square
//   distance of 1 from it, so that neither the units nor where the readings
//   lie matters: the second smallest eigenvalue of the scatter matrix of
//   their design terms (the square of the design's ninth singular value)
//   must exceed kDesignRankTolerance squared times the largest.
// - A matrix routine reports a failure: a Choleski factorisation meets a
//   matrix that is not positive definite, an eigenvalue iteration reaches its
//   limit, a LAPACK routine returns INFO other than 0.
// - The fitted quadric is not an ellipsoid: the quadric matrix Q is not
//   positive definite, or r^2 = b^T Q b - q_0 is not positive.
// - The combined bias, the ellipsoid radius or the square-root matrix is not
//   finite (as it is not when a reading is not a finite number).
#ifndef VEXOR_ELLIPSOID_RULE_H
#define VEXOR_ELLIPSOID_RULE_H

#include <math.h>

constexpr int kMinimumReadings = 9;

// Readings carry five or six significant digits at best (four decimals on
// fields of about 50 in a typical file), and errors of that relative size
// give the normalised design singular values of that size. A ninth singular
// value below 1e-5 of the largest therefore cannot be told apart from that
// of readings on a plane or a line, while rounding alone stays near 1e-8.
// Readings that determine an ellipsoid lie far above it: 3e-2 for nine
// readings on an ellipsoid, 3e-3 for readings confined to a cap of 18
// degrees; a ring whose readings stray out of its plane by 1e-3 of its
// radius gives 1e-6.
constexpr double kDesignRankTolerance = 1e-5;

// The 10 by 10 scatter matrix (symmetric, so the same row- or column-major)
// of the design terms of the n readings that reading(i, h) gives, moved to
// their mean and scaled to a root-mean-square distance of 1 from it. False
// when that scaling is not a finite positive number.
template <typename Reading>
bool NormalisedScatter(Reading reading, int n, double scatter[100])
{
   double mean[3] = {0.0, 0.0, 0.0}, h[3];
   for (int i = 0; i < n; i++) {
      reading(i, h);
      for (int k = 0; k < 3; k++) mean[k] += h[k];
   }
   for (int k = 0; k < 3; k++) mean[k] /= n;
   double sum_of_squares = 0.0;
   for (int i = 0; i < n; i++) {
      reading(i, h);
      for (int k = 0; k < 3; k++) sum_of_squares += (h[k] - mean[k]) * (h[k] - mean[k]);
   }
   const double scale = sqrt(sum_of_squares / n);
   if (!(scale > 0.0) || !isfinite(scale)) return false;

   // Summed in a local array, which nothing else can alias, over the full
   // square: that vectorises, and keeps the matrix exactly symmetric.
   double sums[100] = {};
   for (int i = 0; i < n; i++) {
      reading(i, h);
      const double x = (h[0] - mean[0]) / scale, y = (h[1] - mean[1]) / scale,
                   z = (h[2] - mean[2]) / scale;
      const double terms[10] = {x * x,     y * y,     z * z, 2 * y * z, 2 * x * z,
                                2 * x * y, 2 * x,     2 * y, 2 * z,     1.0};
      for (int r = 0; r < 10; r++)
         for (int c = 0; c < 10; c++) sums[r * 10 + c] += terms[r] * terms[c];
   }
   for (int k = 0; k < 100; k++) scatter[k] = sums[k];
   return true;
}

// The rank test on the ten eigenvalues of that scatter matrix, in any order.
inline bool DesignHasFullRank(const double eigenvalues[10])
{
   for (int k = 0; k < 10; k++)
      if (!isfinite(eigenvalues[k])) return false;
   double largest = eigenvalues[0], smallest = INFINITY, second = INFINITY;
   for (int k = 0; k < 10; k++) {
      const double e = eigenvalues[k];
      if (e > largest) largest = e;
      if (e < smallest) {
         second = smallest;
         smallest = e;
      } else if (e < second) {
         second = e;
      }
   }
   return second > kDesignRankTolerance * kDesignRankTolerance * largest;
}

#endif
