// What the rule's source files share among themselves and no caller needs.
#ifndef VEXOR_RULE_INTERNALS_H
#define VEXOR_RULE_INTERNALS_H

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"

// Two doubles side by side, which the compiler keeps in one vector
// register; each lane rounds as a double does.
typedef double DoublePair __attribute__((vector_size(16)));

// Readings cover their ellipsoid where their thinnest spread is at least
// this of the next (the least-squares switch gives the figures).
constexpr double kCoveredSpread = 0.25;

// A part of the readings covers orientations where their spread,
// calibrated, is isotropic within this: its determinant at least this
// share of (its trace / 3)^3. A part that sweeps a patch of orientations
// fixes a bias across the patch only, where a shape error looks like a
// moved one.
constexpr double kShiftIsotropy = 0.25;

// Below a misfit of this size (a length a thousandth off) a reading moves
// no calibration by much, wherever it lies.
constexpr double kFarOffFloor = 2e-3;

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
      double d[3];
      const double g = Moved(reading, i, d);
      const double dx = d[0] + bias[0], dy = d[1] + bias[1], dz = d[2] + bias[2];
      squared_distance = dx * dx + dy * dy + dz * dz;
      return g;
   }
   // g of reading i, and in d the reading moved by the fitted bias.
   double Moved(const RawReadings &reading, int i, double d[3]) const
   {
      double h[3];
      reading(i, h);
      const double x = (h[0] - centre[0]) * scale, y = (h[1] - centre[1]) * scale,
                   z = (h[2] - centre[2]) * scale;
      d[0] = x, d[1] = y, d[2] = z;
      return m[0] * x * x + m[4] * y * y + m[8] * z * z +
             2.0 * (m[1] * x * y + m[2] * x * z + m[5] * y * z) - 1.0;
   }
};

// A symmetric 3 by 3 matrix by its six distinct elements: the diagonal,
// then those at (1, 2), (0, 2) and (0, 1).
inline double Determinant3(const double a[6])
{
   return a[0] * (a[1] * a[2] - a[3] * a[3]) - a[5] * (a[5] * a[2] - a[3] * a[4]) +
          a[4] * (a[5] * a[3] - a[1] * a[4]);
}

inline void Adjugate3(const double a[6], double out[6])
{
   out[0] = a[1] * a[2] - a[3] * a[3];
   out[1] = a[0] * a[2] - a[4] * a[4];
   out[2] = a[0] * a[1] - a[5] * a[5];
   out[3] = a[5] * a[4] - a[0] * a[3];
   out[4] = a[5] * a[3] - a[1] * a[4];
   out[5] = a[4] * a[3] - a[5] * a[2];
}

// s^T A s.
inline double Form3(const double a[6], const double s[3])
{
   return a[0] * s[0] * s[0] + a[1] * s[1] * s[1] + a[2] * s[2] * s[2] +
          2.0 * (a[3] * s[1] * s[2] + a[4] * s[0] * s[2] + a[5] * s[0] * s[1]);
}

// A full symmetric 3 by 3 matrix by its six distinct elements.
inline void Packed3(const double full[9], double out[6])
{
   const double packed[6] = {full[0], full[4], full[8], full[5], full[2], full[1]};
   for (int k = 0; k < 6; k++) out[k] = packed[k];
}

// The trace of A B.
inline double TraceOfProduct3(const double a[6], const double b[6])
{
   return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] +
          2.0 * (a[3] * b[3] + a[4] * b[4] + a[5] * b[5]);
}

// s^T A^-1 s for the symmetric k by k matrix a (k at most 9), by its LDL^T
// factors, and A^-1 s in solution where asked; -1 when a is not positive
// definite.
double InverseForm(const double *a, const double *s, int k, double *solution = nullptr);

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

// The sums of the bias test for a part of the readings: of d d^T (six) and
// of g d (three).
constexpr int kSplitSums = 9;

struct PartSums {
   Moments even;
   double total[kSplitSums];
};

// The bias test is judged at every width-th line first, from the sums that
// the pass keeps there (kSplitCandidates such lines at most), then near the
// one that drops the most and near the one that shows a moved bias and
// drops the most (SearchNear): with kSplitCandidates of 64 it judges about
// 64 + 2 * 32 * log16(n / 64) splits instead of n, and adds up the lines
// of two windows of about 4 n / 64 and less.
constexpr int kSplitCandidates = 64;

// The pass over the parts and what it keeps for their tests.
struct PartsPass {
   int width;
   double prefix[kSplitCandidates + 1][kSplitSums];
   PartSums sums;
};

// Reading i's |g| and squared distance from the mean into the largest of
// them in out.
void SurveyReading(const RawReadings &reading, int i, const MisfitOf &misfit,
                   Misfits &out);

// The median |g| of every stride-th of the n readings, at most
// kMedianSamples of them.
double SampledMedian(const RawReadings &reading, int n, const MisfitOf &misfit);

// The pass over the parts, from 2 kLeastSquaresReadings readings on, which
// also gives the survey of the misfits (SurveyMisfits) for the far-off test,
// judged before the parts are.
Misfits SurveyWithParts(const RawReadings &reading, int n, const NormalisedReadings &readings,
                        const FittedEllipsoid &fit, PartsPass &pass);

// PartsDisagree from its pass.
bool PartsDisagreeAfter(const PartsPass &pass, const RawReadings &reading, int n,
                        const NormalisedReadings &readings, const FittedEllipsoid &fit,
                        int &moved);

// The sum of the readings' g^2, from their scatter matrix.
double SumOfSquaredMisfits(const NormalisedReadings &readings, const FittedEllipsoid &fit);

// SaturatedAxis from the readings' limits: the spread across the plane takes
// a pass only where an axis holds its limit often enough.
bool SaturatedAxisOf(const RawReadings &reading, int n, const ReadingLimits &limits,
                     Saturation &saturation);

// DropoutLines from the count of zeros and the first's index, which the
// pass for the mean keeps: a second pass counts the readings about the
// origin only where there are kDropoutLines zeros or more.
bool DropoutLinesOf(const RawReadings &reading, int n, const NormalisedReadings &readings,
                    double scatter, int zeros, int first_zero, int &first);

// Whether readings with these covariance eigenvalues (ascending) lie near a
// line or a plane.
bool LieNearAPlane(const double covariance[3]);

#endif
