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
// - Some of the lines, scattered through the file, lie on an ellipsoid whose
//   bias differs from that of the others, by enough to move the calibration
//   (mixed sources, ReadingsFromTwoSources): two sensors' or two sessions'
//   lines merged.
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
#include "rule_internals.h"

// The tests on the fitted ellipsoid (in the normalised coordinates), in
// this order: an axis held at its limit (saturated), lines of zeros
// (dropout), a reading far off it (ReadingsFarOff), since a glitch far
// enough out bends the fit and inflates the scatter by which the later
// tests judge; readings on another quadric (shape), no thicker than their
// scatter about it (no thicker than noise), scattered about it more than
// noise (ScatteredAboutEllipsoid, unless ShapedLikeNoise), lying on two
// ellipsoids by lines (PartsDisagree), or by lines mixed through the file
// (ReadingsFromTwoSources). kNone when it stands.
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
   if (ReadingsFromTwoSources(reading, n, readings, fit, far_off)) return Refusal::kMixedSources;
   return Refusal::kNone;
}
