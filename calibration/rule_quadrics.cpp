// The readings against quadrics: their scatter about one, the thickness and
// shape tests, and the least-squares quadric where the constraint cannot
// reach the readings' shape.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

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
