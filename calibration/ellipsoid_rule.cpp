// The rule that both fits apply: no calibration when any of these holds
// (the Refusal that the desktop program names in brackets):
//
// - Fewer than nine readings, or fewer than nine distinct ones (too few).
//   Nine is the least number that fixes the nine free coefficients of a
//   quadric.
// - A reading or the mean of the readings is not a finite number, or the
//   largest of the readings' extents in x, y and z is more than 2^1000 or
//   less than 2^-1000 (out of range); all readings are equal (too few).
// - A rank-deficient design: readings on or near a plane or a line (no
//   thicker than their noise, LieNearAPlane), fewer than nine distinct ones
//   (too few), or an ellipsoid so elongated that its readings all but lie on
//   a line (shape, RankDeficiency). This is judged on the normalised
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
//   limit, a LAPACK routine returns INFO other than 0 (routine failure).
// - The fitted quadric is not an ellipsoid: the smallest eigenvalue of the
//   quadric matrix Q is not above kSmallestOverLargestEigenvalue times its
//   largest, or r^2 = b^T Q b - q_0 is not positive (shape, or no thicker
//   than their noise when the readings lie near a plane or are no thicker
//   than their scatter about their least-squares quadric: NotAnEllipsoid).
// - The readings lie on their least-squares quadric significantly more
//   closely than on the fitted ellipsoid: a quadric that is no ellipsoid,
//   or an ellipsoid that the fit misses (shape, OnAnotherQuadric).
// - Readings held at the limit of one axis, many more than chance puts
//   there and spread across the plane that it cuts (saturated,
//   SaturatedAxis), or lines of zeros, more than the readings about the
//   origin (dropout, DropoutLines): the fit absorbs both.
// - A reading lies far off the fitted ellipsoid against the others, judged
//   by the calibrated lengths (far off, ReadingsFarOff), or the readings
//   scatter about it by more than noise does (misfit,
//   ScatteredAboutEllipsoid): glitch lines, columns swapped, two sensors.
// - The combined bias, the ellipsoid radius, the square-root matrix or the
//   correction matrix is not finite (out of range).
//
// The constraint 4J - I^2 = 1 reaches only quadrics with 4J - I^2 > 0, which
// leaves out ellipsoids flattened beyond about 2 : 1. Where the readings'
// least-squares quadric without the constraint is such an ellipsoid, the fit
// takes it instead (LeastSquaresQuadricIsTaken) and applies the rest of the
// rule to it.
//
// Not detected: readings that determine a poor ellipsoid (a few static
// positions, a turn about one axis with a little tilt, a vehicle's turns, a
// cap around one orientation) are thick enough by this rule and lie on the
// ellipsoid that they determine; the README gives what each costs.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"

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

// Readings whose largest extent in x, y or z is more than 2^1000 or less
// than 2^-1000 get no calibration.
constexpr int kExtremeExponent = 1000;

// 2^e for -1022 <= e <= 1023, from its bits: libquadfit calls no C library
// routine but malloc, free and sqrt, so ldexp and frexp are out.
double PowerOfTwo(int e)
{
   return __builtin_bit_cast(double, (uint64_t)(e + 1023) << 52);
}

// The e of v = f * 2^e with 0.5 <= f < 1, for a finite v > 0; -1086 for 0
// and 1025 for an infinity.
int BinaryExponent(double v)
{
   int subnormal_shift = 0;
   if (v < 0x1p-1022) {
      v *= 0x1p64;
      subnormal_shift = 64;
   }
   const uint64_t bits = __builtin_bit_cast(uint64_t, v);
   return (int)((bits >> 52) & 0x7ff) - 1022 - subnormal_shift;
}

bool NormalisedReadings::SolveOnRawReadings() const
{
   const double offset = sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
   return exponent >= -kRawExponentLimit && exponent <= kRawExponentLimit &&
          offset <= kRawOffsetLimit * PowerOfTwo(exponent);
}

// Two doubles side by side, which the compiler keeps in one vector
// register; each lane rounds as a double does.
typedef double DoublePair __attribute__((vector_size(16)));

// Adds to row (five pairs of sums) the products of the count readings'
// design term r with their terms from pair kFirst on, reading by reading.
template <int kFirst>
static void SumScatterRow(DoublePair row[5], const DoublePair (*terms)[5], int count, int r)
{
   DoublePair a0 = row[0], a1 = row[1], a2 = row[2], a3 = row[3], a4 = row[4];
   for (int i = 0; i < count; i++) {
      const double term = terms[i][r / 2][r % 2];
      const DoublePair factor = {term, term};
      if constexpr (kFirst <= 0) a0 += factor * terms[i][0];
      if constexpr (kFirst <= 1) a1 += factor * terms[i][1];
      if constexpr (kFirst <= 2) a2 += factor * terms[i][2];
      if constexpr (kFirst <= 3) a3 += factor * terms[i][3];
      a4 += factor * terms[i][4];
   }
   row[0] = a0;
   row[1] = a1;
   row[2] = a2;
   row[3] = a3;
   row[4] = a4;
}

// The scatter matrix of the design terms of the n readings moved by mean
// and multiplied by scale. Each element is summed reading by reading, in
// their order, as a plain loop would, and the lower triangle is the upper
// one mirrored (the same products in the same order); but a block of
// readings' design terms at a time, so that a row of sums stays in
// registers, two elements a lane, while it takes the block's products,
// instead of going to memory and back for every reading.
static void SumScatter(const RawReadings &reading, int n, const double mean[3], double scale, double scatter[100])
{
   constexpr int kBlock = 64;
   DoublePair sums[10][5] = {};
   for (int first = 0; first < n; first += kBlock) {
      const int count = n - first < kBlock ? n - first : kBlock;
      DoublePair terms[kBlock][5];
      for (int i = 0; i < count; i++) {
         double h[3];
         reading(first + i, h);
         const double x = (h[0] - mean[0]) * scale, y = (h[1] - mean[1]) * scale,
                      z = (h[2] - mean[2]) * scale;
         const DoublePair t[5] = {{x * x, y * y}, {z * z, 2 * y * z}, {2 * x * z, 2 * x * y},
                                  {2 * x, 2 * y}, {2 * z, 1.0}};
         for (int k = 0; k < 5; k++) terms[i][k] = t[k];
      }
      SumScatterRow<0>(sums[0], terms, count, 0);
      SumScatterRow<0>(sums[1], terms, count, 1);
      SumScatterRow<1>(sums[2], terms, count, 2);
      SumScatterRow<1>(sums[3], terms, count, 3);
      SumScatterRow<2>(sums[4], terms, count, 4);
      SumScatterRow<2>(sums[5], terms, count, 5);
      SumScatterRow<3>(sums[6], terms, count, 6);
      SumScatterRow<3>(sums[7], terms, count, 7);
      SumScatterRow<4>(sums[8], terms, count, 8);
      SumScatterRow<4>(sums[9], terms, count, 9);
   }
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++)
         scatter[r * 10 + c] = c >= r / 2 * 2 ? sums[r][c / 2][c % 2] : sums[c][r / 2][r % 2];
}

// Fills out from the n readings that reading(i, h) gives, in two passes; the
// readings are scaled by their extent before any product is formed, so no
// square overflows or underflows. The refusal when the mean is not a finite
// number or the extent lies beyond 2^+-kExtremeExponent, kNone otherwise.
Refusal NormaliseReadings(const RawReadings &reading, int n, NormalisedReadings &out)
{
   if (n < 1) return Refusal::kTooFewReadings;
   double sum[3], low[3], high[3], h[3];
   reading(0, h);
   for (int k = 0; k < 3; k++) sum[k] = low[k] = high[k] = h[k];
   for (int i = 1; i < n; i++) {
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         sum[k] += h[k];
         if (h[k] < low[k]) low[k] = h[k];
         if (h[k] > high[k]) high[k] = h[k];
      }
   }
   double extent = 0.0;
   for (int k = 0; k < 3; k++) {
      out.mean[k] = sum[k] / n;
      if (!isfinite(out.mean[k])) return Refusal::kOutOfRange;
      if (high[k] - low[k] > extent) extent = high[k] - low[k];
   }
   if (extent == 0.0) return Refusal::kTooFewReadings;
   // Beyond this the power of two itself would overflow or lose bits; an
   // infinite extent lies beyond it too.
   if (!(extent <= PowerOfTwo(kExtremeExponent) && extent >= PowerOfTwo(-kExtremeExponent)))
      return Refusal::kOutOfRange;
   const int exponent = BinaryExponent(extent);
   double sums[100];
   SumScatter(reading, n, out.mean, PowerOfTwo(-exponent), sums);

   // A second power of two brings the root-mean-square distance near 1,
   // applied to the sums: a term of degree d scales by 2^-d per step.
   const double rms = sqrt((sums[66] + sums[77] + sums[88]) / (4.0 * n));
   const int rescale = BinaryExponent(rms * M_SQRT1_2);
   static const int kDegree[10] = {2, 2, 2, 2, 2, 2, 1, 1, 1, 0};
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++)
         out.scatter[r * 10 + c] = sums[r * 10 + c] * PowerOfTwo(-(kDegree[r] + kDegree[c]) * rescale);
   out.exponent = exponent + rescale;
   return Refusal::kNone;
}

// How many distinct readings reading gives among n, counted up to limit (at
// most kLeastSquaresReadings): asked only where the count decides (a design
// that is not of full rank, the least-squares quadric), at a cost of at most
// n times limit comparisons.
int CountDistinctReadings(const RawReadings &reading, int n, int limit)
{
   double distinct[kLeastSquaresReadings][3];
   int count = 0;
   for (int i = 0; i < n && count < limit; i++) {
      double h[3];
      reading(i, h);
      bool seen = false;
      for (int j = 0; j < count && !seen; j++)
         seen = h[0] == distinct[j][0] && h[1] == distinct[j][1] && h[2] == distinct[j][2];
      if (seen) continue;
      for (int k = 0; k < 3; k++) distinct[count][k] = h[k];
      count++;
   }
   return count;
}

// The rank test on the ten eigenvalues of the normalised scatter matrix, in
// any order.
bool DesignHasFullRank(const double eigenvalues[10])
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

// Readings on a line without noise are, across their two thinnest
// directions, no thicker than rounding. An ellipsoid with axes 1 : 1 : r,
// which the rank test refuses from r of about 250 on, spreads by 1 / r in
// both: up to r = 10^4 it lies above this limit.
constexpr double kFlatSpread = 1e-4;

// Readings whose thinnest spread is below this fraction of the next (the
// square roots of the covariance's eigenvalues) lie near a plane, a ring
// say: 2e-5 for a one-axis turn without noise, 1e-3 with noise of 1e-3 of the
// radius, 0.02 with noise of 1e-2 (from which on the rank test no longer
// refuses them). A needle, the ellipsoid 1 : 1 : r, spreads alike across its
// two thin directions, the readings of any sensor turned through every
// orientation by at least a third as much across their thinnest as across
// the next.
constexpr double kThinSpread = 0.04;

// Whether readings with these covariance eigenvalues (ascending) lie near a
// line or a plane.
static bool LieNearAPlane(const double covariance[3])
{
   return !(covariance[0] > kFlatSpread * kFlatSpread * covariance[2]) ||
          !(covariance[0] > kThinSpread * kThinSpread * covariance[1]);
}

// Why a design that is not of full rank gives no calibration, from whether
// there are nine distinct readings and the eigenvalues of the readings'
// covariance (ascending).
Refusal RankDeficiency(bool nine_distinct, const double covariance[3])
{
   if (!nine_distinct) return Refusal::kTooFewReadings;
   return LieNearAPlane(covariance) ? Refusal::kNoThickerThanNoise : Refusal::kShape;
}

// An ellipsoid fitted to the raw readings, moved into the normalised
// coordinates. Only Q relative to r^2 matters, so Q stays and r^2 takes the
// scale.
FittedEllipsoid InNormalisedCoordinates(const NormalisedReadings &readings,
                                               FittedEllipsoid fit)
{
   const double scale = PowerOfTwo(-readings.exponent);
   for (int k = 0; k < 3; k++) fit.bias[k] = (fit.bias[k] - readings.mean[k]) * scale;
   fit.radius_squared *= scale * scale;
   return fit;
}

// Moves b and A^-1 solved on the normalised readings back to the raw ones;
// the correction matrix may be row- or column-major.
void ToRawCoordinates(const NormalisedReadings &readings, double bias[3],
                             double correction[9])
{
   const double unit = PowerOfTwo(readings.exponent);
   for (int k = 0; k < 3; k++) bias[k] = readings.mean[k] + bias[k] * unit;
   for (int k = 0; k < 9; k++) correction[k] /= unit;
}

// The scatter of the n normalised readings about the quadric f = 0 whose
// coefficients c are in the design order, squared: sum f^2 / sum |grad f|^2
// over the readings, which is the mean squared distance from the quadric
// near it. Both sums come from the scatter matrix, without another pass over
// the readings.
double ScatterAboutQuadric(const NormalisedReadings &readings, const double c[10], int n)
{
   double residual = 0.0;
   for (int r = 0; r < 10; r++)
      for (int k = 0; k < 10; k++) residual += c[r] * readings.scatter[r * 10 + k] * c[k];

   // grad f = 2 (Q h + u); sum |grad f|^2 = 4 (trace(Q^2 C) + 2 (Q u)^T s +
   // n u^T u), with C the sum of h h^T and s the sum of h (2s in the
   // scatter's last column).
   const double q[9] = {c[0], c[5], c[4], c[5], c[1], c[3], c[4], c[3], c[2]};
   const double *u = c + 6;
   double gradient = 0.0;
   for (int i = 0; i < 3; i++) {
      double qu = 0.0;
      for (int j = 0; j < 3; j++) {
         double q2 = 0.0;
         for (int k = 0; k < 3; k++) q2 += q[i * 3 + k] * q[k * 3 + j];
         gradient += q2 * readings.Covariance(j, i);
         qu += q[i * 3 + j] * u[j];
      }
      gradient += qu * readings.scatter[(6 + i) * 10 + 9] + n * u[i] * u[i];
   }
   return residual / (4.0 * gradient);
}

// The same about the fitted ellipsoid: f = (h - b)^T Q (h - b) - r^2 =
// h^T Q h - 2 (Q b)^T h + b^T Q b - r^2 in the design's terms.
double ScatterAboutEllipsoid(const NormalisedReadings &readings,
                                    const FittedEllipsoid &fit, int n)
{
   const double *b = fit.bias, *q = fit.quadric;
   double qb[3];
   double form = 0.0;
   for (int r = 0; r < 3; r++) {
      qb[r] = q[r * 3] * b[0] + q[r * 3 + 1] * b[1] + q[r * 3 + 2] * b[2];
      form += b[r] * qb[r];
   }
   const double coefficients[10] = {q[0],   q[4],   q[8],   q[5],   q[2], q[1],
                                    -qb[0], -qb[1], -qb[2], form - fit.radius_squared};
   return ScatterAboutQuadric(readings, coefficients, n);
}

// The thickness test on the squared scatter of the n readings about the
// fitted surface, given the smallest eigenvalue of the covariance sum
// (readings.Covariance) of the normalised readings. The scatter counts the
// nine coefficients that the fit has spent on the readings: its square is
// taken over n - 9 readings.
bool ThickerThanScatter(double smallest_covariance, double squared_scatter, int n)
{
   if (n == kMinimumReadings) return true;
   const double scatter = squared_scatter * n / (n - kMinimumReadings);
   return smallest_covariance / n > kThicknessOverScatter * kThicknessOverScatter * scatter;
}

// Why a fit whose quadric is no ellipsoid gives no calibration: readings
// near a plane, or no thicker than their scatter about their least-squares
// quadric, lie on many quadrics alike, and only turning the sensor helps;
// the others lie on a shape that the fit cannot represent. The covariance's
// eigenvalues come in ascending order.
Refusal NotAnEllipsoid(const double covariance[3], const NormalisedReadings &readings,
                              const double least_squares_quadric[10], int n)
{
   const bool thin = !ThickerThanScatter(covariance[0],
                                         ScatterAboutQuadric(readings, least_squares_quadric, n), n);
   return LieNearAPlane(covariance) || thin ? Refusal::kNoThickerThanNoise : Refusal::kShape;
}

// Where the readings demand a shape that the constraint cannot reach, the
// constrained quadric lies far off them; where they leave the shape open (a
// ring, a swing), both quadrics fit them about as closely, and the
// least-squares one, free to follow their noise, is the less trustworthy.
// The least-squares quadric is therefore taken only when the constrained
// one's scatter about the readings is significantly larger than its own,
// only from kLeastSquaresReadings distinct readings on, and never for
// readings near a plane (LieNearAPlane), about which it can follow their
// noise to second order. Significantly larger is kConstraintCost squared
// times for readings that leave the shape open in some direction (turns
// within +-10 degrees of level, swings, caps): with fewer than
// kLeastSquaresReadings the nine coefficients follow the noise of the few
// readings left over so closely that turns about one axis and short swings
// reach 5 (10 to 20 readings), from 25 readings on they stay below 3.
// Readings that cover their ellipsoid (the thinnest spread of their
// covariance at least kCoveredSpread of the next, and the centre of their
// least-squares ellipsoid within kCoveredCentre of their root-mean-square
// distance from their mean, where a cap or a vehicle's turns leave it
// beyond one) fix its shape, and the
// least-squares quadric fits them more closely only by the noise that its
// few more degrees of freedom follow, which over n readings brings the
// ratio of the two scatters to 1 + a few / n; a shape out of reach keeps the
// ratio where its misfit puts it. For them the ratio must exceed 1 +
// kMisfitEvidence / (n - 10): kConstraintCost squared at 30 readings, 1.5 at
// 330, 1.05 at 3,000.
constexpr double kConstraintCost = 3.0;
constexpr double kMisfitEvidence = 160.0;
constexpr double kCoveredSpread = 0.25;
constexpr double kCoveredCentre = 0.5;

// Whether the scatter theirs of a quadric about n readings lies
// significantly above the scatter own of the least-squares quadric (both
// squared, from ScatterAboutQuadric), for readings that cover their
// ellipsoid or not. Rounding leaves the scatter of readings on a quadric a
// little above or below 0.
static bool FitsSignificantlyWorse(double theirs, double own, bool covered, int n)
{
   if (n < kLeastSquaresReadings) return false;
   const double ratio =
      covered ? 1.0 + kMisfitEvidence / (n - 10) : kConstraintCost * kConstraintCost;
   return theirs > ratio * (own > 0.0 ? own : 0.0);
}

// The coefficients c of a quadric in the raw readings' coordinates, in the
// design order, moved into the normalised ones (up to a factor, which no
// use of them depends on): with h = mean + 2^e h', f(h) / 2^2e has the
// same quadratic part, the linear part (Q mean + u) / 2^e and the constant
// f(mean) / 2^2e.
void QuadricInNormalisedCoordinates(const NormalisedReadings &readings, const double c[10],
                                           double out[10])
{
   const double q[9] = {c[0], c[5], c[4], c[5], c[1], c[3], c[4], c[3], c[2]};
   const double *m = readings.mean;
   const double unit = PowerOfTwo(readings.exponent);
   double at_mean = c[9];
   for (int r = 0; r < 3; r++) {
      const double qm = q[r * 3] * m[0] + q[r * 3 + 1] * m[1] + q[r * 3 + 2] * m[2];
      out[6 + r] = (qm + c[6 + r]) / unit;
      at_mean += m[r] * (qm + 2.0 * c[6 + r]);
   }
   for (int k = 0; k < 6; k++) out[k] = c[k];
   out[9] = at_mean / unit / unit;
}

// The least-squares quadric c with its sign turned so that Q has a positive
// trace. Whether it is an ellipsoid, with the margin of QuadricIsEllipsoid:
// positive definite by its leading minors, det Q / J above
// kSmallestOverLargestEigenvalue times the trace I (det Q / J lies between
// a third of the smallest eigenvalue and the smallest, I between the
// largest and three times the largest), and with a positive r^2. Without a
// margin the rounding in each fit's eigen-solver would decide it for a
// cylinder, whose smallest eigenvalue is 0.
bool LeastSquaresQuadricIsEllipsoid(const double q[10], double c[10],
                                           double centre[3])
{
   const double trace = q[0] + q[1] + q[2];
   const double sign = trace < 0.0 ? -1.0 : 1.0;
   for (int k = 0; k < 10; k++) c[k] = sign * q[k];
   // Q = [[c0, c5, c4], [c5, c1, c3], [c4, c3, c2]], u = (c6, c7, c8); then
   // r^2 det Q = u^T adj(Q) u - q_0 det Q, as b = -Q^-1 u and r^2 = u^T Q^-1
   // u - q_0.
   const double adjugate[9] = {c[1] * c[2] - c[3] * c[3], c[4] * c[3] - c[5] * c[2],
                               c[5] * c[3] - c[4] * c[1], c[4] * c[3] - c[5] * c[2],
                               c[0] * c[2] - c[4] * c[4], c[5] * c[4] - c[0] * c[3],
                               c[5] * c[3] - c[4] * c[1], c[5] * c[4] - c[0] * c[3],
                               c[0] * c[1] - c[5] * c[5]};
   const double determinant = c[0] * adjugate[0] + c[5] * adjugate[3] + c[4] * adjugate[6];
   const double minors = adjugate[0] + adjugate[4] + adjugate[8];
   double form = 0.0;
   for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++) form += c[6 + r] * adjugate[r * 3 + k] * c[6 + k];
   if (centre)
      for (int r = 0; r < 3; r++)
         centre[r] = -(adjugate[r * 3] * c[6] + adjugate[r * 3 + 1] * c[7] +
                       adjugate[r * 3 + 2] * c[8]) / determinant;
   return c[0] > 0.0 && adjugate[8] > 0.0 && determinant > 0.0 &&
          determinant > kSmallestOverLargestEigenvalue * (c[0] + c[1] + c[2]) * minors &&
          form - c[9] * determinant > 0.0;
}

// The constrained quadric's scatter about the normalised readings, the
// quadric fitted to the raw readings when raw.
static double ConstrainedScatter(const double constrained[10], bool raw,
                                 const NormalisedReadings &readings, int n)
{
   double theirs[10];
   if (raw) QuadricInNormalisedCoordinates(readings, constrained, theirs);
   else for (int k = 0; k < 10; k++) theirs[k] = constrained[k];
   return ScatterAboutQuadric(readings, theirs, n);
}

// The least-squares quadric without the constraint is the eigenvector of the
// smallest eigenvalue of the normalised scatter matrix, its coefficients in
// the design order. The constraint 4J - I^2 = 1 (I the trace of Q, J the sum
// of its principal 2 by 2 minors) reaches no ellipsoid with 4J - I^2 <= 0,
// those flattened beyond about 2 : 1, and fits another shape to their
// readings, or none. When the least-squares quadric is such an ellipsoid
// (LeastSquaresQuadricIsEllipsoid) and the constrained quadric (fitted to
// the raw readings when raw, to the normalised ones otherwise) lies
// significantly farther from the n readings (FitsSignificantlyWorse), of
// which at least kLeastSquaresReadings are distinct and which do not lie
// near a plane by the eigenvalues of their covariance (ascending), the
// least-squares quadric is taken instead: true, with its sign turned so
// that Q has a positive trace. Everywhere else the constrained fit stays.
bool LeastSquaresQuadricIsTaken(double q[10], const double constrained[10], bool raw,
                                       const NormalisedReadings &readings,
                                       const double covariance[3], int n, int distinct)
{
   if (distinct < kLeastSquaresReadings || LieNearAPlane(covariance)) return false;
   double c[10], centre[3];
   if (!LeastSquaresQuadricIsEllipsoid(q, c, centre)) return false;
   const double i = c[0] + c[1] + c[2];
   const double j = c[0] * c[1] + c[1] * c[2] + c[0] * c[2] - c[3] * c[3] - c[4] * c[4] -
                    c[5] * c[5];
   if (!(4.0 * j - i * i <= 0.0)) return false;
   double offset = 0.0, spread = 0.0;
   for (int k = 0; k < 3; k++) {
      offset += centre[k] * centre[k];
      spread += readings.Covariance(k, k) / n;
   }
   const bool covered = covariance[0] > kCoveredSpread * kCoveredSpread * covariance[1] &&
                        offset < kCoveredCentre * kCoveredCentre * spread;
   if (!FitsSignificantlyWorse(ConstrainedScatter(constrained, raw, readings, n),
                               ScatterAboutQuadric(readings, c, n), covered, n))
      return false;
   for (int k = 0; k < 10; k++) q[k] = c[k];
   return true;
}

// The ellipsoid test on the three eigenvalues of Q, in any order.
bool QuadricIsEllipsoid(const double eigenvalues[3])
{
   double smallest = eigenvalues[0], largest = eigenvalues[0];
   for (int k = 0; k < 3; k++) {
      if (!isfinite(eigenvalues[k])) return false;
      if (eigenvalues[k] < smallest) smallest = eigenvalues[k];
      if (eigenvalues[k] > largest) largest = eigenvalues[k];
   }
   return smallest > kSmallestOverLargestEigenvalue * largest;
}

// Readings that lie on their least-squares quadric significantly more
// closely than on the fitted ellipsoid (by the ratio for readings that
// leave the shape open, kConstraintCost squared) lie on a shape that the
// fit cannot represent: a quadric that is no ellipsoid (a cylinder, as when
// a column is no field component, a hyperboloid, a cone), where the fitted
// ellipsoid lies farther off them than rounding (kRoundingScatter), or an
// ellipsoid so elongated that the fit misses it by more than
// kNegligibleMisfit of their thinnest spread (about a thousandth of a
// calibrated length; raw readings far from the origin cost an elongated
// ellipsoid's fit up to 1e-4, a band of 20 degrees on an elliptic cylinder
// fits an ellipsoid within 4e-4). Where the least-squares quadric was
// taken, the two are one. Readings near a plane, or no thicker than their
// scatter about that quadric (a sensor at rest), lie on many quadrics alike
// and are left to the thickness test. scatter is the fitted ellipsoid's,
// squared.
constexpr double kRoundingScatter = 1e-6;
constexpr double kNegligibleMisfit = 2e-3;

bool OnAnotherQuadric(const double least_squares_quadric[10], double scatter,
                             const NormalisedReadings &readings, const double covariance[3],
                             int n)
{
   if (LieNearAPlane(covariance)) return false;
   double c[10];
   const double beyond = LeastSquaresQuadricIsEllipsoid(least_squares_quadric, c)
                            ? kNegligibleMisfit * kNegligibleMisfit * covariance[0] / n
                            : kRoundingScatter * kRoundingScatter;
   const double own = ScatterAboutQuadric(readings, c, n);
   return scatter > beyond && ThickerThanScatter(covariance[0], own, n) &&
          FitsSignificantlyWorse(scatter, own, false, n);
}

// How far each reading lies off the fitted ellipsoid is told by its
// calibrated length: g = (h - b)^T Q (h - b) / r^2 - 1, about twice the
// relative error of the length, -1 at the centre. Noise keeps every |g|
// within a multiple of the median |g| (the upper edge of its bin below)
// that grows slowly with the number of readings, the more slowly the
// lighter its tails: measured at the most, 7 for Gaussian noise (30 to
// 20,000 readings), 9 for a real magnetometer's 22,745 readings, 16 for a
// mix of 10 % of readings three times as noisy (1,000 readings), and for
// Student's t with 5 degrees of freedom 9 at 300, 19 at 5,000 and 31 at
// 20,000 readings from every orientation, 21 at 1,000 readings in a cap of
// 60 degrees. The limit is kFarOffOverMedian up to kFarOffReadings
// readings, then grows as their fourth root (24 at 1,000, 36 at 5,000, 51
// at 20,000). A glitch line lies far beyond: 5 lines of zeros among 300
// noisy readings give 26 to 35, one reading 1.2 radii out among 500 about
// 32, one 3 radii out 38 to 47. From fewer than kLeastSquaresReadings
// readings the median says little. Below kFarOffFloor (a length a
// thousandth off) a reading moves no calibration by much, wherever it lies.
constexpr double kFarOffOverMedian = 18.0;
constexpr double kFarOffReadings = 300.0;
constexpr double kFarOffFloor = 2e-3;

// The readings' scatter about the fitted ellipsoid against their
// root-mean-square distance from its centre: noise of 3 % of the mean
// semi-axis gives at most 0.03, noise whose tenth is three times as large, or
// that grows with the reading, 0.053, a real magnetometer 0.033. Readings
// that scatter by more than kLargestScatter do not lie on one ellipsoid: a
// third of them clipped in x gives 0.068 to 0.09, 40 lines of zeros among
// 300 readings 0.076 to 0.098, x and y swapped on every other line 0.13.
constexpr double kLargestScatter = 0.06;

// Whether the squared scatter of the n normalised readings about the fitted
// ellipsoid exceeds kLargestScatter of their root-mean-square distance from
// its centre, which the scatter matrix gives: the sum of |h - b|^2 is the
// sum of |h|^2 - 2 b^T (the sum of h) + n |b|^2.
bool ScatteredAboutEllipsoid(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                                    double scatter, int n)
{
   double distances = 0.0;
   for (int k = 0; k < 3; k++) {
      const double b = fit.bias[k];
      distances += readings.Covariance(k, k) - b * readings.scatter[(6 + k) * 10 + 9] + n * b * b;
   }
   return !(scatter * n <= kLargestScatter * kLargestScatter * distances);
}

// The histogram of |g| that gives its median: bins of a quarter of a binary
// order from the top bits of the double, from 2^-56 (rounding) to 2^8 (no
// fit at all), values beyond them in the end bins. It is small enough to be
// cleared in place: libquadfit may not call memset.
constexpr int kMedianBins = 256;
constexpr int kMedianSamples = 4096;
constexpr int kMedianBinShift = 50;
constexpr int kFirstMedianBin = (1023 - 56) * 4;

static int MedianBin(double magnitude)
{
   const int bin = (int)(__builtin_bit_cast(uint64_t, magnitude) >> kMedianBinShift) -
                   kFirstMedianBin;
   return bin < 0 ? 0 : bin < kMedianBins ? bin : kMedianBins - 1;
}

// |g| of the normalised reading (x, y, z) moved by the bias, with Q / r^2
// as m: of one reading, or of two side by side, lane by lane alike.
template <typename T>
static T CalibratedLengthMisfit(const double m[9], T x, T y, T z)
{
   const T g = m[0] * x * x + m[4] * y * y + m[8] * z * z +
               2.0 * (m[1] * x * y + m[2] * x * z + m[5] * y * z) - 1.0;
   return g < 0.0 ? -g : g;
}

// Whether any of the n readings that reading(i, h) gives lies far off the
// fitted ellipsoid (in the normalised coordinates) against the others: then
// far_off is the index of the first that does.
bool ReadingsFarOff(const RawReadings &reading, int n, const NormalisedReadings &readings,
                    const FittedEllipsoid &fit, int &far_off)
{
   const double scale = PowerOfTwo(-readings.exponent);
   double m[9], centre[3];
   for (int k = 0; k < 9; k++) m[k] = fit.quadric[k] / fit.radius_squared;
   for (int k = 0; k < 3; k++) centre[k] = readings.mean[k] + fit.bias[k] / scale;
   const auto misfit = [&](int i) {
      double h[3];
      reading(i, h);
      return CalibratedLengthMisfit(m, (h[0] - centre[0]) * scale, (h[1] - centre[1]) * scale,
                                    (h[2] - centre[2]) * scale);
   };
   // A block of readings at a time: their misfits two to a vector register
   // (a last odd one twice), the largest of them, and every stride-th into
   // the histogram, which holds enough of them for the median.
   constexpr int kBlock = 64;
   const int stride = n / kMedianSamples + 1;
   unsigned bins[kMedianBins] = {};
   DoublePair largest2 = {0.0, 0.0};
   int sampled = 0;
   for (int first = 0; first < n; first += kBlock) {
      const int count = n - first < kBlock ? n - first : kBlock;
      DoublePair p[3][kBlock / 2], g[kBlock / 2];
      for (int i = 0; i < count; i++) {
         double h[3];
         reading(first + i, h);
         for (int k = 0; k < 3; k++) p[k][i / 2][i % 2] = p[k][i / 2][1] = h[k];
      }
      for (int j = 0; j < (count + 1) / 2; j++) {
         g[j] = CalibratedLengthMisfit(m, (p[0][j] - centre[0]) * scale,
                                       (p[1][j] - centre[1]) * scale,
                                       (p[2][j] - centre[2]) * scale);
         largest2 = g[j] > largest2 ? g[j] : largest2;
      }
      for (int i = (stride - first % stride) % stride; i < count; i += stride, sampled++)
         bins[MedianBin(g[i / 2][i % 2])]++;
   }
   const double largest = largest2[0] > largest2[1] ? largest2[0] : largest2[1];
   // The upper edge of the bin that holds the middle |g|.
   int bin = 0;
   for (unsigned below = 0; (below += bins[bin]) < (unsigned)(sampled + 1) / 2;) bin++;
   const double median =
      __builtin_bit_cast(double, (uint64_t)(kFirstMedianBin + bin + 1) << kMedianBinShift);
   const double growth = n > kFarOffReadings ? sqrt(sqrt(n / kFarOffReadings)) : 1.0;
   const double scaled = kFarOffOverMedian * growth * median;
   const double limit = scaled > kFarOffFloor ? scaled : kFarOffFloor;
   if (n >= kLeastSquaresReadings && !(largest <= limit)) {
      far_off = 0;
      while (far_off < n - 1 && misfit(far_off) <= limit) far_off++;
      return true;
   }
   return false;
}

// A sensor driven beyond its range on one axis, near a magnet or a motor,
// reads its limit there: the readings beyond it are held on the plane that
// the limit cuts through their ellipsoid, and the fit, drawn towards that
// plane, calibrates off by more the more readings it holds (2,000 readings
// of a sensor of axes 1 : 1.1 : 1.2 with noise of 1e-2 of the radius, held
// on 1 %, 2 %, 3 %, 5 %, 10 % and 20 % of them: up to 0.25 %, 0.41 %,
// 0.85 %, 2.2 %, 6.7 % and 21 % off over all orientations; a real
// magnetometer's recording held at its 99th, 98th, 95th and 80th percentile
// of x moves b by 1.5, 3.7, 13.5 and 127 counts). Where at least
// kSaturatedShare of the readings hold one axis at its largest or smallest
// value, their spread and quantum tell whether chance puts so many there:
// readings from every orientation fall near an axis's limit no more densely
// than anywhere else along it, n times the gap between the limit and the
// next value below it over the axis's extent (n over the extent in counts;
// about one where the readings carry more digits than their noise), but at
// least kLeastChance: readings fall in clusters, and with one, 6 of 50
// readings of radius 30 counts shared a limit by chance in 1 set of 1,000
// (none of 2,000 at 30 to 1,000 readings, radius 30 to 1,000 counts, with
// two). Good readings in counts hold at most 3.6 times chance at a limit
// (200 sets each: radius 60 counts with noise of 2 and 300 readings; 2.1 at
// radius 30 with noise of 1), the real recording and its slices 0.8 times.
// Held at a limit, the real recording gives 5.9 to 14 times chance on 2 %
// of its readings and 14 to 31 times on 5 % (each axis, either side),
// radius 60 counts at least 6.1 times on 5 %, radius 30 counts 5.7 on 10 %
// (but 3.2 on 5 %, which calibrates up to 2.4 % off), readings in more
// digits 20 times on 2 % of 2,000. The readings held must also spread
// across the plane, by kSaturatedSpread of the extent of another axis (at
// least 0.22 on 2 % of readings from every orientation, 0.37 on 5 %, 0.3
// on 1 % of the real recording): a sensor resting at a limit, or blank
// lines repeating one reading there, hold many readings at one point.
constexpr double kSaturatedShare = 0.02;
constexpr double kSaturatedOverChance = 5.0;
constexpr double kLeastChance = 2.0;
constexpr double kSaturatedSpread = 0.1;

// The largest of the values added, how many equal it and the largest below
// it.
struct Extreme {
   double top = -INFINITY, next = -INFINITY;
   int count = 0;

   // Most values lie below the largest two: one comparison for them.
   void Add(double v)
   {
      if (!(v > next)) return;
      if (v > top) {
         next = top;
         top = v;
         count = 1;
      } else if (v == top) {
         count++;
      } else {
         next = v;
      }
   }
};

// Whether the readings that hold axis at value spread across the plane
// that it cuts, in either other axis by kSaturatedSpread of its extent.
static bool SpreadAcrossPlane(const RawReadings &reading, int n, int axis, double value,
                              const double extent[3])
{
   double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      if (h[axis] != value) continue;
      for (int k = 0; k < 3; k++) {
         if (h[k] < low[k]) low[k] = h[k];
         if (h[k] > high[k]) high[k] = h[k];
      }
   }
   for (int k = 0; k < 3; k++)
      if (k != axis && high[k] - low[k] > kSaturatedSpread * extent[k]) return true;
   return false;
}

bool SaturatedAxis(const RawReadings &reading, int n, Saturation &saturation)
{
   // Per axis its largest value and its smallest, negated.
   Extreme extremes[3][2];
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         extremes[k][0].Add(h[k]);
         extremes[k][1].Add(-h[k]);
      }
   }
   double extent[3];
   for (int k = 0; k < 3; k++) extent[k] = extremes[k][0].top + extremes[k][1].top;
   for (int k = 0; k < 3; k++)
      for (int side = 0; side < 2; side++) {
         const Extreme &e = extremes[k][side];
         const double density = n * (e.top - e.next) / extent[k];
         const double chance = density > kLeastChance ? density : kLeastChance;
         const double value = side == 0 ? e.top : -e.top;
         if (e.count >= kSaturatedShare * n && e.count > kSaturatedOverChance * chance &&
             SpreadAcrossPlane(reading, n, k, value, extent)) {
            saturation = {k, value};
            return true;
         }
      }
   return false;
}

// A logger that gets no reading from its sensor may write a line of zeros
// instead, and the fit, drawn towards the point where they pile up,
// calibrates off (300 readings of a sensor of axes 44 : 50 : 53 whose
// centre lies 0.9 to 1.05 radii from the origin, noise of 1e-2, 18 sets
// each: 2, 5, 10, 20 and 60 such lines give up to 0.95 %, 1.6 %, 3 %, 9 %
// and 10 % off). So many readings on one point draw the fitted ellipsoid
// through it, and they need not lie far off it; but no other reading lies
// near them. A sensor reads (0, 0, 0) only where its offset cancels the
// field, on its ellipsoid, among other readings; a coarse sensor may even
// repeat it by chance (radius 30 counts, noise of 0.3 to 1 count, the
// origin on the ellipsoid, 20,000 readings: twice or more in a fifth of
// the sets), but then at least 8 other readings lie within four times
// their scatter about the fitted ellipsoid of the origin, more than the 2
// to 5 zeros (within three times, as few as 2). Dropout lines are
// kDropoutLines or more zeros that outnumber the other readings within
// kDropoutNeighbourhood times that scatter of the origin: the lines above
// outnumber them by at least 2, out to six times the scatter, with the
// centre 0.5 to 1.05 radii from the origin. A single line of zeros is
// judged as far off or not as any other reading.
constexpr int kDropoutLines = 2;
constexpr double kDropoutNeighbourhood = 4.0;

bool DropoutLines(const RawReadings &reading, int n, const NormalisedReadings &readings,
                  double scatter, int &first)
{
   int zeros = 0;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      if (h[0] == 0.0 && h[1] == 0.0 && h[2] == 0.0 && zeros++ == 0) first = i;
   }
   if (zeros < kDropoutLines) return false;
   const double scale = PowerOfTwo(-readings.exponent);
   const double near = kDropoutNeighbourhood * kDropoutNeighbourhood * scatter;
   int neighbours = 0;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      const double x = h[0] * scale, y = h[1] * scale, z = h[2] * scale;
      const double squared = x * x + y * y + z * z;
      if (squared > 0.0 && squared <= near) neighbours++;
   }
   return zeros > neighbours;
}

// The tests on the fitted ellipsoid (in the normalised coordinates), in
// this order: an axis held at its limit (saturated), lines of zeros
// (dropout), readings on another quadric (shape), no thicker than their
// scatter about it (no thicker than noise), far off it or scattered about
// it more than noise (ReadingsFarOff, ScatteredAboutEllipsoid). kNone when
// it stands.
Refusal JudgeFittedEllipsoid(const RawReadings &reading, int n, const NormalisedReadings &readings,
                             const double covariance[3], const double least_squares_quadric[10],
                             const FittedEllipsoid &fit, int &far_off)
{
   Saturation saturation;
   if (SaturatedAxis(reading, n, saturation)) return Refusal::kSaturated;
   const double scatter = ScatterAboutEllipsoid(readings, fit, n);
   if (DropoutLines(reading, n, readings, scatter, far_off)) return Refusal::kDropout;
   if (OnAnotherQuadric(least_squares_quadric, scatter, readings, covariance, n))
      return Refusal::kShape;
   if (!ThickerThanScatter(covariance[0], scatter, n)) return Refusal::kNoThickerThanNoise;
   if (ReadingsFarOff(reading, n, readings, fit, far_off)) return Refusal::kFarOff;
   if (ScatteredAboutEllipsoid(readings, fit, scatter, n)) return Refusal::kMisfit;
   return Refusal::kNone;
}
