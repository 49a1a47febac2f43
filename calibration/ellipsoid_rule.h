// When raw measurements determine an ellipsoid, and in which coordinates the
// fit is solved. Both fits, the desktop program's on LAPACK and libquadfit's
// on the matrix routines, apply this one rule, each with its own linear
// algebra, and give no calibration when any of these holds:
//
// - Fewer than nine readings. Nine is the least number that fixes the nine
//   free coefficients of a quadric.
// - A reading or the mean of the readings is not a finite number, all
//   readings are equal, or they differ by more than 2^1000 or less than
//   2^-1000 (kExtremeExponent).
// - A rank-deficient design: readings on a plane or a line without noise,
//   or fewer than nine distinct ones. This is judged on the normalised
//   readings (below): the second smallest eigenvalue of the scatter matrix
//   of their design terms (the square of the design's ninth singular value)
//   must exceed kDesignRankTolerance squared times the largest.
// - Readings no thicker than their noise: a sensor turned about one axis
//   only, a sensor at rest, a short swing. The spread of the readings across
//   their thinnest direction (the square root of the smallest eigenvalue of
//   their covariance) must exceed kThicknessOverScatter times their scatter
//   about the fitted ellipsoid (ScatterAboutEllipsoid). With nine readings
//   the fit passes through all of them and there is no scatter to compare
//   with: only the rank test judges them.
// - A matrix routine reports a failure: a Choleski factorisation meets a
//   matrix that is not positive definite, an eigenvalue iteration reaches its
//   limit, a LAPACK routine returns INFO other than 0.
// - The fitted quadric is not an ellipsoid: the smallest eigenvalue of the
//   quadric matrix Q is not above kSmallestOverLargestEigenvalue times its
//   largest, or r^2 = b^T Q b - q_0 is not positive.
// - The combined bias, the ellipsoid radius, the square-root matrix or the
//   correction matrix is not finite.
//
// Not detected: readings confined to a narrow cap (a sensor tilted less than
// about 45 degrees from one orientation) are thick enough by this rule, yet
// their calibration can be poor.
#ifndef VEXOR_ELLIPSOID_RULE_H
#define VEXOR_ELLIPSOID_RULE_H

#include <math.h>
#include <stdint.h>

constexpr int kMinimumReadings = 9;

// Readings carry five or six significant digits at best (four decimals on
// fields of about 50 in a typical file), and errors of that relative size
// give the normalised design singular values of that size. A ninth singular
// value below 1e-5 of the largest therefore cannot be told apart from that
// of readings on a plane or a line, while rounding alone stays near 1e-8.
// Readings that determine an ellipsoid lie far above it: 3e-2 for nine
// readings on an ellipsoid, 3e-3 for readings confined to a cap of 18
// degrees. Noise lifts the singular value of readings on a plane above the
// tolerance (from about 1.4e-5 of the radius on), so the thickness test
// below, not this one, refuses noisy ones.
constexpr double kDesignRankTolerance = 1e-5;

// Thickness over scatter, measured on both fits with noise of 1e-4 to 1e-2
// of the radius at 30 and 500 readings: a sensor turned about one axis gives
// 0.9 to 1.3, a sensor at rest 0.1 to 1.5, the first dozen readings of a
// swing about one axis 1.1; readings that cover orientations give 5 (an
// aircraft's turns with roll and pitch within 10 degrees, noise of 1e-2) to
// 10 (noise of 6 % everywhere), 18 to 60 for a band of +-20 degrees, a
// hemisphere or three rings at noise 1e-2, and more with less noise.
constexpr double kThicknessOverScatter = 3.0;

// A cylinder's quadric matrix has a zero eigenvalue, which rounding makes
// 1e-12 of the largest or so, of either sign. An axis ratio of 1000, far
// beyond any sensor's distortion, gives 1e-6.
constexpr double kSmallestOverLargestEigenvalue = 1e-6;

// The fit is solved on the readings as they are while their spread lies
// within 2^+-kRawExponentLimit and their mean within kRawOffsetLimit times
// that spread of the origin, so that results that were accurate keep their
// bits: on noise-free readings libquadfit then errs by less than 3e-9 of the
// field norm, the desktop fit by less than 2e-7 (at the smallest spreads).
// Beyond either limit the design's columns differ so much in scale that both
// lose accuracy (by 1e-5 at 50 radii from the origin, by a third at 300; the
// desktop fit also at radii from about 1e6 or below 1e-6), and the fit is
// solved on the normalised readings instead: within 3e-13 up to 1000 radii
// from the origin, at spreads from 1e-9 to 1e9.
constexpr int kRawExponentLimit = 16;
constexpr double kRawOffsetLimit = 8.0;

// Readings that differ by more than 2^1000 or less than 2^-1000 get no
// calibration.
constexpr int kExtremeExponent = 1000;

// 2^e for -1022 <= e <= 1023, from its bits: libquadfit calls no C library
// routine but malloc, free and sqrt, so ldexp and frexp are out.
inline double PowerOfTwo(int e)
{
   return __builtin_bit_cast(double, (uint64_t)(e + 1023) << 52);
}

// The e of v = f * 2^e with 0.5 <= f < 1, for a finite v > 0; -1086 for 0
// and 1025 for an infinity.
inline int BinaryExponent(double v)
{
   int subnormal_shift = 0;
   if (v < 0x1p-1022) {
      v *= 0x1p64;
      subnormal_shift = 64;
   }
   const uint64_t bits = __builtin_bit_cast(uint64_t, v);
   return (int)((bits >> 52) & 0x7ff) - 1022 - subnormal_shift;
}

// The readings moved to their mean and divided by 2^exponent, which brings
// their root-mean-square distance from the mean between 2^-0.5 and 2^0.5,
// and the scatter matrix of their design terms (x^2, y^2, z^2, 2yz, 2xz,
// 2xy, 2x, 2y, 2z, 1). The division by a power of two is exact, so b and
// A^-1 map back exactly: b = mean + 2^exponent b', A^-1 = 2^-exponent A'^-1.
struct NormalisedReadings {
   double mean[3];
   int exponent;
   double scatter[100];

   // Sum over the readings of (x, y, z)(x, y, z)^T, normalised.
   double Covariance(int row, int col) const { return scatter[(6 + row) * 10 + 6 + col] / 4; }
   bool SolveOnRawReadings() const
   {
      const double offset = sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
      return exponent >= -kRawExponentLimit && exponent <= kRawExponentLimit &&
             offset <= kRawOffsetLimit * PowerOfTwo(exponent);
   }
};

// Fills out from the n readings that reading(i, h) gives, in two passes; the
// readings are scaled by their extent before any product is formed, so no
// square overflows or underflows. False when the mean or the extent is not
// a finite number, or the readings do not differ.
template <typename Reading>
bool NormaliseReadings(Reading reading, int n, NormalisedReadings &out)
{
   double sum[3] = {0.0, 0.0, 0.0}, low[3], high[3], h[3];
   for (int k = 0; k < 3; k++) low[k] = high[k] = 0.0;
   for (int i = 0; i < n; i++) {
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         sum[k] += h[k];
         if (i == 0 || h[k] < low[k]) low[k] = h[k];
         if (i == 0 || h[k] > high[k]) high[k] = h[k];
      }
   }
   double extent = 0.0;
   for (int k = 0; k < 3; k++) {
      out.mean[k] = sum[k] / n;
      if (!isfinite(out.mean[k])) return false;
      if (high[k] - low[k] > extent) extent = high[k] - low[k];
   }
   // Beyond this the power of two itself would overflow or lose bits; equal
   // readings (extent 0) and an infinite extent lie beyond it too.
   const int exponent = BinaryExponent(extent);
   if (exponent < -kExtremeExponent || exponent > kExtremeExponent) return false;
   const double scale = PowerOfTwo(-exponent);

   // Summed in a local array, which nothing else can alias, over the full
   // square: that vectorises, and keeps the matrix exactly symmetric.
   double sums[100] = {};
   for (int i = 0; i < n; i++) {
      reading(i, h);
      const double x = (h[0] - out.mean[0]) * scale, y = (h[1] - out.mean[1]) * scale,
                   z = (h[2] - out.mean[2]) * scale;
      const double terms[10] = {x * x,     y * y,     z * z, 2 * y * z, 2 * x * z,
                                2 * x * y, 2 * x,     2 * y, 2 * z,     1.0};
      for (int r = 0; r < 10; r++)
         for (int c = 0; c < 10; c++) sums[r * 10 + c] += terms[r] * terms[c];
   }

   // A second power of two brings the root-mean-square distance near 1,
   // applied to the sums: a term of degree d scales by 2^-d per step.
   const double rms = sqrt((sums[66] + sums[77] + sums[88]) / (4.0 * n));
   const int rescale = BinaryExponent(rms * M_SQRT1_2);
   static const int kDegree[10] = {2, 2, 2, 2, 2, 2, 1, 1, 1, 0};
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++)
         out.scatter[r * 10 + c] = sums[r * 10 + c] * PowerOfTwo(-(kDegree[r] + kDegree[c]) * rescale);
   out.exponent = exponent + rescale;
   return true;
}

// The rank test on the ten eigenvalues of the normalised scatter matrix, in
// any order.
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

// The fitted ellipsoid (h - b)^T Q (h - b) = r^2 in the normalised
// coordinates (Q symmetric, row- or column-major alike).
struct FittedEllipsoid {
   double bias[3];
   double quadric[9];
   double radius_squared;
};

// An ellipsoid fitted to the raw readings, moved into the normalised
// coordinates. Only Q relative to r^2 matters, so Q stays and r^2 takes the
// scale.
inline FittedEllipsoid InNormalisedCoordinates(const NormalisedReadings &readings,
                                               FittedEllipsoid fit)
{
   const double scale = PowerOfTwo(-readings.exponent);
   for (int k = 0; k < 3; k++) fit.bias[k] = (fit.bias[k] - readings.mean[k]) * scale;
   fit.radius_squared *= scale * scale;
   return fit;
}

// Moves b and A^-1 solved on the normalised readings back to the raw ones;
// the correction matrix may be row- or column-major.
inline void ToRawCoordinates(const NormalisedReadings &readings, double bias[3],
                             double correction[9])
{
   const double unit = PowerOfTwo(readings.exponent);
   for (int k = 0; k < 3; k++) bias[k] = readings.mean[k] + bias[k] * unit;
   for (int k = 0; k < 9; k++) correction[k] /= unit;
}

// The scatter of the normalised readings about the fitted ellipsoid, squared:
// sum f^2 / sum |grad f|^2 over the readings, f = (h - b)^T Q (h - b) - r^2,
// which is the mean squared distance from the ellipsoid near it. Both sums
// come from the scatter matrix, without another pass over the readings.
inline double ScatterAboutEllipsoid(const NormalisedReadings &readings,
                                    const FittedEllipsoid &fit, int n)
{
   const double *b = fit.bias, *q = fit.quadric;
   double qb[3];
   double form = 0.0;
   for (int r = 0; r < 3; r++) {
      qb[r] = q[r * 3] * b[0] + q[r * 3 + 1] * b[1] + q[r * 3 + 2] * b[2];
      form += b[r] * qb[r];
   }
   // f = h^T Q h - 2 (Q b)^T h + b^T Q b - r^2 in the design's terms.
   const double coefficients[10] = {q[0],   q[4],   q[8],   q[5],   q[2], q[1],
                                    -qb[0], -qb[1], -qb[2], form - fit.radius_squared};
   double residual = 0.0;
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++)
         residual += coefficients[r] * readings.scatter[r * 10 + c] * coefficients[c];

   // grad f = 2 Q (h - b); sum |grad f|^2 = 4 trace(Q^2 (C + n b b^T)) with
   // C the sum of h h^T, the readings' mean being 0.
   double gradient = 0.0;
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
         double q2 = 0.0;
         for (int k = 0; k < 3; k++) q2 += q[i * 3 + k] * q[k * 3 + j];
         gradient += q2 * (readings.Covariance(j, i) + n * b[j] * b[i]);
      }
   return residual / (4.0 * gradient);
}

// The thickness test, given the smallest eigenvalue of the covariance sum
// (readings.Covariance) of the n normalised readings. The scatter counts the
// nine coefficients that the fit has spent on the readings: its square is
// taken over n - 9 readings.
inline bool ThickerThanScatter(double smallest_covariance, const NormalisedReadings &readings,
                               const FittedEllipsoid &fit, int n)
{
   if (n == kMinimumReadings) return true;
   const double scatter = ScatterAboutEllipsoid(readings, fit, n) * n / (n - kMinimumReadings);
   return smallest_covariance / n >
          kThicknessOverScatter * kThicknessOverScatter * scatter;
}

// The ellipsoid test on the three eigenvalues of Q, in any order.
inline bool QuadricIsEllipsoid(const double eigenvalues[3])
{
   double smallest = eigenvalues[0], largest = eigenvalues[0];
   for (int k = 0; k < 3; k++) {
      if (!isfinite(eigenvalues[k])) return false;
      if (eigenvalues[k] < smallest) smallest = eigenvalues[k];
      if (eigenvalues[k] > largest) largest = eigenvalues[k];
   }
   return smallest > kSmallestOverLargestEigenvalue * largest;
}

#endif
