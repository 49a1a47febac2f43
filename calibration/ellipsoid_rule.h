// When raw measurements determine an ellipsoid, and in which coordinates the
// fit is solved: one rule that both fits apply, the desktop program's on
// LAPACK and libquadfit's on the matrix routines, each with its own linear
// algebra. ellipsoid_rule.cpp lists its clauses and judges a fitted
// ellipsoid by them; the rule_*.cpp files beside it give each clause with the
// figures behind its limits.
//
// A fit normalises the readings (NormaliseReadings; on the raw readings
// LocateReadings, then NormalisedScatterFromRaw from the scatter that the fit
// forms anyway), tests the rank of their design (DesignHasFullRank,
// RankDeficiency), fits its quadric, takes the
// least-squares quadric instead where the constrained fit cannot reach the
// readings' shape (LeastSquaresQuadricIsTaken), tests that the quadric is an
// ellipsoid (QuadricIsEllipsoid, NotAnEllipsoid) and judges the fitted
// ellipsoid against the readings (JudgeFittedEllipsoid).
#ifndef VEXOR_ELLIPSOID_RULE_H
#define VEXOR_ELLIPSOID_RULE_H

#include <stddef.h>

// Nine is the least number of readings that fixes the nine free
// coefficients of a quadric.
constexpr int kMinimumReadings = 9;

// From this many distinct readings on the least-squares quadric may replace
// the constrained one, and single readings are judged against the others.
constexpr int kLeastSquaresReadings = 30;

// Why readings give no calibration.
enum class Refusal {
   kNone,
   kTooFewReadings,       // fewer than nine, or fewer than nine distinct
   kTooFewForShape,       // a flattened sensor's, below thirty distinct
   kNoThickerThanNoise,   // one axis, at rest, a short swing
   kOutOfRange,           // beyond what doubles hold: check the units
   kShape,                // a shape the fit cannot represent
   kRoutineFailure,       // a matrix routine or LAPACK reports failure
   kFarOff,               // a reading far off the ellipsoid of the others
   kSaturated,            // an axis held at its limit on many readings
   kDropout,              // lines of zeros that a logger wrote for no reading
   kMisfit,               // readings that scatter about it more than noise
   kPartsDisagree,        // from a line on, or on every other line, on another ellipsoid
   kMixedSources,         // lines scattered through the file on another ellipsoid
};

// The readings as a fit holds them: reading i is factor times the elements
// i * stride of x, y and z (the desktop fit keeps 2x, 2y and 2z in the rows
// of its design matrix, libquadfit takes three arrays).
struct RawReadings {
   const double *x, *y, *z;
   size_t stride;
   double factor;

   void operator()(int i, double h[3]) const
   {
      const size_t at = (size_t)i * stride;
      h[0] = x[at] * factor;
      h[1] = y[at] * factor;
      h[2] = z[at] * factor;
   }
};

// The largest of the values added, how many equal it and the largest below
// it.
struct Extreme {
   double top = -__builtin_inf(), next = -__builtin_inf();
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

// What the pass for the mean and extent also keeps for the tests on the
// fitted ellipsoid, so that they need no pass of their own: per axis its
// largest value and its smallest, negated (SaturatedAxis), and how many
// readings are exactly (0, 0, 0) and the index of the first (DropoutLines).
struct ReadingLimits {
   Extreme extremes[3][2];
   int zeros = 0, first_zero = -1;
};

// The readings moved to their mean and divided by 2^exponent, which brings
// their root-mean-square distance from the mean between 2^-0.5 and 2^0.5,
// and the scatter matrix of their design terms (x^2, y^2, z^2, 2yz, 2xz,
// 2xy, 2x, 2y, 2z, 1). The division by a power of two is exact, so b and
// A^-1 map back exactly: b = mean + 2^exponent b', A^-1 = 2^-exponent A'^-1.
struct NormalisedReadings {
   double mean[3];
   int exponent;
   double scatter[100];
   ReadingLimits limits;

   // Sum over the readings of (x, y, z)(x, y, z)^T, normalised.
   double Covariance(int row, int col) const { return scatter[(6 + row) * 10 + 6 + col] / 4; }
   // Whether the fit may be solved on the readings as they are.
   bool SolveOnRawReadings() const;
};

// The fitted ellipsoid (h - b)^T Q (h - b) = r^2 in the normalised
// coordinates (Q symmetric, row- or column-major alike).
struct FittedEllipsoid {
   double bias[3];
   double quadric[9];
   double radius_squared;
};

// Fills out from the n readings, scaled by their extent before any product
// is formed, so that no square overflows or underflows. The refusal when
// there is no reading, the mean is not a finite number or the extent lies
// beyond what the normalisation can represent; kNone otherwise.
Refusal NormaliseReadings(const RawReadings &reading, int n, NormalisedReadings &out);

// The mean and exponent alone, the same as NormaliseReadings gives, and the
// same refusal: what decides whether the fit is solved on the raw readings
// before any scatter is formed.
Refusal LocateReadings(const RawReadings &reading, int n, NormalisedReadings &out);

// The scatter of out's normalised readings from raw_scatter, that of the raw
// readings' design terms, which the fit on the raw readings forms anyway:
// within rounding of the one that NormaliseReadings sums, with no pass over
// the readings. For readings on which the fit is solved as they are.
void NormalisedScatterFromRaw(const double raw_scatter[100], NormalisedReadings &out);

// How many distinct readings there are among n, counted up to limit (at most
// kLeastSquaresReadings).
int CountDistinctReadings(const RawReadings &reading, int n, int limit);

// The rank test on the ten eigenvalues of the normalised scatter matrix, in
// any order.
bool DesignHasFullRank(const double eigenvalues[10]);

// Why a design that is not of full rank gives no calibration, from whether
// there are nine distinct readings and the eigenvalues of the readings'
// covariance (ascending).
Refusal RankDeficiency(bool nine_distinct, const double covariance[3]);

// An ellipsoid fitted to the raw readings, moved into the normalised
// coordinates.
FittedEllipsoid InNormalisedCoordinates(const NormalisedReadings &readings, FittedEllipsoid fit);

// Moves b and A^-1 solved on the normalised readings back to the raw ones;
// the correction matrix may be row- or column-major.
void ToRawCoordinates(const NormalisedReadings &readings, double bias[3], double correction[9]);

// Whether the least-squares quadric q (the eigenvector of the normalised
// scatter's smallest eigenvalue) replaces the constrained quadric (fitted to
// the raw readings when raw): then q holds it, its sign turned so that Q has
// a positive trace. covariance holds the eigenvalues of the readings'
// covariance (ascending), distinct the count of distinct readings up to
// kLeastSquaresReadings.
bool LeastSquaresQuadricIsTaken(double q[10], const double constrained[10], bool raw,
                                const NormalisedReadings &readings, const double covariance[3],
                                int n, int distinct);

// Whether the least-squares quadric q, from distinct readings counted up to
// kLeastSquaresReadings, lies so near the constraint's edge or beyond it
// that LeastSquaresQuadricIsTaken may take it: then a fit on the raw
// readings sums their normalised scatter from the readings (NormaliseReadings)
// before it asks, so that the calibration does not depend on the rounding of
// the raw sums.
bool LeastSquaresQuadricMayBeTaken(const double q[10], int distinct);

// Where the least-squares quadric q is not taken: whether the readings are
// too few for their shape, an ellipsoid flattened beyond the constraint's
// reach that the constrained quadric (fitted to the raw readings when raw)
// misses; the arguments as for LeastSquaresQuadricIsTaken.
bool TooFewReadingsForTheirShape(const double q[10], const double constrained[10], bool raw,
                                 const NormalisedReadings &readings, const double covariance[3],
                                 int n, int distinct);

// The ellipsoid test on the three eigenvalues of Q, in any order.
bool QuadricIsEllipsoid(const double eigenvalues[3]);

// Why a fit whose quadric is no ellipsoid gives no calibration.
Refusal NotAnEllipsoid(const double covariance[3], const NormalisedReadings &readings,
                       const double least_squares_quadric[10], int n);

// Where readings saturate: the axis (0 for x, 1 for y, 2 for z) and the
// value at which they are held.
struct Saturation {
   int axis;
   double value;
};

// Whether many of the n readings hold one axis at its largest or smallest
// value, spread across the plane that it cuts through their ellipsoid:
// then saturation names the first such axis and its value.
bool SaturatedAxis(const RawReadings &reading, int n, Saturation &saturation);

// The tests on the fitted ellipsoid (in the normalised coordinates), on
// readings that LocateReadings or NormaliseReadings filled from these n
// readings (their limits among them); kNone when it stands. On kFarOff, far_off is the index of the first reading
// that lies far off it, on kDropout the index of the first line of zeros;
// on kSaturated, SaturatedAxis names the axis; on kPartsDisagree, the index
// of the first reading from which the readings lie on another ellipsoid than
// those before, or -1 where every other reading does; on kMixedSources, the
// index of the first reading of the source of fewer readings.
Refusal JudgeFittedEllipsoid(const RawReadings &reading, int n, const NormalisedReadings &readings,
                             const double covariance[3], const double least_squares_quadric[10],
                             const FittedEllipsoid &fit, int &far_off);

#endif
