// The rule's clauses one by one, for the tests that hold each at its limits;
// the fits call them through ellipsoid_rule.h.
#ifndef VEXOR_ELLIPSOID_RULE_CLAUSES_H
#define VEXOR_ELLIPSOID_RULE_CLAUSES_H

#include "ellipsoid_rule.h"

// 2^e for -1022 <= e <= 1023.
double PowerOfTwo(int e);

// The e of v = f * 2^e with 0.5 <= f < 1, for a finite v > 0; -1086 for 0
// and 1025 for an infinity.
int BinaryExponent(double v);

// The squared scatter of the n normalised readings about the quadric whose
// coefficients c are in the design order (x^2, y^2, z^2, 2yz, 2xz, 2xy, 2x,
// 2y, 2z, 1).
double ScatterAboutQuadric(const NormalisedReadings &readings, const double c[10], int n);

// The same about the fitted ellipsoid.
double ScatterAboutEllipsoid(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                             int n);

// The thickness test on the squared scatter of the n readings about the
// fitted surface, given the smallest eigenvalue of their covariance sum.
bool ThickerThanScatter(double smallest_covariance, double squared_scatter, int n);

// The coefficients of a quadric in the raw readings' coordinates moved into
// the normalised ones, up to a factor.
void QuadricInNormalisedCoordinates(const NormalisedReadings &readings, const double c[10],
                                    double out[10]);

// The least-squares quadric q with its sign turned so that Q has a positive
// trace, in c, and whether it is an ellipsoid by a margin; its centre when
// asked for.
bool LeastSquaresQuadricIsEllipsoid(const double q[10], double c[10], double centre[3] = nullptr);

// Whether the readings lie on their least-squares quadric significantly
// more closely than on the fitted ellipsoid, whose squared scatter is
// scatter.
bool OnAnotherQuadric(const double least_squares_quadric[10], double scatter,
                      const NormalisedReadings &readings, const double covariance[3], int n);

// What one pass over the n readings tells of their misfits g against the
// fitted ellipsoid (g = (h - b)^T Q (h - b) / r^2 - 1, in the normalised
// coordinates): the median |g| (of at most 4,096 readings spread over them
// all), the largest |g| and the largest squared distance of a reading from
// their mean.
struct Misfits {
   double median, largest, farthest;
};
Misfits SurveyMisfits(const RawReadings &reading, int n, const NormalisedReadings &readings,
                      const FittedEllipsoid &fit);

// Whether any of the n readings lies far off the fitted ellipsoid against
// the others, by the survey of their misfits: then far_off is the index of
// the first that does.
bool ReadingsFarOff(const RawReadings &reading, int n, const NormalisedReadings &readings,
                    const FittedEllipsoid &fit, const Misfits &misfits, int &far_off);

// Whether the readings scatter about the fitted ellipsoid by more than noise
// does, given their squared scatter about it.
bool ScatteredAboutEllipsoid(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                             double scatter, int n);

// The skewness of the n readings' g.
double SkewnessOfMisfits(const RawReadings &reading, int n, const NormalisedReadings &readings,
                         const FittedEllipsoid &fit);

// Whether the squared scatter of n readings about the fitted ellipsoid is
// noise's, given the eigenvalues of their covariance (ascending) and the
// skewness of their misfits.
bool ShapedLikeNoise(const NormalisedReadings &readings, const FittedEllipsoid &fit,
                     const double covariance[3], double scatter, int n, double skewness);

// Whether the n readings lie on two ellipsoids by lines: from some reading
// on, whose bias has moved (then moved is the index of the first), or on
// every other line (then moved is -1).
bool PartsDisagree(const RawReadings &reading, int n, const NormalisedReadings &readings,
                   const FittedEllipsoid &fit, int &moved);

// Whether the n readings lie on two ellipsoids whose biases differ, their
// lines mixed through the file: then first is the index of the first
// reading that lies on the ellipsoid of fewer readings.
bool ReadingsFromTwoSources(const RawReadings &reading, int n, const NormalisedReadings &readings,
                            const FittedEllipsoid &fit, int &first);

// Whether two or more of the n readings are exactly (0, 0, 0) and more of
// them lie there than other readings within their noise (the squared
// scatter about the fitted ellipsoid) of it: then first is the index of the
// first.
bool DropoutLines(const RawReadings &reading, int n, const NormalisedReadings &readings,
                  double scatter, int &first);

#endif
