// Readings of two sources mixed through the lines: a logger that merges two
// sensors' lines, or two sessions' lines interleaved out of order.
#include <math.h>
#include <string.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

// Where some of the lines, scattered through the file, come from a source
// whose bias lies delta (in radii) from the others', the fit averages the
// two ellipsoids, and no test on the order of the lines sees it. A bias
// moved by delta changes a reading's misfit g by about -2 u . delta (u the
// reading calibrated, in radii), so g splits into two groups, each a linear
// function of the reading: g = a_k + c_k . d on the readings d of group k.
// A single such function leaves the groups' difference, a fraction f (1 -
// f) of (2 u . delta)^2 on average, which two take away; noise, whatever its
// spread across the axes, is split by two functions no better than by
// halving it at its middle, which leaves a third to a half of it.
//
// So the readings are split into two groups by alternating the two fits:
// each reading goes to the function that it lies nearer, then each function
// is fitted to its readings again, until the split stops changing or after
// kMixturePasses passes. The first split sorts the readings by the sign of
// g times u . delta, along the direction in which g^2 grows the most (the
// greatest eigenvector of the sum of g^2 u u^T), where the two sources'
// readings lie on opposite sides of each other.
//
// Refused where the split leaves less than 1 / kMixtureExplained of what
// one function leaves, both groups hold kLeastSquaresReadings of the
// readings judged or more and cover orientations (the spread of those
// clearly in them isotropic within kShiftIsotropy, as for a bias moved
// part-way), and the mixture moves the
// calibration: f (1 - f) |delta| is kMixtureEffect radii or more. Noise
// leaves 1.9 to 3 times less on every recorded set of 300 readings or
// more, a real magnetometer's recording whole, in slices of 1,000 to 5,000
// and shuffled up to 2.9, and sets of 100 readings with a shape error up to
// 4.1; 20 % of 1,000 readings from a source 0.2 radii away leave 11 to 18
// times less at noise 1e-2 of the radius, 3.5 to 4 at 3e-2. The calibration
// is then off by about 1.4 f (1 - f) |delta| or more, so the limit on the
// effect spares mixtures that cost less than about 0.7 %.
constexpr double kMixtureExplained = 6.0;
constexpr double kMixtureEffect = 5e-3;
constexpr int kMixturePasses = 6;
constexpr double kClearlyOff = 4.0;

// Every stride-th reading is judged, at most kMixtureSamples of them: they
// tell the two groups apart as well as all the readings do, at a fixed
// cost.
constexpr int kMixtureSamples = 1024;

// A group's sums: its count, of d (3), of d d^T (6, the diagonal, then yz,
// xz and xy), of g, of g d (3) and of g^2.
constexpr int kGroupSums = 15;

// The normal equations of g on (1, d) from a group's sums.
static void NormalEquations(const double s[kGroupSums], double matrix[16], double right[4])
{
   static const int kAt[4][4] = {{0, 1, 2, 3}, {1, 4, 9, 8}, {2, 9, 5, 7}, {3, 8, 7, 6}};
   for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) matrix[r * 4 + c] = s[kAt[r][c]];
   for (int r = 0; r < 4; r++) right[r] = s[10 + r];
}

// The least-squares function of a group (its coefficients in x) and the sum
// of g^2 that it leaves; false where the group's readings do not fix it.
static bool FitGroup(const double s[kGroupSums], double x[4], double &left)
{
   double a[16], right[4];
   NormalEquations(s, a, right);
   const double explained = InverseForm(a, right, 4, x);
   left = s[14] - explained;
   return explained >= 0.0;
}

// The readings as the clause reads them: g of reading i, and in d the
// reading moved by the fitted bias.
struct MixtureReadings {
   const RawReadings &reading;
   const MisfitOf misfit;

   double operator()(int i, double d[3]) const { return misfit.Moved(reading, i, d); }
};

static inline void AddToGroup(double s[kGroupSums], const double d[3], double g)
{
   const double x = d[0], y = d[1], z = d[2];
   s[0] += 1.0, s[1] += x, s[2] += y, s[3] += z;
   s[4] += x * x, s[5] += y * y, s[6] += z * z, s[7] += y * z, s[8] += x * z, s[9] += x * y;
   s[10] += g, s[11] += g * x, s[12] += g * y, s[13] += g * z, s[14] += g * g;
}

// How far g lies from a group's function c at d.
static double Miss(const double c[4], const double d[3], double g)
{
   return g - (c[0] + c[1] * d[0] + c[2] * d[1] + c[3] * d[2]);
}

// The group whose function lies nearer g: 1 only where strictly nearer.
static int NearerGroup(const double models[2][4], const double d[3], double g)
{
   const double miss[2] = {Miss(models[0], d, g), Miss(models[1], d, g)};
   return miss[1] * miss[1] < miss[0] * miss[0];
}

// The direction along which the sum of g^2 u u^T is greatest, in the
// coordinates of d: of m V for V the sum of g^2 d d^T, by repeated products
// from its largest column.
static void DirectionOfGreatestMisfit(const MixtureReadings &at, int n, int stride,
                                      double direction[3])
{
   double v[9] = {};
   for (int i = 0; i < n; i += stride) {
      double d[3];
      const double g = at(i, d), g2 = g * g;
      for (int r = 0; r < 3; r++)
         for (int c = 0; c <= r; c++) v[r * 3 + c] += g2 * d[r] * d[c];
   }
   for (int r = 0; r < 3; r++)
      for (int c = r + 1; c < 3; c++) v[r * 3 + c] = v[c * 3 + r];
   const double *m = at.misfit.m;
   double p[9];
   for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
         p[r * 3 + c] = m[r * 3] * v[c] + m[r * 3 + 1] * v[3 + c] + m[r * 3 + 2] * v[6 + c];
   int largest = 0;
   double size[3];
   for (int c = 0; c < 3; c++) {
      size[c] = p[c] * p[c] + p[3 + c] * p[3 + c] + p[6 + c] * p[6 + c];
      if (size[c] > size[largest]) largest = c;
   }
   // With m = L^T L, u = L d, so u . delta = d . L^T delta, and L^T delta
   // is an eigenvector of m V where delta is one of L V L^T.
   double *w = direction;
   for (int r = 0; r < 3; r++) w[r] = p[r * 3 + largest];
   for (int step = 0; step < 32; step++) {
      double next[3], norm = 0.0;
      for (int r = 0; r < 3; r++) {
         next[r] = p[r * 3] * w[0] + p[r * 3 + 1] * w[1] + p[r * 3 + 2] * w[2];
         norm += next[r] * next[r];
      }
      if (!(norm > 0.0)) break;
      for (int r = 0; r < 3; r++) w[r] = next[r] / sqrt(norm);
   }
}

// Whether a group's readings cover orientations: their spread about their
// mean, calibrated (m^1/2 C m^1/2), isotropic within kShiftIsotropy.
static bool GroupCovers(const double s[kGroupSums], const double m[9])
{
   double c[6], metric[6];
   for (int k = 0; k < 6; k++) {
      static const int kRow[6] = {0, 1, 2, 1, 0, 0}, kCol[6] = {0, 1, 2, 2, 2, 1};
      c[k] = s[4 + k] - s[1 + kRow[k]] * s[1 + kCol[k]] / s[0];
   }
   Packed3(m, metric);
   const double trace = TraceOfProduct3(metric, c);
   const double third = trace / 3.0;
   return trace > 0.0 &&
          Determinant3(c) * Determinant3(metric) >= kShiftIsotropy * third * third * third;
}

// |delta|^2 in radii for the difference c of the two groups' linear terms:
// delta = -m^-1 c / 2, whose calibrated length squared is c^T m^-1 c / 4.
static double SeparationSquared(const double c[3], const double m[9])
{
   double metric[6], adjugate[6];
   Packed3(m, metric);
   Adjugate3(metric, adjugate);
   return Form3(adjugate, c) / Determinant3(metric) / 4.0;
}

bool ReadingsFromTwoSources(const RawReadings &reading, int n, const NormalisedReadings &readings,
                            const FittedEllipsoid &fit, int &first)
{
   if (n < 2 * kLeastSquaresReadings) return false;
   // Below the far-off floor in root mean square no mixture moves the
   // calibration by kMixtureEffect: the pass is spared on readings without
   // noise.
   if (!(SumOfSquaredMisfits(readings, fit) >= kFarOffFloor * kFarOffFloor * n)) return false;
   const MixtureReadings at = {reading, MisfitOf(readings, fit)};
   const int stride = n / kMixtureSamples + 1;
   double direction[3];
   DirectionOfGreatestMisfit(at, n, stride, direction);
   double sums[2][kGroupSums] = {}, models[2][4], left[2];
   for (int i = 0; i < n; i += stride) {
      double d[3];
      const double g = at(i, d);
      AddToGroup(sums[g * (d[0] * direction[0] + d[1] * direction[1] + d[2] * direction[2]) > 0.0],
                 d, g);
   }
   for (int pass = 1;; pass++) {
      double fitted[2][4];
      for (int k = 0; k < 2; k++)
         if (!FitGroup(sums[k], fitted[k], left[k])) return false;
      const bool settled = pass > 1 && memcmp(fitted, models, sizeof models) == 0;
      memcpy(models, fitted, sizeof models);
      if (settled || pass == kMixturePasses) break;
      memset(sums, 0, sizeof sums);
      for (int i = 0; i < n; i += stride) {
         double d[3];
         const double g = at(i, d);
         AddToGroup(sums[NearerGroup(models, d, g)], d, g);
      }
   }
   double all[kGroupSums], common[4], common_left;
   for (int k = 0; k < kGroupSums; k++) all[k] = sums[0][k] + sums[1][k];
   if (!FitGroup(all, common, common_left)) return false;
   const int minor = sums[1][0] < sums[0][0];
   const double share = sums[minor][0] / all[0], effect = share * (1.0 - share);
   const double difference[3] = {models[1][1] - models[0][1], models[1][2] - models[0][2],
                                 models[1][3] - models[0][3]};
   if (!(sums[minor][0] >= kLeastSquaresReadings &&
         effect * effect * SeparationSquared(difference, at.misfit.m) >= kMixtureEffect * kMixtureEffect &&
         common_left > kMixtureExplained * (left[0] + left[1])))
      return false;
   // Where the two functions cross, a reading of either source lies on both
   // within noise: only those that lie off the other group's function by
   // kClearlyOff times the noise that the split leaves show where a group
   // lies, and which line is the first of the other source.
   const double noise = (left[0] + left[1]) / (all[0] - 8.0);
   const auto clearly = [&](int i, double d[3], double &g) {
      g = at(i, d);
      const int group = NearerGroup(models, d, g);
      const double off = Miss(models[1 - group], d, g);
      return off * off > kClearlyOff * kClearlyOff * noise ? group : -1;
   };
   double clear[2][kGroupSums] = {};
   for (int i = 0; i < n; i += stride) {
      double d[3], g;
      const int group = clearly(i, d, g);
      if (group >= 0) AddToGroup(clear[group], d, g);
   }
   if (!(clear[0][0] > 0.0 && clear[1][0] > 0.0 && GroupCovers(clear[0], at.misfit.m) &&
         GroupCovers(clear[1], at.misfit.m)))
      return false;
   for (first = 0; first < n; first++) {
      double d[3], g;
      if (clearly(first, d, g) == minor) break;
   }
   return true;
}
