// Readings that lie on two ellipsoids by lines: a bias moved part-way
// through, or two sources on alternate lines.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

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

double InverseForm(const double *a, const double *s, int k, double *solution)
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
   if (solution)
      for (int i = k - 1; i >= 0; i--) {
         solution[i] = y[i] / d[i];
         for (int m = i + 1; m < k; m++) solution[i] -= l[m * 9 + i] * solution[m];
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
      Packed3(metric, m);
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

// The pass over the parts, from 2 kLeastSquaresReadings readings on, which
// also gives the survey of the misfits (SurveyMisfits) for the far-off test,
// judged before the parts are.
Misfits SurveyWithParts(const RawReadings &reading, int n, const NormalisedReadings &readings,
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

double SumOfSquaredMisfits(const NormalisedReadings &readings, const FittedEllipsoid &fit)
{
   return SquaredMisfit(AllMoments(readings, fit.bias), MisfitTerms(readings, fit).m);
}

// PartsDisagree from its pass.
bool PartsDisagreeAfter(const PartsPass &pass, const RawReadings &reading, int n,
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

// Whether the readings lie on two ellipsoids by lines: from some line on
// (then moved is the index of the first such reading) or on every other line
// (then moved is -1). Judging every split of every line cost about 3,460
// instructions a reading; one pass of sums, the whole set's from the
// scatter matrix and the narrowing search cost 54 at 10^5 and 10^6 readings
// and 67 at 10^4 (callgrind), of which the even lines' 34 moments take 34
// and the odd lines' bias sums 16, and name the same lines on every set
// recorded.
bool PartsDisagree(const RawReadings &reading, int n, const NormalisedReadings &readings,
                   const FittedEllipsoid &fit, int &moved)
{
   if (n < 2 * kLeastSquaresReadings) return false;
   PartsPass pass;
   SurveyWithParts(reading, n, readings, fit, pass);
   return PartsDisagreeAfter(pass, reading, n, readings, fit, moved);
}
