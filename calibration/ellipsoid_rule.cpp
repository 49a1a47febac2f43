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
// - Fewer than kLeastSquaresReadings distinct readings that lie on an
//   ellipsoid flattened beyond the constraint's reach, which the fit can
//   take only from that many on (too few for their shape,
//   TooFewReadingsForTheirShape).
// - The fitted quadric is not an ellipsoid: the smallest eigenvalue of the
//   quadric matrix Q is not above kSmallestOverLargestEigenvalue times its
//   largest, or r^2 = b^T Q b - q_0 is not positive (shape, or no thicker
//   than their noise when the readings lie near a plane or are no thicker
//   than their scatter about their least-squares quadric: NotAnEllipsoid).
// - A reading lies far off the fitted ellipsoid against the others: its
//   calibrated length moves the calibration by more than its noise, or the
//   reading lies so far out that it bent the fit towards itself (far off,
//   ReadingsFarOff): glitch lines, saturated spikes. Judged first of the
//   tests on the fitted ellipsoid, since such a reading inflates the
//   scatter by which the others are judged.
// - The readings lie on their least-squares quadric significantly more
//   closely than on the fitted ellipsoid: a quadric that is no ellipsoid,
//   or an ellipsoid that the fit misses (shape, OnAnotherQuadric).
// - Readings held at the limit of one axis, many more than chance puts
//   there and spread across the plane that it cuts (saturated,
//   SaturatedAxis), or lines of zeros, more than the readings about the
//   origin (dropout, DropoutLines): the fit absorbs both.
// - The readings scatter about the fitted ellipsoid by more than noise
//   does, and not in noise's shape (misfit, ScatteredAboutEllipsoid,
//   ShapedLikeNoise): columns swapped, two sensors, a third of the readings
//   clipped.
// - From some line on, the readings lie on an ellipsoid whose bias has moved
//   from that of the lines before, or the even and the odd lines lie on two
//   ellipsoids (parts disagree, PartsDisagree): a motor or heater switched
//   on part-way, a second session appended, two sources interleaved.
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

// The mean of the n readings in mean and the binary exponent of the largest
// of their extents in x, y and z in exponent, in one pass, which keeps the
// readings' limits for the tests on the fitted ellipsoid as it goes: they
// cost 4.5 and 1.7 million instructions at 10^5 readings in passes of their
// own. It also sums in shifted the squares of the readings moved by the
// first, first (LocateReadings). The refusal when the mean is not a finite
// number or the extent lies beyond 2^+-kExtremeExponent, kNone otherwise.
static Refusal MeanAndExtent(const RawReadings &reading, int n, double mean[3], int &exponent,
                             ReadingLimits &limits, double first[3], double shifted[3])
{
   if (n < 1) return Refusal::kTooFewReadings;
   limits = ReadingLimits();
   double sum[3], h[3];
   reading(0, h);
   for (int k = 0; k < 3; k++) {
      sum[k] = first[k] = h[k];
      shifted[k] = 0.0;
   }
   for (int i = 0;;) {
      for (int k = 0; k < 3; k++) {
         limits.extremes[k][0].Add(h[k]);
         limits.extremes[k][1].Add(-h[k]);
      }
      if (h[0] == 0.0 && h[1] == 0.0 && h[2] == 0.0 && limits.zeros++ == 0) limits.first_zero = i;
      if (++i == n) break;
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         sum[k] += h[k];
         const double moved = h[k] - first[k];
         shifted[k] += moved * moved;
      }
   }
   double extent = 0.0;
   for (int k = 0; k < 3; k++) {
      mean[k] = sum[k] / n;
      if (!isfinite(mean[k])) return Refusal::kOutOfRange;
      // The largest less the smallest, for the finite readings that a
      // finite mean leaves.
      const double spread = limits.extremes[k][0].top + limits.extremes[k][1].top;
      if (spread > extent) extent = spread;
   }
   if (extent == 0.0) return Refusal::kTooFewReadings;
   // Beyond this the power of two itself would overflow or lose bits; an
   // infinite extent lies beyond it too.
   if (!(extent <= PowerOfTwo(kExtremeExponent) && extent >= PowerOfTwo(-kExtremeExponent)))
      return Refusal::kOutOfRange;
   exponent = BinaryExponent(extent);
   return Refusal::kNone;
}

// The second power of two, which brings the root-mean-square distance of the
// n readings from their mean near 1, from the sums of (2x)^2, (2y)^2 and
// (2z)^2 over the readings scaled by their extent.
static int Rescale(const double squares[3], int n)
{
   const double rms = sqrt((squares[0] + squares[1] + squares[2]) / (4.0 * n));
   return BinaryExponent(rms * M_SQRT1_2);
}

// The power of two by which a design term of degree d scales per step of
// the exponent, 2^-d: kDegree[r] + kDegree[c] for an element of the scatter.
static const int kDegree[10] = {2, 2, 2, 2, 2, 2, 1, 1, 1, 0};

// Fills out from the n readings that reading(i, h) gives, in two passes; the
// readings are scaled by their extent before any product is formed, so no
// square overflows or underflows. The refusal when the mean is not a finite
// number or the extent lies beyond 2^+-kExtremeExponent, kNone otherwise.
Refusal NormaliseReadings(const RawReadings &reading, int n, NormalisedReadings &out)
{
   int exponent;
   double first[3], shifted[3];
   const Refusal located = MeanAndExtent(reading, n, out.mean, exponent, out.limits, first, shifted);
   if (located != Refusal::kNone) return located;
   double sums[100];
   SumScatter(reading, n, out.mean, PowerOfTwo(-exponent), sums);

   // The second power of two is applied to the sums.
   const double squares[3] = {sums[66], sums[77], sums[88]};
   const int rescale = Rescale(squares, n);
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++)
         out.scatter[r * 10 + c] = sums[r * 10 + c] * PowerOfTwo(-(kDegree[r] + kDegree[c]) * rescale);
   out.exponent = exponent + rescale;
   return Refusal::kNone;
}

// Rescale of the squared distances of the n readings from their mean that
// a pass over them would sum (2 (h - mean) scale, squared, reading by
// reading), where the sums of the pass for the mean already fix it: true
// then. Those squares, within rounding, are the squares shifted of the
// readings moved by the first, first, less n (mean - first)^2; over the
// sums' and the mean's rounding (at most gamma = (n + 2) u of the sums,
// u = 2^-53, with the mean off by 2 gamma times the largest reading) and
// the pass's own (gamma), with twice every bound, the squares lie between
// low and high, and Rescale, which rounds at every step and never
// decreases as a square grows, gives the one that the pass would where it
// gives the same at both. Only readings whose root-mean-square distance
// lies within about n u times their largest over their extent of a power
// of two are left to the pass.
static bool RescaleFromShiftedSums(const double mean[3], const double first[3],
                                   const double shifted[3], const ReadingLimits &limits,
                                   double scale, int n, int &rescale)
{
   const double u = 0x1p-53, gamma = (n + 2) * u / (1.0 - (n + 2) * u);
   const double slack = 4.0 * (gamma + 4.0 * u), underflow = n * 0x1p-1000;
   double low[3], high[3];
   for (int k = 0; k < 3; k++) {
      // The largest |h|: the largest value or the smallest, negated.
      const double top = limits.extremes[k][0].top, bottom = limits.extremes[k][1].top;
      const double off = 2.0 * gamma * (top > bottom ? top : bottom);
      const double c = mean[k] - first[k], size = c < 0.0 ? -c : c, a = shifted[k];
      const double moved = n * (c * c), centre = a - moved;
      const double width = 2.0 * (2.0 * gamma * a + 2.0 * n * size * off + 2.0 * n * off * off +
                                  8.0 * u * (a + moved));
      const double below = centre - width > 0.0 ? centre - width : 0.0;
      low[k] = below * scale * scale * 4.0 * (1.0 - slack) - underflow;
      high[k] = (centre + width) * scale * scale * 4.0 * (1.0 + slack) + underflow;
      if (low[k] < 0.0) low[k] = 0.0;
      if (!isfinite(high[k])) return false;
   }
   rescale = Rescale(low, n);
   return rescale == Rescale(high, n);
}

// The mean and exponent that NormaliseReadings gives, to the bit, from the
// same sums of squares without the rest of the scatter: a pass for the mean
// and extent, and one for the squared distances from the mean only where
// the first pass's sums leave their exponent in doubt (it cost 4.5 million
// instructions at 10^5 readings).
Refusal LocateReadings(const RawReadings &reading, int n, NormalisedReadings &out)
{
   int exponent;
   double first[3], shifted[3];
   const Refusal located = MeanAndExtent(reading, n, out.mean, exponent, out.limits, first, shifted);
   if (located != Refusal::kNone) return located;
   const double scale = PowerOfTwo(-exponent);
   int rescale;
   if (!RescaleFromShiftedSums(out.mean, first, shifted, out.limits, scale, n, rescale)) {
      double squares[3] = {0.0, 0.0, 0.0}, h[3];
      for (int i = 0; i < n; i++) {
         reading(i, h);
         for (int k = 0; k < 3; k++) {
            const double twice = 2 * ((h[k] - out.mean[k]) * scale);
            squares[k] += twice * twice;
         }
      }
      rescale = Rescale(squares, n);
   }
   out.exponent = exponent + rescale;
   return Refusal::kNone;
}

// The design terms of the moved readings h - mean are linear in those of the
// raw readings: (x - m)^2 = x^2 - m (2x) + m^2, 2 (y - m_y)(z - m_z) = 2yz -
// m_z (2y) - m_y (2z) + 2 m_y m_z, 2 (x - m) = 2x - 2m. Row r of the matrix
// that takes the one to the other, in the design order.
static void MovedTerms(const double m[3], int r, double row[10])
{
   for (int k = 0; k < 10; k++) row[k] = k == r ? 1.0 : 0.0;
   if (r < 3) {
      row[6 + r] = -m[r];
      row[9] = m[r] * m[r];
   } else if (r < 6) {
      // 2yz, 2xz, 2xy: the pair of axes that r leaves out of x, y, z.
      const int a = r == 3 ? 1 : 0, b = r == 5 ? 1 : 2;
      row[6 + a] = -m[b];
      row[6 + b] = -m[a];
      row[9] = 2 * m[a] * m[b];
   } else if (r < 9) {
      row[9] = -2 * m[r - 6];
   }
}

// The scatter of the normalised readings from raw, that of the raw readings'
// design terms, by the change of coordinates, with no pass over the readings:
// the moved terms' scatter is T raw T^T, and the power of two scales each
// element exactly. The raw sums round at the size of the raw terms, which
// grows with the readings' offset as its fourth power: the two scatters
// differ by 8e-16 of the largest element for readings about the origin,
// 3e-15 for one spread (2^exponent) out, a magnetometer's typical offset,
// and 8e-12 at the raw path's limit of kRawOffsetLimit spreads, far below
// the noise at which any limit of the rule sits.
void NormalisedScatterFromRaw(const double raw[100], NormalisedReadings &out)
{
   double t[100], moved[100];
   for (int r = 0; r < 10; r++) MovedTerms(out.mean, r, t + r * 10);
   for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++) {
         double sum = 0.0;
         for (int k = 0; k < 10; k++) sum += t[r * 10 + k] * raw[k * 10 + c];
         moved[r * 10 + c] = sum;
      }
   for (int r = 0; r < 10; r++)
      for (int c = r; c < 10; c++) {
         double sum = 0.0;
         for (int k = 0; k < 10; k++) sum += moved[r * 10 + k] * t[c * 10 + k];
         out.scatter[r * 10 + c] = out.scatter[c * 10 + r] =
            sum * PowerOfTwo(-(kDegree[r] + kDegree[c]) * out.exponent);
      }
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

// 4J - I^2 of the quadric c over I^2 (I the trace of Q, J the sum of its
// principal 2 by 2 minors), which the quadric's sign and scale leave alone:
// 0 for the ellipsoid 1 : 2 : 2, 1 / 3 for a sphere, negative beyond the
// constraint's reach.
static double ConstraintMargin(const double c[10])
{
   const double i = c[0] + c[1] + c[2];
   const double j = c[0] * c[1] + c[1] * c[2] + c[0] * c[2] - c[3] * c[3] - c[4] * c[4] -
                    c[5] * c[5];
   return (4.0 * j - i * i) / (i * i);
}

// The normalised scatter that the fit on the raw readings takes from their
// raw one (NormalisedScatterFromRaw) differs from the summed one by
// rounding, 3e-15 of its largest element for a magnetometer a radius from
// the origin, 1e-11 at most, and the least-squares quadric by that over
// the gap between the scatter's two smallest eigenvalues: over 2,000
// generated recordings the margin of 4J - I^2 (ConstraintMargin) moved by
// 3e-10 at most near the constraint's edge (noise-free readings of a
// 1 : 2 : 2 sensor, which lie on it, in a cap of 45 degrees), by 5e-8 of
// itself for the ill-determined quadric of readings turned about one axis.
// Within kConstraintEdge of the edge that can decide whether the
// least-squares quadric is taken, and the calibration would come from the
// rounding of the raw sums.
constexpr double kConstraintEdge = 1e-6;

bool LeastSquaresQuadricMayBeTaken(const double q[10], int distinct)
{
   return distinct >= kLeastSquaresReadings && !(ConstraintMargin(q) > kConstraintEdge);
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
   if (!(ConstraintMargin(c) <= 0.0)) return false;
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

// Below kLeastSquaresReadings distinct readings the least-squares quadric is
// never taken, and the readings of a sensor flattened beyond the
// constraint's reach get a constrained quadric that misses them: 15 to 29
// readings of a 1 : 2.5 : 2.5 sensor from every orientation, with noise of
// 1e-4 to 1e-2 of the mean semi-axis, were refused as no thicker than their
// noise (most) or calibrated 35 % to 90 % off. Where their least-squares
// quadric is such an ellipsoid (by the margin of
// LeastSquaresQuadricIsEllipsoid) and the constrained quadric lies
// kConstraintCost squared times as far from them, as for readings that
// leave the shape open, and farther than kNegligibleMisfit of their
// thinnest spread, they are too few for their shape. Noise-free readings of
// a 1 : 2 : 2 sensor lie on the constraint's edge, which the constrained fit
// reaches within 1e-5 (12 to 25 readings), and are calibrated; readings near
// a plane lie on many quadrics alike and are left to the thickness test.
bool TooFewReadingsForTheirShape(const double q[10], const double constrained[10], bool raw,
                                 const NormalisedReadings &readings, const double covariance[3],
                                 int n, int distinct)
{
   if (distinct >= kLeastSquaresReadings || LieNearAPlane(covariance)) return false;
   double c[10];
   if (!LeastSquaresQuadricIsEllipsoid(q, c) || !(ConstraintMargin(c) <= 0.0)) return false;
   const double own = ScatterAboutQuadric(readings, c, n);
   const double theirs = ConstrainedScatter(constrained, raw, readings, n);
   return theirs > kNegligibleMisfit * kNegligibleMisfit * covariance[0] / n &&
          theirs > kConstraintCost * kConstraintCost * (own > 0.0 ? own : 0.0);
}

// How far each reading lies off the fitted ellipsoid is told by its
// calibrated length: g = (h - b)^T Q (h - b) / r^2 - 1, about twice the
// relative error of the length, -1 at the centre. A reading is far off where
// it moves the calibration by more than the calibration's own noise, not
// where it is merely rare: removing one of n readings moves the fitted
// quadric by about |g| / n, its noise is about the noise of g over sqrt(n),
// so the limit on |g| is a multiple of the median |g| that grows as sqrt(n):
// kFarOffOverMedian medians up to kFarOffReadings readings, below which the
// median itself is less certain (27 up to 300, 35 at 500, 110 at 5,000, 220
// at 20,000). Noise keeps |g| within it, heavy tails too: Student's t with
// 3 degrees of freedom on 5,000 readings (noise of 1e-3 or 1e-2 of the
// radius) puts the largest at 0.23 or 0.30 of it in the median set, beyond
// it in 3 of 80 sets (each with a reading 1.7 to 2.7 radii out, moved by 70
// to 170 times the noise's scale, as far out as a glitch; the limit that
// grew as the fourth root refused 15 of them), with 4
// degrees of freedom at most 0.8 of it. A glitch lies beyond it: one
// reading 1.5 radii out among 500 at 2.0 to 2.2 times it, 3 radii out at
// 1.1 to 1.4 times; one 1.2 radii out among 500 (0.7 to 1.0 times) moves the
// calibration by less than its noise and is kept. From fewer than
// kLeastSquaresReadings readings the median says little. Below kFarOffFloor
// (a length a thousandth off) a reading moves no calibration by much,
// wherever it lies.
constexpr double kFarOffOverMedian = 27.0;
constexpr double kFarOffReadings = 300.0;
constexpr double kFarOffFloor = 2e-3;

// A reading far enough out bends the fit towards itself until its own g is
// no larger than the others': it then holds a large share of the sum of the
// fourth powers of the readings' distances from their mean, which weighs the
// design's squared terms. Readings lie far off where one squared distance
// exceeds kFarOffSpread times the root-mean-square of them all: one reading
// 5 radii out among 500 gives 14 to 17, three x values of 32767 among 1,000
// readings of radius 500 give 18; readings on an ellipsoid of 1 : 1 : 3 give
// at most 3.7, a real magnetometer at rest 6.9 (its first 3,000 readings),
// Student's t noise of 1e-2 on 5,000 readings at most 7.1 (a reading 2.6
// radii out, which the median's limit refuses too).
constexpr double kFarOffSpread = 10.0;

// The median |g| is taken from every stride-th reading, at most
// kMedianSamples of them, enough for its first two digits.
constexpr int kMedianSamples = 4096;

// The element that would stand at place k of the count values if they were
// sorted (Hoare's selection, in place).
static double Select(double *v, int count, int k)
{
   int low = 0, high = count - 1;
   while (low < high) {
      const double pivot = v[(low + high) / 2];
      int i = low, j = high;
      while (i <= j) {
         while (v[i] < pivot) i++;
         while (pivot < v[j]) j--;
         if (i <= j) {
            const double t = v[i];
            v[i++] = v[j];
            v[j--] = t;
         }
      }
      if (k <= j) high = j;
      else if (k >= i) low = i;
      else break;
   }
   return v[k];
}

// g of reading i against the fitted ellipsoid, and its squared distance
// from the readings' mean, both in the normalised coordinates.
struct MisfitOf {
   double m[9], centre[3], bias[3], scale;

   MisfitOf(const NormalisedReadings &readings, const FittedEllipsoid &fit)
   {
      scale = PowerOfTwo(-readings.exponent);
      for (int k = 0; k < 9; k++) m[k] = fit.quadric[k] / fit.radius_squared;
      for (int k = 0; k < 3; k++) {
         centre[k] = readings.mean[k] + fit.bias[k] / scale;
         bias[k] = fit.bias[k];
      }
   }
   double operator()(const RawReadings &reading, int i, double &squared_distance) const
   {
      double h[3];
      reading(i, h);
      const double x = (h[0] - centre[0]) * scale, y = (h[1] - centre[1]) * scale,
                   z = (h[2] - centre[2]) * scale;
      const double dx = x + bias[0], dy = y + bias[1], dz = z + bias[2];
      squared_distance = dx * dx + dy * dy + dz * dz;
      return m[0] * x * x + m[4] * y * y + m[8] * z * z +
             2.0 * (m[1] * x * y + m[2] * x * z + m[5] * y * z) - 1.0;
   }
};

// Reading i's |g| and squared distance from the mean into the largest of
// them in out.
static void SurveyReading(const RawReadings &reading, int i, const MisfitOf &misfit,
                          Misfits &out)
{
   double w;
   const double g = misfit(reading, i, w);
   const double size = g < 0.0 ? -g : g;
   if (size > out.largest) out.largest = size;
   if (w > out.farthest) out.farthest = w;
}

// The median |g| of every stride-th of the n readings, at most
// kMedianSamples of them.
static double SampledMedian(const RawReadings &reading, int n, const MisfitOf &misfit)
{
   const int stride = n / kMedianSamples + 1;
   double samples[kMedianSamples];
   int sampled = 0;
   for (int i = 0; i < n; i += stride) {
      double w;
      const double g = misfit(reading, i, w);
      samples[sampled++] = g < 0.0 ? -g : g;
   }
   return Select(samples, sampled, (sampled - 1) / 2);
}

// One pass over the readings: the largest |g|, the largest squared distance
// from their mean, and the median |g| of every stride-th reading.
Misfits SurveyMisfits(const RawReadings &reading, int n, const NormalisedReadings &readings,
                      const FittedEllipsoid &fit)
{
   const MisfitOf misfit(readings, fit);
   Misfits out = {0.0, 0.0, 0.0};
   for (int i = 0; i < n; i++) SurveyReading(reading, i, misfit, out);
   out.median = SampledMedian(reading, n, misfit);
   return out;
}

// The sum over the n normalised readings of the fourth power of their
// distance from their mean, |h|^4 = (x^2 + y^2 + z^2)^2, from the scatter of
// their design terms (x^2, y^2, z^2 first).
static double SumOfFourthPowers(const NormalisedReadings &readings)
{
   double sum = 0.0;
   for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) sum += readings.scatter[r * 10 + c];
   return sum;
}

// Whether any of the n readings that reading(i, h) gives lies far off the
// fitted ellipsoid (in the normalised coordinates) against the others, by
// the survey of their misfits: then far_off is the index of the first that
// does.
bool ReadingsFarOff(const RawReadings &reading, int n, const NormalisedReadings &readings,
                    const FittedEllipsoid &fit, const Misfits &misfits, int &far_off)
{
   if (n < kLeastSquaresReadings) return false;
   const double growth = n > kFarOffReadings ? sqrt(n / kFarOffReadings) : 1.0;
   const double scaled = kFarOffOverMedian * growth * misfits.median;
   const double limit = scaled > kFarOffFloor ? scaled : kFarOffFloor;
   const double spread = kFarOffSpread * sqrt(SumOfFourthPowers(readings) / n);
   if (misfits.largest <= limit && misfits.farthest <= spread) return false;
   const MisfitOf misfit(readings, fit);
   for (far_off = 0; far_off < n - 1; far_off++) {
      double w;
      const double g = misfit(reading, far_off, w);
      if (!(g <= limit && -g <= limit && w <= spread)) break;
   }
   return true;
}

// The skewness of the n readings' g, in one more pass, taken only where
// their scatter is large enough for it to decide.
double SkewnessOfMisfits(const RawReadings &reading, int n, const NormalisedReadings &readings,
                         const FittedEllipsoid &fit)
{
   const MisfitOf misfit(readings, fit);
   double sums[3] = {};
   for (int i = 0; i < n; i++) {
      double w;
      const double g = misfit(reading, i, w), g2 = g * g;
      sums[0] += g;
      sums[1] += g2;
      sums[2] += g2 * g;
   }
   // The central moments from those about 0.
   const double mu = sums[0] / n, s2 = sums[1] / n, s3 = sums[2] / n;
   const double m2 = s2 - mu * mu, m3 = s3 - 3.0 * mu * s2 + 2.0 * mu * mu * mu;
   return m2 > 0.0 ? m3 / (m2 * sqrt(m2)) : 0.0;
}

// The readings' scatter about the fitted ellipsoid against their
// root-mean-square distance from its centre: noise of 3 % of the mean
// semi-axis gives at most 0.03, noise whose tenth is three times as large, or
// that grows with the reading, 0.053, a real magnetometer 0.033. Readings
// that scatter by more than kLargestScatter do not lie on one ellipsoid: a
// third of them clipped in x gives 0.068 to 0.09, 40 lines of zeros among
// 300 readings 0.076 to 0.098, x and y swapped on every other line 0.13.
constexpr double kLargestScatter = 0.06;

// Noise scatters the readings beyond that too where it is large (Gaussian
// noise of 7 % of the radius per axis gives 0.066 to 0.070, 5 % with a
// tenth of the readings three times as noisy 0.061 to 0.072, Student's t
// noise of 5 % 0.06 to 0.075) while the ellipsoid of many readings stays
// close (within 3 % over every orientation for 7 % on 20,000 readings,
// where the noise itself is larger); but its misfits lean outwards, as g =
// 2e + e^2 for a radial error e: their skewness is 0.11 or more from 1,000
// readings on (0.06 to 0.27 for Gaussian noise of 7 %, 0.2 and more for
// heavier tails). Structure leans inwards or splits into bands: a third of
// the readings clipped, x and y swapped on every other line, or the
// readings of two sensors give skewness of -2.1 to 0.08 from 1,000 readings
// on, also under noise of 5 %, where such readings calibrate 10 % to 55 %
// off. Scatter beyond kLargestScatter is therefore taken for noise's where
// it is at most kNoiseScatter, the misfits' skewness at least
// kNoiseSkewness, from kNoiseReadings readings on (fewer give a skewness
// within +-0.2 by chance), for readings that cover their ellipsoid (the
// thinnest spread of their covariance at least kCoveredSpread of the next,
// and the fitted centre within kNoiseCentre of their root-mean-square
// distance from their mean: noise from every orientation 0.05 at most; a cap
// or a hemisphere with noise of 3 % lies at 0.17 to 0.5 and misses its
// ellipsoid by a shape of its own).
constexpr double kNoiseScatter = 0.075;
constexpr double kNoiseSkewness = 0.1;
constexpr int kNoiseReadings = 1000;
constexpr double kNoiseCentre = 0.2;

// The sum of the squared distances of the n normalised readings from the
// fitted centre b, from the scatter matrix: the sum of |h|^2 - 2 b^T (the
// sum of h) + n |b|^2.
static double SquaredDistancesFromCentre(const NormalisedReadings &readings,
                                         const FittedEllipsoid &fit, int n)
{
   double distances = 0.0;
   for (int k = 0; k < 3; k++) {
      const double b = fit.bias[k];
      distances += readings.Covariance(k, k) - b * readings.scatter[(6 + k) * 10 + 9] + n * b * b;
   }
   return distances;
}

// Whether the squared scatter of n readings about the fitted ellipsoid,
// beyond kLargestScatter, is noise's, given the eigenvalues of their
// covariance (ascending) and the skewness of their misfits.
bool ShapedLikeNoise(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                     const double covariance[3], double scatter, int n, double skewness)
{
   double offset = 0.0, spread = 0.0;
   for (int k = 0; k < 3; k++) {
      offset += fit.bias[k] * fit.bias[k];
      spread += readings.Covariance(k, k) / n;
   }
   return n >= kNoiseReadings &&
          scatter * n <= kNoiseScatter * kNoiseScatter * SquaredDistancesFromCentre(readings, fit, n) &&
          covariance[0] > kCoveredSpread * kCoveredSpread * covariance[1] &&
          offset < kNoiseCentre * kNoiseCentre * spread && skewness >= kNoiseSkewness;
}

// Whether the squared scatter of the n normalised readings about the fitted
// ellipsoid exceeds kLargestScatter of their root-mean-square distance from
// its centre.
bool ScatteredAboutEllipsoid(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                             double scatter, int n)
{
   return !(scatter * n <=
            kLargestScatter * kLargestScatter * SquaredDistancesFromCentre(readings, fit, n));
}

// A bias that moves part-way through a recording (a motor or a heater
// switched on, steel put down near the sensor, a second session appended),
// or lines that alternate between two sources, put readings on two
// ellipsoids that the fit averages: a block of consecutive lines, or every
// other line, lies off the fitted one together, while the whole set's
// scatter stays within noise. A bias moved by db changes a reading's
// misfit g = (h - b)^T Q (h - b) / r^2 - 1 by about -J^T db, with J =
// 2 Q (h - b) / r^2; so the bias that each part of the readings would need
// is a linear least-squares fit of g on J with Q fixed, and splitting them
// at a line lowers the sum of g^2 by the drop
// S_1^T M_1^-1 S_1 + S_2^T M_2^-1 S_2 - S^T M^-1 S (S the sum of g J, M of
// J J^T, over the first part, the second and all), which is
// d^T P d for the difference d of the two parts' biases and
// P = M_1 M^-1 M_2. In calibrated units (radii) P is P_c = L^-T P L^-1
// with Q / r^2 = L^T L, whose trace is that of P (Q / r^2)^-1.
//
// A split at line k is judged where both parts cover orientations, P_c
// isotropic within kShiftIsotropy (det P_c over (trace P_c / 3)^3; a part
// that sweeps a patch of orientations fixes its bias across the patch only,
// and a shape error there looks like a moved bias), and each part holds
// kLeastSquaresReadings readings or more. Its moved bias must be both large
// and significant: the size sqrt(3 drop / trace P_c) above kShiftSize
// radii, and the drop above kShiftSignificance times the variance of g left
// after the split. A real magnetometer's recording, whose misfit of about
// 3 % follows the orientation and so runs along its lines, shows apparent
// moves of 0.025 radii (whole, the drop 1,250 times that variance), up to
// 0.06 at 790 times (3,000 of its readings) and up to 0.12 radii at 150 to
// 560 times in slices of 1,000 and 2,000; noise that grows along a
// recording, a slow tumble, a vehicle's turns and a sensor at rest for a
// while stay below 70 times. On 1,000 readings from every orientation at
// noise 1e-2 of the radius, the last 10 % of the lines moved by 0.1 radii
// give 0.087 to 0.1 radii at 2,400 to 3,100 times, the last 5 % moved by
// 0.2 radii 0.17 to 0.19 at 4,200 and more, and a move of 0.05 radii, which
// costs less than 1 %, 0.04 to 0.05.
constexpr double kShiftIsotropy = 0.25;
constexpr double kShiftSize = 0.065;
constexpr double kShiftSignificance = 1000.0;

// Lines that alternate between two sources (x and y swapped on every other
// line, two sensors interleaved) put the even lines and the odd ones on two
// ellipsoids of their own: a fit of g on the nine terms that move an
// ellipsoid's bias and shape, on each half alone, leaves the share
// kParityExplained or more of what the common fit leaves (0.999 for x and y
// swapped on every other line of 300 readings), where noise, consecutive
// lines alike or not, leaves below 0.03 from 1,000 readings on (9 / n or
// so, as nine coefficients follow the noise of each half). Where the two
// halves' misfits differ by less than kFarOffFloor in root mean square (a
// length a thousandth off), as rounding does on readings without noise,
// they move no calibration by much.
constexpr double kParityExplained = 0.8;

// A symmetric 3 by 3 matrix by its six distinct elements: the diagonal,
// then those at (1, 2), (0, 2) and (0, 1).
static double Determinant3(const double a[6])
{
   return a[0] * (a[1] * a[2] - a[3] * a[3]) - a[5] * (a[5] * a[2] - a[3] * a[4]) +
          a[4] * (a[5] * a[3] - a[1] * a[4]);
}

static void Adjugate3(const double a[6], double out[6])
{
   out[0] = a[1] * a[2] - a[3] * a[3];
   out[1] = a[0] * a[2] - a[4] * a[4];
   out[2] = a[0] * a[1] - a[5] * a[5];
   out[3] = a[5] * a[4] - a[0] * a[3];
   out[4] = a[5] * a[3] - a[1] * a[4];
   out[5] = a[4] * a[3] - a[5] * a[2];
}

// s^T A s.
static double Form3(const double a[6], const double s[3])
{
   return a[0] * s[0] * s[0] + a[1] * s[1] * s[1] + a[2] * s[2] * s[2] +
          2.0 * (a[3] * s[1] * s[2] + a[4] * s[0] * s[2] + a[5] * s[0] * s[1]);
}

// The trace of A B.
static double TraceOfProduct3(const double a[6], const double b[6])
{
   return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] +
          2.0 * (a[3] * b[3] + a[4] * b[4] + a[5] * b[5]);
}

// A B A.
static void Sandwich3(const double a[6], const double b[6], double out[6])
{
   static const int kAt[3][3] = {{0, 5, 4}, {5, 1, 3}, {4, 3, 2}};
   static const int kRow[6] = {0, 1, 2, 1, 0, 0}, kCol[6] = {0, 1, 2, 2, 2, 1};
   double ba[3][3];
   for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
         ba[r][c] = b[kAt[r][0]] * a[kAt[0][c]] + b[kAt[r][1]] * a[kAt[1][c]] +
                    b[kAt[r][2]] * a[kAt[2][c]];
   for (int k = 0; k < 6; k++)
      out[k] = a[kAt[kRow[k]][0]] * ba[0][kCol[k]] + a[kAt[kRow[k]][1]] * ba[1][kCol[k]] +
               a[kAt[kRow[k]][2]] * ba[2][kCol[k]];
}

// s^T A^-1 s for the symmetric k by k matrix a (k at most 9), by its LDL^T
// factors; -1 when a is not positive definite.
static double InverseForm(const double *a, const double *s, int k)
{
   double l[81], d[9], y[9], form = 0.0;
   for (int i = 0; i < k; i++) {
      for (int j = 0; j <= i; j++) {
         double v = a[i * k + j];
         for (int m = 0; m < j; m++) v -= l[i * 9 + m] * l[j * 9 + m] * d[m];
         if (j < i) l[i * 9 + j] = v / d[j];
         else d[i] = v;
      }
      if (!(d[i] > 0.0)) return -1.0;
      y[i] = s[i];
      for (int m = 0; m < i; m++) y[i] -= l[i * 9 + m] * y[m];
      form += y[i] * y[i] / d[i];
   }
   return form;
}

// The fitted ellipsoid as the tests use it: the scale into the normalised
// coordinates, its centre there (offset) and Q / r^2 as m. A reading h
// moved by the bias is d = h scale - offset, which is (h - centre) scale to
// the bit, the scale being a power of two; its misfit is g = d^T m d - 1.
struct MisfitTerms {
   double offset[3], scale, m[9];

   MisfitTerms(const NormalisedReadings &readings, const FittedEllipsoid &fit)
   {
      scale = PowerOfTwo(-readings.exponent);
      for (int k = 0; k < 9; k++) m[k] = fit.quadric[k] / fit.radius_squared;
      for (int k = 0; k < 3; k++) offset[k] = (readings.mean[k] + fit.bias[k] / scale) * scale;
   }

   // d of reading i, whose elements are multiplied by factor_scale, the
   // readings' factor times scale (powers of two both).
   void Moved(const RawReadings &reading, size_t i, double factor_scale, double d[3]) const
   {
      const size_t at = i * reading.stride;
      d[0] = reading.x[at] * factor_scale - offset[0];
      d[1] = reading.y[at] * factor_scale - offset[1];
      d[2] = reading.z[at] * factor_scale - offset[2];
   }
};

// Both tests are linear least-squares fits of g, on J = 2 m d (the bias
// terms) or on J and the six quadratic terms of d (the shape terms), and a
// fit does not change when its terms are replaced by independent linear
// combinations of them: d stands for J. So every sum that they take is a
// sum of monomials of d of degree 4 or less, by their exponents of x, y and
// z.
struct Moments {
   double sum[5][5][5];

   double operator()(const int e[3]) const { return sum[e[0]][e[1]][e[2]]; }
};

// The exponents of x, y and z of d and of its quadratic terms, in the order
// in which a symmetric 3 by 3 matrix holds its elements.
static const int kLinear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
static const int kQuadratic[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2},
                                     {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

// The exponents of the even readings' moments that the pass sums, in its
// order: degree 1, 2, 3 and 4.
constexpr int kEvenMoments = 34;
static const int kEvenExponents[kEvenMoments][3] = {
   {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
   {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0},
   {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 1, 0}, {2, 0, 1},
   {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 1},
   {4, 0, 0}, {3, 1, 0}, {3, 0, 1}, {2, 2, 0}, {2, 1, 1},
   {2, 0, 2}, {1, 3, 0}, {1, 2, 1}, {1, 1, 2}, {1, 0, 3},
   {0, 4, 0}, {0, 3, 1}, {0, 2, 2}, {0, 1, 3}, {0, 0, 4},
};

// The sum of g times the monomial of exponents e: of m_ij d_i d_j d^e,
// less that of d^e.
static double MisfitTimes(const Moments &moments, const double m[9], const int e[3])
{
   double sum = 0.0;
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
         const int f[3] = {e[0] + kLinear[i][0] + kLinear[j][0], e[1] + kLinear[i][1] + kLinear[j][1],
                           e[2] + kLinear[i][2] + kLinear[j][2]};
         sum += m[i * 3 + j] * moments(f);
      }
   return sum - moments(e);
}

// The sums of the bias test for a part of the readings: of d d^T (six) and
// of g d (three).
constexpr int kSplitSums = 9;

// The sum of g^2, which is that of g m_ij d_i d_j less that of g.
static double SquaredMisfit(const Moments &moments, const double m[9])
{
   const int none[3] = {0, 0, 0};
   double sum = -MisfitTimes(moments, m, none);
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
         int e[3];
         for (int a = 0; a < 3; a++) e[a] = kLinear[i][a] + kLinear[j][a];
         sum += m[i * 3 + j] * MisfitTimes(moments, m, e);
      }
   return sum;
}

// The nine shape terms' fit: g K and K K^T, K being d and its quadratic
// terms.
static double ShapeForm(const Moments &moments, const double m[9])
{
   int e[9][3];
   for (int k = 0; k < 9; k++)
      for (int a = 0; a < 3; a++) e[k][a] = k < 3 ? kLinear[k][a] : kQuadratic[k - 3][a];
   double s[9], products[81];
   for (int r = 0; r < 9; r++) {
      s[r] = MisfitTimes(moments, m, e[r]);
      for (int c = 0; c < 9; c++) {
         const int f[3] = {e[r][0] + e[c][0], e[r][1] + e[c][1], e[r][2] + e[c][2]};
         products[r * 9 + c] = moments(f);
      }
   }
   return InverseForm(products, s, 9);
}

// The moments of all the readings, from their scatter matrix: the design
// terms' products are the monomials of the normalised readings up to
// degree 4, and the binomial theorem moves them by the bias, one axis at a
// time.
static Moments AllMoments(const NormalisedReadings &readings, const double bias[3])
{
   static const int kTerm[10][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 1, 1}, {1, 0, 1},
                                    {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
   static const double kFactor[10] = {1, 1, 1, 2, 2, 2, 2, 2, 2, 1};
   static const double kBinomial[5][5] = {
      {1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}};
   Moments moments = {};
   for (int r = 9; r >= 0; r--)
      for (int c = 9; c >= r; c--)
         moments.sum[kTerm[r][0] + kTerm[c][0]][kTerm[r][1] + kTerm[c][1]]
                    [kTerm[r][2] + kTerm[c][2]] =
            readings.scatter[r * 10 + c] / (kFactor[r] * kFactor[c]);
   for (int axis = 0; axis < 3; axis++) {
      double power[5] = {1.0};
      for (int k = 1; k < 5; k++) power[k] = power[k - 1] * -bias[axis];
      const Moments before = moments;
      for (int a = 0; a <= 4; a++)
         for (int b = 0; a + b <= 4; b++)
            for (int c = 0; a + b + c <= 4; c++) {
               int e[3] = {a, b, c};
               const int degree = e[axis];
               double sum = 0.0;
               for (int j = 0; j <= degree; j++) {
                  e[axis] = j;
                  sum += kBinomial[degree][j] * power[degree - j] * before(e);
               }
               moments.sum[a][b][c] = sum;
            }
   }
   return moments;
}

// The passes over the readings, two lines of every four at a time, a
// reading to a lane: the even lines sum the monomials of d (the shape test
// needs them; the odd half's follow from the whole set's, which the scatter
// matrix gives), the odd lines only the bias test's sums. At every
// width-th line (width a multiple of four) the bias test's sums of the lines
// before are added to prefix, and at the end to total. The last kMaxima of
// the sums are largest values that add keeps, of the lines before the last
// n % 4 alone: a missing reading's lane would count there.
template <int kSums, int kMaxima, typename Add, typename Take>
static void SumLines(const RawReadings &reading, int n, const MisfitTerms &misfit, int first,
                     int width, DoublePair sums[kSums], Add add, Take take)
{
   const size_t stride = reading.stride, step = 4 * stride;
   const double fs = reading.factor * misfit.scale;
   const DoublePair cx = {misfit.offset[0], misfit.offset[0]};
   const DoublePair cy = {misfit.offset[1], misfit.offset[1]};
   const DoublePair cz = {misfit.offset[2], misfit.offset[2]};
   const size_t count = n, full = count / 4 * 4;
   DoublePair s[kSums];
   for (int k = 0; k < kSums; k++) s[k] = DoublePair{0.0, 0.0};
   for (size_t i = 0, block = 1; i < full; i += width, block++) {
      const size_t end = i + width <= full ? i + width : full;
      const double *x = reading.x + (i + first) * stride, *y = reading.y + (i + first) * stride,
                   *z = reading.z + (i + first) * stride;
      for (size_t j = i; j < end; j += 4, x += step, y += step, z += step)
         add(s, DoublePair{x[0], x[2 * stride]} * fs - cx,
             DoublePair{y[0], y[2 * stride]} * fs - cy,
             DoublePair{z[0], z[2 * stride]} * fs - cz);
      if (end % width == 0) take(s, block);
   }
   // The last lines: a missing reading's lane holds d = 0, which adds
   // nothing to any of the sums.
   if (full < count) {
      double d[2][3] = {};
      for (size_t k = 0; k < 2 && full + first + 2 * k < count; k++)
         misfit.Moved(reading, full + first + 2 * k, fs, d[k]);
      DoublePair kept[kMaxima];
      for (int k = 0; k < kMaxima; k++) kept[k] = s[kSums - kMaxima + k];
      add(s, DoublePair{d[0][0], d[1][0]}, DoublePair{d[0][1], d[1][1]},
          DoublePair{d[0][2], d[1][2]});
      for (int k = 0; k < kMaxima; k++) s[kSums - kMaxima + k] = kept[k];
   }
   for (int k = 0; k < kSums; k++) sums[k] = s[k];
}

struct PartSums {
   Moments even;
   double total[kSplitSums];
};

// The far-off survey's largest |g| and squared distance from the mean
// (SurveyMisfits) of readings d, a lane each, into maxima: the pass over
// the parts takes them from the d that it forms anyway, which are (h -
// centre) scale to the bit, where a pass of their own cost 6.8 million
// instructions at 10^5 readings.
__attribute__((always_inline)) static inline void SurveyLanes(DoublePair maxima[2], const double m[9],
                                                              const double bias[3], DoublePair x,
                                                              DoublePair y, DoublePair z)
{
   const DoublePair g = m[0] * x * x + m[4] * y * y + m[8] * z * z +
                        2.0 * (m[1] * x * y + m[2] * x * z + m[5] * y * z) - 1.0;
   const DoublePair zero = {0.0, 0.0};
   const DoublePair size = g < zero ? -g : g;
   const DoublePair dx = x + bias[0], dy = y + bias[1], dz = z + bias[2];
   const DoublePair w = dx * dx + dy * dy + dz * dz;
   maxima[0] = size > maxima[0] ? size : maxima[0];
   maxima[1] = w > maxima[1] ? w : maxima[1];
}

// The sums of the parts' tests, and in survey the largest |g| and squared
// distance from the mean of the readings before the last n % 4 (the median
// is not taken).
static void SumParts(const RawReadings &reading, int n, const MisfitTerms &misfit,
                     const double bias[3], int width, double (*prefix)[kSplitSums],
                     PartSums &out, Misfits &survey)
{
   const double *m = misfit.m;
   const double m00 = m[0], m11 = m[4], m22 = m[8];
   const double m12 = 2.0 * m[5], m02 = 2.0 * m[2], m01 = 2.0 * m[1];
   // The even lines' bias test sums from their moments: those of d d^T, and
   // Σ g d = Σ m_ij d_i d_j d less Σ d, whose moments of degree 3 stand at
   // kCubic by the exponents of d_i d_j in the order of m's elements.
   static const int kCubic[3][6] = {{9, 14, 16, 18, 13, 12},
                                    {12, 10, 17, 15, 18, 14},
                                    {13, 15, 11, 17, 16, 18}};
   const auto even_sums = [&](const DoublePair *e, double sums[kSplitSums]) {
      double t[19];
      for (int k = 0; k < 19; k++) t[k] = e[k][0] + e[k][1];
      for (int k = 0; k < 6; k++) sums[k] = t[3 + k];
      for (int k = 0; k < 3; k++) {
         const int *c = kCubic[k];
         sums[6 + k] = m00 * t[c[0]] + m11 * t[c[1]] + m22 * t[c[2]] + m12 * t[c[3]] +
                       m02 * t[c[4]] + m01 * t[c[5]] - t[k];
      }
   };
   DoublePair e[kEvenMoments + 2], o[kSplitSums + 2];
   for (int k = 0; k < kSplitSums; k++) prefix[0][k] = 0.0;
   SumLines<kEvenMoments + 2, 2>(
      reading, n, misfit, 0, width, e,
      [=](DoublePair *sums, DoublePair x, DoublePair y, DoublePair z)
         __attribute__((always_inline)) {
            const DoublePair xx = x * x, yy = y * y, zz = z * z, yz = y * z, xz = x * z,
                             xy = x * y;
            sums[0] += x, sums[1] += y, sums[2] += z;
            sums[3] += xx, sums[4] += yy, sums[5] += zz, sums[6] += yz, sums[7] += xz;
            sums[8] += xy, sums[9] += xx * x, sums[10] += yy * y, sums[11] += zz * z;
            sums[12] += xx * y, sums[13] += xx * z, sums[14] += xy * y, sums[15] += yy * z;
            sums[16] += xz * z, sums[17] += yz * z, sums[18] += xy * z, sums[19] += xx * xx;
            sums[20] += xx * xy, sums[21] += xx * xz, sums[22] += xx * yy, sums[23] += xx * yz;
            sums[24] += xx * zz, sums[25] += xy * yy, sums[26] += xy * yz, sums[27] += xz * yz;
            sums[28] += xz * zz, sums[29] += yy * yy, sums[30] += yy * yz, sums[31] += yy * zz;
            sums[32] += yz * zz, sums[33] += zz * zz;
            SurveyLanes(sums + kEvenMoments, m, bias, x, y, z);
         },
      [&](const DoublePair *sums, size_t block) { even_sums(sums, prefix[block]); });
   SumLines<kSplitSums + 2, 2>(
      reading, n, misfit, 1, width, o,
      [=](DoublePair *sums, DoublePair u, DoublePair v, DoublePair w)
         __attribute__((always_inline)) {
            const DoublePair uu = u * u, vv = v * v, ww = w * w, vw = v * w, uw = u * w,
                             uv = u * v;
            const DoublePair g =
               m00 * uu + m11 * vv + m22 * ww + m12 * vw + m02 * uw + m01 * uv - 1.0;
            sums[0] += uu, sums[1] += vv, sums[2] += ww, sums[3] += vw, sums[4] += uw;
            sums[5] += uv, sums[6] += g * u, sums[7] += g * v, sums[8] += g * w;
            SurveyLanes(sums + kSplitSums, m, bias, u, v, w);
         },
      [&](const DoublePair *sums, size_t block) {
         for (int k = 0; k < kSplitSums; k++) prefix[block][k] += sums[k][0] + sums[k][1];
      });
   even_sums(e, out.total);
   for (int k = 0; k < kSplitSums; k++) out.total[k] += o[k][0] + o[k][1];
   out.even = {};
   for (int k = 0; k < kEvenMoments; k++) {
      const int *x = kEvenExponents[k];
      out.even.sum[x[0]][x[1]][x[2]] = e[k][0] + e[k][1];
   }
   out.even.sum[0][0][0] = (n + 1) / 2;
   survey = {0.0, 0.0, 0.0};
   const DoublePair *lanes[2] = {e + kEvenMoments, o + kSplitSums};
   for (const DoublePair *maxima : lanes)
      for (int lane = 0; lane < 2; lane++) {
         if (maxima[0][lane] > survey.largest) survey.largest = maxima[0][lane];
         if (maxima[1][lane] > survey.farthest) survey.farthest = maxima[1][lane];
      }
}

// The bias test on a split of the readings, given the sums over all of
// them.
struct SplitJudge {
   double total[kSplitSums], adjugate[6], determinant, m[6], metric_determinant;
   double common, squares;
   int n;

   SplitJudge(const double all[kSplitSums], const double metric[9], double squared_misfit, int count)
   {
      for (int k = 0; k < kSplitSums; k++) total[k] = all[k];
      const double full[6] = {metric[0], metric[4], metric[8], metric[5], metric[2], metric[1]};
      for (int k = 0; k < 6; k++) m[k] = full[k];
      metric_determinant = Determinant3(m);
      determinant = Determinant3(total);
      Adjugate3(total, adjugate);
      common = Form3(adjugate, total + 6) / determinant;
      squares = squared_misfit;
      n = count;
   }

   // The drop of the split whose first part has the sums first, 0 where a
   // part does not fix its bias; moved when it shows a moved bias.
   double Drop(const double first[kSplitSums], bool &moved) const
   {
      moved = false;
      double second[kSplitSums], adjugate_part[6];
      for (int k = 0; k < kSplitSums; k++) second[k] = total[k] - first[k];
      const double det_first = Determinant3(first), det_second = Determinant3(second);
      if (!(det_first > 0.0 && det_second > 0.0)) return 0.0;
      Adjugate3(first, adjugate_part);
      double drop = Form3(adjugate_part, first + 6) / det_first - common;
      Adjugate3(second, adjugate_part);
      drop += Form3(adjugate_part, second + 6) / det_second;
      // P = D_1 D^-1 D_2 = D_1 - D_1 D^-1 D_1 for the sums D of d d^T; in
      // calibrated units 4 m^1/2 P m^1/2, whose trace is 4 that of P m.
      double sandwich[6];
      Sandwich3(first, adjugate, sandwich);
      const double trace =
         4.0 * (TraceOfProduct3(first, m) - TraceOfProduct3(sandwich, m) / determinant);
      const double spread =
         64.0 * det_first * det_second / determinant * metric_determinant;
      const double third = trace / 3.0;
      const double left = squares - common - drop;
      moved = trace > 0.0 && spread >= kShiftIsotropy * third * third * third &&
              3.0 * drop > kShiftSize * kShiftSize * trace &&
              drop * (n - 12) > kShiftSignificance * left;
      return drop;
   }
};

// The bias test near line centre, the sums of the lines before line from
// being start: at every sub-th line within spacing of it (sub a sixteenth
// of spacing), then again within sub of the one that drops the most, down
// to every line. The line whose split shows a moved bias and drops the most
// of all those judged is moved, where its drop exceeds largest.
static void SearchNear(const RawReadings &reading, const MisfitTerms &misfit,
                       const SplitJudge &judge, const double start[kSplitSums], int from,
                       int centre, int spacing, int lo, int hi, double &largest, int &moved)
{
   const double *m = misfit.m, fs = reading.factor * misfit.scale;
   const double m12 = 2.0 * m[5], m02 = 2.0 * m[2], m01 = 2.0 * m[1];
   constexpr int kSteps = 16;
   double sums[kSplitSums], kept[4 * kSteps][kSplitSums];
   for (int k = 0; k < kSplitSums; k++) sums[k] = start[k];
   int line = from, first = lo > centre - spacing ? lo : centre - spacing;
   for (;;) {
      const int last = hi < centre + spacing ? hi : centre + spacing;
      const int sub = spacing / kSteps > 1 ? spacing / kSteps : 1;
      double most = 0.0;
      int judged = 0, most_at = -1;
      for (int next = first;; line++) {
         if (line == next) {
            bool shows;
            const double drop = judge.Drop(sums, shows);
            if (shows && (drop > largest || (drop == largest && line < moved))) {
               largest = drop;
               moved = line;
            }
            if (most_at < 0 || drop > most) most = drop, most_at = judged;
            if (sub > 1)
               for (int k = 0; k < kSplitSums; k++) kept[judged][k] = sums[k];
            judged++;
            next += sub;
         }
         if (line == last) break;
         double d[3];
         misfit.Moved(reading, line, fs, d);
         const double terms[6] = {d[0] * d[0], d[1] * d[1], d[2] * d[2],
                                  d[1] * d[2], d[0] * d[2], d[0] * d[1]};
         const double g = m[0] * terms[0] + m[4] * terms[1] + m[8] * terms[2] + m12 * terms[3] +
                          m02 * terms[4] + m01 * terms[5] - 1.0;
         for (int k = 0; k < 6; k++) sums[k] += terms[k];
         for (int k = 0; k < 3; k++) sums[6 + k] += g * d[k];
      }
      if (sub == 1) return;
      // A moved bias drops the most where it moves and less at every line
      // further off, so that line lies within sub of the judged one that
      // drops the most, and within this window.
      centre = first + most_at * sub;
      spacing = sub;
      const int back = most_at > 0 ? most_at - 1 : 0;
      first = first + back * sub;
      line = first;
      for (int k = 0; k < kSplitSums; k++) sums[k] = kept[back][k];
   }
}

// The bias test is judged at every width-th line first, from the sums that
// the pass keeps there (kSplitCandidates such lines at most), then near the
// one that drops the most and near the one that shows a moved bias and
// drops the most (SearchNear): with kSplitCandidates of 64 it judges about
// 64 + 2 * 32 * log16(n / 64) splits instead of n, and adds up the lines
// of two windows of about 4 n / 64 and less.
constexpr int kSplitCandidates = 64;

// Whether the readings from some reading on lie on an ellipsoid whose bias
// has moved from that of those before: then moved is the index of the first,
// at the split that explains the most.
static bool BiasMovesPartWay(const RawReadings &reading, int n, const MisfitTerms &misfit,
                             const SplitJudge &judge, int width,
                             const double (*prefix)[kSplitSums], int &moved)
{
   if (!(judge.determinant > 0.0)) return false;
   const int lo = kLeastSquaresReadings, hi = n - kLeastSquaresReadings;
   double most = 0.0, largest = 0.0;
   int most_at = -1, largest_at = -1;
   for (int j = (lo + width - 1) / width; j * width <= hi; j++) {
      bool shows;
      const double drop = judge.Drop(prefix[j], shows);
      if (most_at < 0 || drop > most) most = drop, most_at = j;
      if (shows && drop > largest) largest = drop, largest_at = j;
   }
   double best = 0.0;
   int line = -1;
   if (most_at < 0)
      SearchNear(reading, misfit, judge, prefix[lo / width], lo / width * width, lo, hi - lo, lo,
                 hi, best, line);
   const int windows[2] = {most_at, largest_at == most_at ? -1 : largest_at};
   for (int j : windows)
      if (j >= 0)
         SearchNear(reading, misfit, judge, prefix[j - 1], (j - 1) * width, j * width, width, lo,
                    hi, best, line);
   if (line < 0) return false;
   moved = line;
   return true;
}

// Whether the even readings and the odd ones lie on ellipsoids of their own.
static bool AlternateReadingsDisagree(const Moments &even, const Moments &all, const double m[9],
                                      double squares, int n)
{
   Moments odd;
   for (int a = 0; a < 5; a++)
      for (int b = 0; b < 5; b++)
         for (int c = 0; c < 5; c++) odd.sum[a][b][c] = all.sum[a][b][c] - even.sum[a][b][c];
   const double even_form = ShapeForm(even, m), odd_form = ShapeForm(odd, m);
   const double common = ShapeForm(all, m);
   if (even_form < 0.0 || odd_form < 0.0 || common < 0.0) return false;
   const double drop = even_form + odd_form - common;
   return drop > kParityExplained * (squares - common) &&
          drop > kFarOffFloor * kFarOffFloor * n;
}

// Whether the readings lie on two ellipsoids by lines: from some line on
// (then moved is the index of the first such reading) or on every other line
// (then moved is -1). Judging every split of every line cost about 3,460
// instructions a reading; one pass of sums, the whole set's from the
// scatter matrix and the narrowing search cost 54 at 10^5 and 10^6 readings
// and 67 at 10^4 (callgrind), of which the even lines' 34 moments take 34
// and the odd lines' bias sums 16, and name the same lines on every set
// recorded.
// The pass over the parts and what it keeps for their tests.
struct PartsPass {
   int width;
   double prefix[kSplitCandidates + 1][kSplitSums];
   PartSums sums;
};

// The pass over the parts, from 2 kLeastSquaresReadings readings on, which
// also gives the survey of the misfits (SurveyMisfits) for the far-off test,
// judged before the parts are.
static Misfits SurveyWithParts(const RawReadings &reading, int n, const NormalisedReadings &readings,
                               const FittedEllipsoid &fit, PartsPass &pass)
{
   const MisfitTerms terms(readings, fit);
   pass.width = 4 * ((n - 1) / (4 * kSplitCandidates) + 1);
   Misfits out;
   SumParts(reading, n, terms, fit.bias, pass.width, pass.prefix, pass.sums, out);
   const MisfitOf misfit(readings, fit);
   for (int i = n / 4 * 4; i < n; i++) SurveyReading(reading, i, misfit, out);
   out.median = SampledMedian(reading, n, misfit);
   return out;
}

// PartsDisagree from its pass.
static bool PartsDisagreeAfter(const PartsPass &pass, const RawReadings &reading, int n,
                               const NormalisedReadings &readings, const FittedEllipsoid &fit,
                               int &moved)
{
   const MisfitTerms misfit(readings, fit);
   const Moments all = AllMoments(readings, fit.bias);
   const double squares = SquaredMisfit(all, misfit.m);
   if (AlternateReadingsDisagree(pass.sums.even, all, misfit.m, squares, n)) {
      moved = -1;
      return true;
   }
   const SplitJudge judge(pass.sums.total, misfit.m, squares, n);
   return BiasMovesPartWay(reading, n, misfit, judge, pass.width, pass.prefix, moved);
}

bool PartsDisagree(const RawReadings &reading, int n, const NormalisedReadings &readings,
                   const FittedEllipsoid &fit, int &moved)
{
   if (n < 2 * kLeastSquaresReadings) return false;
   PartsPass pass;
   SurveyWithParts(reading, n, readings, fit, pass);
   return PartsDisagreeAfter(pass, reading, n, readings, fit, moved);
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

// SaturatedAxis from the readings' limits: the spread across the plane takes
// a pass only where an axis holds its limit often enough.
static bool SaturatedAxisOf(const RawReadings &reading, int n, const ReadingLimits &limits,
                            Saturation &saturation)
{
   const Extreme (&extremes)[3][2] = limits.extremes;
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

bool SaturatedAxis(const RawReadings &reading, int n, Saturation &saturation)
{
   ReadingLimits limits;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         limits.extremes[k][0].Add(h[k]);
         limits.extremes[k][1].Add(-h[k]);
      }
   }
   return SaturatedAxisOf(reading, n, limits, saturation);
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

// DropoutLines from the count of zeros and the first's index, which the
// pass for the mean keeps: a second pass counts the readings about the
// origin only where there are kDropoutLines zeros or more.
static bool DropoutLinesOf(const RawReadings &reading, int n, const NormalisedReadings &readings,
                           double scatter, int zeros, int first_zero, int &first)
{
   if (zeros > 0) first = first_zero;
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

bool DropoutLines(const RawReadings &reading, int n, const NormalisedReadings &readings,
                  double scatter, int &first)
{
   int zeros = 0, first_zero = -1;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      if (h[0] == 0.0 && h[1] == 0.0 && h[2] == 0.0 && zeros++ == 0) first_zero = i;
   }
   return DropoutLinesOf(reading, n, readings, scatter, zeros, first_zero, first);
}

// The tests on the fitted ellipsoid (in the normalised coordinates), in
// this order: an axis held at its limit (saturated), lines of zeros
// (dropout), a reading far off it (ReadingsFarOff), since a glitch far
// enough out bends the fit and inflates the scatter by which the later
// tests judge; readings on another quadric (shape), no thicker than their
// scatter about it (no thicker than noise), scattered about it more than
// noise (ScatteredAboutEllipsoid, unless ShapedLikeNoise), lying on two
// ellipsoids by lines (PartsDisagree). kNone when it stands.
Refusal JudgeFittedEllipsoid(const RawReadings &reading, int n, const NormalisedReadings &readings,
                             const double covariance[3], const double least_squares_quadric[10],
                             const FittedEllipsoid &fit, int &far_off)
{
   const ReadingLimits &limits = readings.limits;
   Saturation saturation;
   if (SaturatedAxisOf(reading, n, limits, saturation)) return Refusal::kSaturated;
   const double scatter = ScatterAboutEllipsoid(readings, fit, n);
   if (DropoutLinesOf(reading, n, readings, scatter, limits.zeros, limits.first_zero, far_off))
      return Refusal::kDropout;
   // From 2 kLeastSquaresReadings on the parts' pass surveys the misfits too.
   const bool parts = n >= 2 * kLeastSquaresReadings;
   PartsPass pass;
   const Misfits misfits = parts ? SurveyWithParts(reading, n, readings, fit, pass)
                                 : SurveyMisfits(reading, n, readings, fit);
   if (ReadingsFarOff(reading, n, readings, fit, misfits, far_off)) return Refusal::kFarOff;
   if (OnAnotherQuadric(least_squares_quadric, scatter, readings, covariance, n))
      return Refusal::kShape;
   if (!ThickerThanScatter(covariance[0], scatter, n)) return Refusal::kNoThickerThanNoise;
   if (ScatteredAboutEllipsoid(readings, fit, scatter, n) &&
       !ShapedLikeNoise(readings, fit, covariance, scatter, n,
                        SkewnessOfMisfits(reading, n, readings, fit)))
      return Refusal::kMisfit;
   if (parts && PartsDisagreeAfter(pass, reading, n, readings, fit, far_off))
      return Refusal::kPartsDisagree;
   return Refusal::kNone;
}
