// Readings far off the fitted ellipsoid, and scatter about it beyond noise.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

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

// Reading i's |g| and squared distance from the mean into the largest of
// them in out.
void SurveyReading(const RawReadings &reading, int i, const MisfitOf &misfit,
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
double SampledMedian(const RawReadings &reading, int n, const MisfitOf &misfit)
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
