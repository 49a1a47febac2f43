// The readings normalised for the rule and the fit: their mean, their scale
// as a power of two and the scatter of their design terms; the rank test.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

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
bool LieNearAPlane(const double covariance[3])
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
