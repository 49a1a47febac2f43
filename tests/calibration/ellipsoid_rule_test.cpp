// The shared rule clause by clause: each case sits just inside or just
// outside one of its limits, so that loosening or dropping a line fails.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "measurement_sets.h"

namespace {

Refusal NormaliseWithCause(const Measurements &m, NormalisedReadings &out)
{
   return NormaliseReadings(m.Readings(), m.Count(), out);
}

bool Normalise(const Measurements &m, NormalisedReadings &out)
{
   return NormaliseWithCause(m, out) == Refusal::kNone;
}

Measurements Sphere(int count, double radius, double cx, double cy, double cz)
{
   const EllipsoidShape shape = {{cx, cy, cz}, {radius, radius, radius}, {1, 0, 0, 0}};
   return shape.Points(count, 21);
}

TEST(PowersOfTwo, ExponentsAndPowers)
{
   const struct {
      double value;
      int exponent;
   } cases[] = {{1.0, 1}, {0.5, 0}, {0.75, 0}, {3.0, 2}, {0x1p-1022, -1021},
                {0x1p-1074, -1073}, {0x1.8p-1070, -1069}, {0x1.fffffffffffffp+1023, 1024}, {0.0, -1086}, {INFINITY, 1025}};
   for (const auto &c : cases) EXPECT_EQ(BinaryExponent(c.value), c.exponent) << c.value;
   for (int e : {-1022, -1, 0, 1, 1000, 1023}) EXPECT_EQ(PowerOfTwo(e), std::ldexp(1.0, e)) << e;
}

TEST(NormaliseReadings, ScatterIsThatOfTheMovedAndScaledReadings)
{
   const Measurements m = Sphere(50, 700.0, 4000.0, -300.0, 20.0);
   NormalisedReadings r;
   ASSERT_TRUE(Normalise(m, r));
   const double rms =
      std::sqrt((r.Covariance(0, 0) + r.Covariance(1, 1) + r.Covariance(2, 2)) / m.Count());
   EXPECT_GE(rms, M_SQRT1_2);
   EXPECT_LT(rms, M_SQRT2);
   EXPECT_EQ(r.exponent, 9);   // 700 is 1.37 * 2^9

   // The powers of two are exact, so the sums are those of the readings
   // moved and scaled first, to the bit.
   double sums[100] = {};
   for (int i = 0; i < m.Count(); i++) {
      const double x = std::ldexp(m.x[i] - r.mean[0], -r.exponent),
                   y = std::ldexp(m.y[i] - r.mean[1], -r.exponent),
                   z = std::ldexp(m.z[i] - r.mean[2], -r.exponent);
      const double terms[10] = {x * x, y * y, z * z, 2 * y * z, 2 * x * z,
                                2 * x * y, 2 * x, 2 * y, 2 * z, 1.0};
      for (int k = 0; k < 100; k++) sums[k] += terms[k / 10] * terms[k % 10];
   }
   for (int k = 0; k < 100; k++) EXPECT_EQ(r.scatter[k], sums[k]) << k;
   double mean[3] = {};
   for (int i = 0; i < m.Count(); i++) {
      mean[0] += m.x[i];
      mean[1] += m.y[i];
      mean[2] += m.z[i];
   }
   for (int k = 0; k < 3; k++) EXPECT_EQ(r.mean[k], mean[k] / m.Count());
}

// The extent is the largest of x, y and z; readings within 2^+-1000 of one
// another are normalised, equal ones are too few, the rest out of range.
TEST(NormaliseReadings, RefusesWhatHasNoFiniteSpread)
{
   const double kHuge = 0x1p+1000, kTiny = 0x1p-1000;
   const struct {
      const char *name;
      std::vector<double> x, y, z;
      Refusal cause;
   } cases[] = {
      {"differing", {1.0, 2.0}, {0, 0}, {0, 0}, Refusal::kNone},
      {"none", {}, {}, {}, Refusal::kTooFewReadings},
      {"all_equal", {5.0, 5.0, 5.0}, {1, 1, 1}, {2, 2, 2}, Refusal::kTooFewReadings},
      {"a_nan", {1.0, NAN, 2.0}, {0, 0, 0}, {0, 0, 0}, Refusal::kOutOfRange},
      {"an_infinity", {1.0, INFINITY, 2.0}, {0, 0, 0}, {0, 0, 0}, Refusal::kOutOfRange},
      {"mean_overflows", {1e308, 1e308}, {0, 0}, {0, 0}, Refusal::kOutOfRange},
      {"extent_overflows", {-1e308, 1e308}, {0, 0}, {0, 0}, Refusal::kOutOfRange},
      {"extent_two_to_the_thousand", {0.0, kHuge}, {0, 0}, {0, 0}, Refusal::kNone},
      {"extent_just_above_two_to_the_thousand", {0.0, kHuge * (1 + 0x1p-52)}, {0, 0}, {0, 0},
       Refusal::kOutOfRange},
      {"extent_two_to_the_minus_thousand", {0.0, kTiny}, {0, 0}, {0, 0}, Refusal::kNone},
      {"extent_just_below_two_to_the_minus_thousand", {0.0, kTiny * (1 - 0x1p-53)}, {0, 0},
       {0, 0}, Refusal::kOutOfRange},
      // Extents from y or z alone, x equal throughout.
      {"extent_in_y_alone", {3, 3}, {0.0, 1.0}, {7, 7}, Refusal::kNone},
      {"extent_in_z_alone", {3, 3}, {7, 7}, {0.0, 1.0}, Refusal::kNone},
      {"huge_extent_in_z_alone", {3, 3}, {7, 7}, {0.0, kHuge * 1.5}, Refusal::kOutOfRange},
      // All below zero near the top of the range, 2^960 apart: the extent
      // is that of the readings, not of the readings and zero.
      {"all_negative_near_the_top", {-1.5 * kHuge, -1.5 * kHuge + 0x1p960}, {0, 0}, {0, 0},
       Refusal::kNone},
   };
   for (const auto &c : cases) {
      Measurements m;
      for (size_t i = 0; i < c.x.size(); i++) m.Add(c.x[i], c.y[i], c.z[i]);
      NormalisedReadings r, located;
      EXPECT_EQ(NormaliseWithCause(m, r), c.cause) << c.name;
      EXPECT_EQ(LocateReadings(m.Readings(), m.Count(), located), c.cause) << c.name;
   }
}

// The twelve midpoints of a cube's edges, (+-1, +-1, 0) and its turns,
// scaled and moved: their root-mean-square distance from their mean is
// sqrt(2) times scale, which puts the exponent's second power of two on the
// edge between two values, where only the squared distances themselves
// decide it.
Measurements EdgeMidpoints(double scale, double offset)
{
   Measurements m;
   for (int zero = 0; zero < 3; zero++)
      for (double a : {-1.0, 1.0})
         for (double b : {-1.0, 1.0}) {
            double h[3];
            h[zero] = 0.0;
            h[(zero + 1) % 3] = a;
            h[(zero + 2) % 3] = b;
            m.Add(offset + scale * h[0], offset + scale * h[1], offset + scale * h[2]);
         }
   return m;
}

// The fit on the raw readings decides where to solve from the mean and
// exponent before it forms any scatter: they are NormaliseReadings' to the
// bit, the exponent's second power of two included (700 is 2^9 times 1.37,
// its extent 2^11 times 0.68), at any units and offset, and where the
// readings' spread lies on the edge between two exponents.
TEST(LocateReadings, GivesTheMeanAndExponentOfNormaliseReadings)
{
   const Measurements sets[] = {Sphere(50, 700.0, 4000.0, -300.0, 20.0),
                                Sphere(9, 1.0, 0.0, 0.0, 0.0),
                                Sphere(300, 3e-7, 1e-6, 2e-6, -5e-6),
                                Sphere(1000, 5e5, -2e6, 1e6, 3e6),
                                kTiltedEllipsoid.Points(400, 3, 0.5),
                                EdgeMidpoints(1.0, 0.0),
                                EdgeMidpoints(0x1p-20, 1000.5),
                                EdgeMidpoints(3.0, -7.25)};
   for (const Measurements &m : sets) {
      NormalisedReadings normalised, located;
      ASSERT_TRUE(Normalise(m, normalised));
      ASSERT_EQ(LocateReadings(m.Readings(), m.Count(), located), Refusal::kNone);
      EXPECT_EQ(located.exponent, normalised.exponent) << m.Count();
      for (int k = 0; k < 3; k++) EXPECT_EQ(located.mean[k], normalised.mean[k]) << m.Count();
   }
}

// The scatter of the moved and scaled readings' design terms follows from
// that of the raw ones: within rounding of the summed one, which grows with
// the offset about as its fourth power (measured 8e-16 of the largest
// element at the origin, 3e-15 at one spread, 2^exponent, out, 2e-13 at
// three, 8e-12 at 7.9 spreads, just inside the limit beyond which the fit no
// longer solves on the raw readings); the matrix comes out symmetric.
TEST(NormalisedScatterFromRaw, IsTheSummedScatterWithinRounding)
{
   const struct {
      double offset;   // in units of 2^exponent
      double tolerance;   // of the largest element
   } cases[] = {{0.0, 2e-15}, {1.0, 1e-14}, {3.0, 1e-12}, {7.9, 3e-11}};
   for (const auto &c : cases) {
      const EllipsoidShape shape = {{0.0, 0.0, 0.0}, {40.0, 55.0, 70.0}, {0.9, 0.2, -0.3, 0.25}};
      NormalisedReadings first;
      ASSERT_TRUE(Normalise(shape.Points(500, 17, 0.3), first));
      const double unit = std::ldexp(1.0, first.exponent);
      EllipsoidShape moved = shape;
      const double direction[3] = {0.48, -0.6, 0.64};
      for (int k = 0; k < 3; k++) moved.centre[k] = c.offset * unit * direction[k];
      const Measurements m = moved.Points(500, 17, 0.3);
      NormalisedReadings summed, derived;
      ASSERT_TRUE(Normalise(m, summed));
      ASSERT_EQ(LocateReadings(m.Readings(), m.Count(), derived), Refusal::kNone);
      ASSERT_TRUE(derived.SolveOnRawReadings()) << c.offset;
      double raw[100] = {};
      for (int i = 0; i < m.Count(); i++) {
         const double x = m.x[i], y = m.y[i], z = m.z[i];
         const double terms[10] = {x * x, y * y, z * z, 2 * y * z, 2 * x * z,
                                   2 * x * y, 2 * x, 2 * y, 2 * z, 1.0};
         for (int k = 0; k < 100; k++) raw[k] += terms[k / 10] * terms[k % 10];
      }
      NormalisedScatterFromRaw(raw, derived);
      double largest = 0.0;
      for (int k = 0; k < 100; k++) largest = std::fmax(largest, std::fabs(summed.scatter[k]));
      for (int k = 0; k < 100; k++) {
         EXPECT_NEAR(derived.scatter[k], summed.scatter[k], c.tolerance * largest)
            << c.offset << " element " << k;
         EXPECT_EQ(derived.scatter[k], derived.scatter[k % 10 * 10 + k / 10]) << k;
      }
   }
}

TEST(SolveOnRawReadings, WithinTheExponentAndOffsetLimits)
{
   const struct {
      int exponent;
      double offset;   // in units of 2^exponent
      bool raw;
   } cases[] = {{0, 0.0, true},    {16, 0.0, true},  {17, 0.0, false}, {-16, 0.0, true},
                {-17, 0.0, false}, {3, 8.0, true},   {3, 8.000001, false},
                {-16, 8.0, true},  {16, 8.000001, false}};
   for (const auto &c : cases) {
      NormalisedReadings r = {};
      r.exponent = c.exponent;
      r.mean[0] = 0.6 * c.offset * std::ldexp(1.0, c.exponent);
      r.mean[2] = -0.8 * c.offset * std::ldexp(1.0, c.exponent);
      EXPECT_EQ(r.SolveOnRawReadings(), c.raw) << c.exponent << " " << c.offset;
   }
}

TEST(DesignHasFullRank, SecondSmallestAgainstTheLargestInAnyOrder)
{
   // The ninth singular value against 1e-5 of the first, squared.
   const double kLimit = 1e-10;
   const struct {
      const char *name;
      std::vector<double> eigenvalues;
      bool full;
   } cases[] = {
      {"one_null_direction", {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.0}, true},
      {"two_null_directions", {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.0, 0.0}, false},
      {"two_small_apart", {0.0, 1, 0.5, 0.2, 0.1, 0.05, 1e-12, 0.02, 0.01, 0.005}, false},
      {"small_first_then_second", {1e-12, 0.5, 0.2, 0.1, 1, 0.05, 0.02, -1e-14, 0.01, 0.005},
       false},
      {"second_at_the_limit", {0.5, kLimit, 0.2, 0.1, 0.05, 1.0, 0.02, 0.0, 0.01, 0.005}, false},
      {"second_above_the_limit",
       {0.5, kLimit * 1.000001, 0.2, 0.1, 0.05, 1.0, 0.02, 0.0, 0.01, 0.005}, true},
      {"largest_last", {kLimit * 2, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.0, 0.005, 1e6}, false},
      {"a_nan", {1, 0.5, 0.2, NAN, 0.05, 0.02, 0.01, 0.005, 0.002, 0.0}, false},
      {"an_infinity", {1, 0.5, 0.2, 0.1, INFINITY, 0.02, 0.01, 0.005, 0.002, 0.0}, false},
   };
   for (const auto &c : cases) EXPECT_EQ(DesignHasFullRank(c.eigenvalues.data()), c.full) << c.name;
}

TEST(QuadricIsEllipsoid, SmallestAgainstTheLargestInAnyOrder)
{
   // An axis ratio of 1000.
   const double kLimit = 1e-6;
   const struct {
      const char *name;
      double eigenvalues[3];
      bool ellipsoid;
   } cases[] = {
      {"distinct", {2.0, 1.0, 3.0}, true},
      {"smallest_at_the_limit", {1.0, kLimit, 0.5}, false},
      {"smallest_above_the_limit", {1.0, 0.5, kLimit * 1.000001}, true},
      {"largest_last", {2 * kLimit, 1.0, 10.0}, false},
      {"cylinder_by_rounding", {1.0, 1e-13, 0.7}, false},
      {"negative", {1.0, -1e-13, 0.7}, false},
      {"all_negative", {-1.0, -2.0, -3.0}, false},
      {"a_nan", {1.0, NAN, 0.7}, false},
      {"an_infinity", {INFINITY, 1.0, 0.7}, false},
   };
   for (const auto &c : cases) EXPECT_EQ(QuadricIsEllipsoid(c.eigenvalues), c.ellipsoid) << c.name;
}

// Readings on a sphere of radius 1 about the origin, each moved along its
// radius by +-noise: a known scatter about that sphere.
struct NoisySphere {
   Measurements readings;
   double noise;
};

NoisySphere MakeNoisySphere(int count, double noise)
{
   Sequence sequence(9);
   NoisySphere s = {{}, noise};
   for (int i = 0; i < count; i++) {
      double u[3];
      sequence.Direction(u);
      const double length = 1.0 + (i % 2 ? noise : -noise);
      s.readings.Add(length * u[0], length * u[1], length * u[2]);
   }
   return s;
}

// The scatter taken from the scatter matrix is that of the readings one by
// one: the mean of f^2 over the mean of |grad f|^2.
TEST(ScatterAboutEllipsoid, IsTheMeanSquaredDistanceNearTheEllipsoid)
{
   const NoisySphere s = MakeNoisySphere(400, 1e-3);
   NormalisedReadings r;
   ASSERT_TRUE(Normalise(s.readings, r));
   // An ellipsoid near the readings, in raw coordinates.
   const FittedEllipsoid raw = {{0.01, -0.02, 0.005}, {1.1, 0.1, 0.0, 0.1, 0.9, 0.05, 0.0, 0.05, 1.0},
                                1.02};
   const FittedEllipsoid fit = InNormalisedCoordinates(r, raw);
   double f2 = 0.0, g2 = 0.0;
   const double scale = std::ldexp(1.0, -r.exponent);
   for (int i = 0; i < s.readings.Count(); i++) {
      const double h[3] = {(s.readings.x[i] - r.mean[0]) * scale - fit.bias[0],
                           (s.readings.y[i] - r.mean[1]) * scale - fit.bias[1],
                           (s.readings.z[i] - r.mean[2]) * scale - fit.bias[2]};
      double qh[3], f = -fit.radius_squared;
      for (int k = 0; k < 3; k++) {
         qh[k] = fit.quadric[k * 3] * h[0] + fit.quadric[k * 3 + 1] * h[1] +
                 fit.quadric[k * 3 + 2] * h[2];
         f += h[k] * qh[k];
      }
      f2 += f * f;
      g2 += 4 * (qh[0] * qh[0] + qh[1] * qh[1] + qh[2] * qh[2]);
   }
   EXPECT_NEAR(ScatterAboutEllipsoid(r, fit, s.readings.Count()), f2 / g2, 1e-6 * f2 / g2);
}

// Moving the ellipsoid into the normalised coordinates keeps every reading's
// f / r^2.
TEST(InNormalisedCoordinates, KeepsTheQuadricOfEveryReading)
{
   const Measurements m = Sphere(20, 300.0, 1000.0, 2000.0, -500.0);
   NormalisedReadings r;
   ASSERT_TRUE(Normalise(m, r));
   const FittedEllipsoid raw = {{1001.0, 1999.0, -502.0},
                                {1.0, 0.01, 0.02, 0.01, 1.1, 0.0, 0.02, 0.0, 0.9},
                                300.0 * 300.0};
   const FittedEllipsoid fit = InNormalisedCoordinates(r, raw);
   const auto relative_f = [](const FittedEllipsoid &e, const double h[3]) {
      const double d[3] = {h[0] - e.bias[0], h[1] - e.bias[1], h[2] - e.bias[2]};
      double f = 0.0;
      for (int i = 0; i < 3; i++)
         for (int j = 0; j < 3; j++) f += d[i] * e.quadric[i * 3 + j] * d[j];
      return f / e.radius_squared - 1.0;
   };
   const double scale = std::ldexp(1.0, -r.exponent);
   for (int i = 0; i < m.Count(); i++) {
      const double h[3] = {m.x[i], m.y[i], m.z[i]};
      const double moved[3] = {(h[0] - r.mean[0]) * scale, (h[1] - r.mean[1]) * scale,
                               (h[2] - r.mean[2]) * scale};
      EXPECT_NEAR(relative_f(fit, moved), relative_f(raw, h), 1e-12) << i;
   }
}

// The readings' thinnest spread must exceed three times their scatter, the
// scatter's square taken over n - 9 readings; nine readings pass.
TEST(ThickerThanScatter, ThreeTimesTheScatterOverTheReadingsLeftFree)
{
   const NoisySphere s = MakeNoisySphere(40, 1e-2);
   NormalisedReadings r;
   ASSERT_TRUE(Normalise(s.readings, r));
   const FittedEllipsoid sphere = InNormalisedCoordinates(
      r, {{0.0, 0.0, 0.0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0});
   const struct {
      int n;
      double factor;
      bool thick;
   } cases[] = {{40, 1.000001, true}, {40, 1.0, false}, {40, 0.5, false},
                {100, 1.000001, true}, {100, 0.999999, false}, {9, 0.0, true}};
   for (const auto &c : cases) {
      const double limit = 9.0 * ScatterAboutEllipsoid(r, sphere, c.n) * c.n / (c.n - 9.0) * c.n;
      const double smallest = c.n == 9 ? 0.0 : limit * c.factor;
      EXPECT_EQ(ThickerThanScatter(smallest, ScatterAboutEllipsoid(r, sphere, c.n), c.n), c.thick)
         << c.n << " readings, " << c.factor << " of the limit";
   }
}

} // namespace

namespace {

TEST(CountDistinctReadings, CountsReadingsThatDifferInAnyComponent)
{
   const auto distinct = [](int count, int repeats, int axis) {
      Measurements m;
      for (int i = 0; i < count; i++)
         for (int r = 0; r < repeats; r++) m.Add(axis == 0 ? i : 1, axis == 1 ? i : 2, axis == 2 ? i : 3);
      return CountDistinctReadings(m.Readings(), m.Count(), kMinimumReadings) == kMinimumReadings;
   };
   EXPECT_TRUE(distinct(9, 1, 0));
   EXPECT_TRUE(distinct(9, 3, 1));
   EXPECT_TRUE(distinct(9, 2, 2));
   EXPECT_FALSE(distinct(8, 5, 0));
   EXPECT_FALSE(distinct(8, 5, 2));
}

// Covariance eigenvalues, ascending, on each side of both limits: spreads
// of 1e-4 of the widest and 0.04 of the next.
TEST(RankDeficiency, TooFewThenNearAPlaneThenShape)
{
   const double kFlat = 1e-8, kThin = 0.0016;
   const struct {
      const char *name;
      bool nine_distinct;
      double covariance[3];
      Refusal cause;
   } cases[] = {
      {"eight_distinct", false, {1, 1, 1}, Refusal::kTooFewReadings},
      {"a_plane", true, {0, 1, 1}, Refusal::kNoThickerThanNoise},
      {"a_line_at_the_limit", true, {kFlat, kFlat, 1}, Refusal::kNoThickerThanNoise},
      {"a_needle_above_it", true, {kFlat * 1.000001, kFlat * 1.000001, 1}, Refusal::kShape},
      {"a_noisy_plane_at_the_limit", true, {kThin * 0.01, 0.01, 1}, Refusal::kNoThickerThanNoise},
      {"thicker_than_that", true, {kThin * 0.01 * 1.000001, 0.01, 1}, Refusal::kShape},
      {"round", true, {1, 1, 1}, Refusal::kShape},
   };
   for (const auto &c : cases)
      EXPECT_EQ(RankDeficiency(c.nine_distinct, c.covariance), c.cause) << c.name;
}

// Readings of the ellipsoid (h - c)^T M (h - c) = 1 and its coefficients in
// the design order, moved into the readings' normalised coordinates.
struct NormalisedShape {
   NormalisedReadings readings;
   double coefficients[10];
   int n;
};

// The readings m of shape normalised, and the shape's quadric moved with
// them.
NormalisedShape NormalisedReadingsOf(const EllipsoidShape &shape, const Measurements &m)
{
   NormalisedShape s = {{}, {}, m.Count()};
   EXPECT_TRUE(Normalise(m, s.readings));
   const double ones[3] = {1.0 / (shape.semi_axes[0] * shape.semi_axes[0]),
                           1.0 / (shape.semi_axes[1] * shape.semi_axes[1]),
                           1.0 / (shape.semi_axes[2] * shape.semi_axes[2])};
   double q[9];
   shape.Rotated(ones, q);
   const double *c = shape.centre;
   double raw[10] = {q[0], q[4], q[8], q[5], q[2], q[1]};
   double form = 0.0;
   for (int r = 0; r < 3; r++) {
      const double qc = q[r * 3] * c[0] + q[r * 3 + 1] * c[1] + q[r * 3 + 2] * c[2];
      raw[6 + r] = -qc;
      form += c[r] * qc;
   }
   raw[9] = form - 1.0;
   QuadricInNormalisedCoordinates(s.readings, raw, s.coefficients);
   return s;
}

NormalisedShape Normalised(const EllipsoidShape &shape, int n, double noise = 0.0)
{
   return NormalisedReadingsOf(shape, shape.Points(n, 31, noise));
}

double QuadricAt(const double c[10], double x, double y, double z)
{
   return c[0] * x * x + c[1] * y * y + c[2] * z * z + 2 * c[3] * y * z + 2 * c[4] * x * z +
          2 * c[5] * x * y + 2 * c[6] * x + 2 * c[7] * y + 2 * c[8] * z + c[9];
}

// The quadric moved into the normalised coordinates vanishes on the moved
// readings, as the raw one does on the raw readings.
TEST(QuadricInNormalisedCoordinates, VanishesOnTheMovedReadings)
{
   const EllipsoidShape shape = {{300.0, -120.0, 80.0}, {40.0, 55.0, 70.0}, {0.9, 0.2, -0.3, 0.25}};
   const NormalisedShape s = Normalised(shape, 50);
   const Measurements m = shape.Points(50, 31);
   const double scale = std::ldexp(1.0, -s.readings.exponent);
   for (int i = 0; i < m.Count(); i++)
      EXPECT_NEAR(QuadricAt(s.coefficients, (m.x[i] - s.readings.mean[0]) * scale,
                            (m.y[i] - s.readings.mean[1]) * scale,
                            (m.z[i] - s.readings.mean[2]) * scale),
                  0.0, 1e-12)
         << i;
}

// The scatter taken from the scatter matrix is that of the readings one by
// one for any quadric, the sum of the readings included (which the
// normalised readings make zero; these are not moved to their mean).
TEST(ScatterAboutQuadric, IsThatOfTheReadingsOneByOne)
{
   const Measurements m = MakeNoisySphere(60, 1e-2).readings;
   NormalisedReadings r = {};
   for (int i = 0; i < m.Count(); i++) {
      const double x = m.x[i] + 0.3, y = m.y[i] - 0.2, z = m.z[i] + 0.1;
      const double terms[10] = {x * x, y * y, z * z, 2 * y * z, 2 * x * z,
                                2 * x * y, 2 * x, 2 * y, 2 * z, 1.0};
      for (int k = 0; k < 100; k++) r.scatter[k] += terms[k / 10] * terms[k % 10];
   }
   const double c[10] = {1.1, 0.9, 1.0, 0.05, -0.02, 0.1, -0.3, 0.2, -0.1, -0.8};
   double f2 = 0.0, g2 = 0.0;
   for (int i = 0; i < m.Count(); i++) {
      const double x = m.x[i] + 0.3, y = m.y[i] - 0.2, z = m.z[i] + 0.1;
      const double f = QuadricAt(c, x, y, z);
      const double g[3] = {2 * (c[0] * x + c[5] * y + c[4] * z + c[6]),
                           2 * (c[5] * x + c[1] * y + c[3] * z + c[7]),
                           2 * (c[4] * x + c[3] * y + c[2] * z + c[8])};
      f2 += f * f;
      g2 += g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
   }
   EXPECT_NEAR(ScatterAboutQuadric(r, c, m.Count()), f2 / g2, 1e-9 * f2 / g2);
}

// A quadric that is no ellipsoid: readings near a plane, or no thicker than
// their scatter about the least-squares quadric, are thin; others a shape.
TEST(NotAnEllipsoid, ThinOrAShape)
{
   const NoisySphere s = MakeNoisySphere(40, 1e-2);
   NormalisedReadings r;
   ASSERT_TRUE(Normalise(s.readings, r));
   const double sphere[10] = {1, 1, 1, 0, 0, 0, 0, 0, 0, -std::ldexp(1.0, 2 * -r.exponent)};
   const int n = 40;
   const double limit = 9.0 * ScatterAboutQuadric(r, sphere, n) * n / (n - 9.0) * n;
   const struct {
      const char *name;
      double covariance[3];
      Refusal cause;
   } cases[] = {
      {"near_a_plane", {0.0, 1, 1}, Refusal::kNoThickerThanNoise},
      {"near_a_plane_yet_thicker_than_the_scatter", {limit * 2, limit * 2 / 0.0015, 1e6},
       Refusal::kNoThickerThanNoise},
      {"at_the_scatter_limit", {limit, limit * 2, limit * 2}, Refusal::kNoThickerThanNoise},
      {"above_it", {limit * 1.000001, limit * 2, limit * 2}, Refusal::kShape},
   };
   for (const auto &c : cases)
      EXPECT_EQ(NotAnEllipsoid(c.covariance, r, sphere, n), c.cause) << c.name;
}

// Each condition on the least-squares quadric, on each side of its limit.
TEST(LeastSquaresQuadricIsTaken, FlattenedCoveredAndFarFromTheConstrainedOne)
{
   // Flattened 1 : 2 : 2, and just less, axis-aligned, about the origin.
   const NormalisedShape flat = Normalised({{0.0, 0.0, 0.0}, {1.0, 1.0, 0.5}, {1, 0, 0, 0}}, 400);
   const NormalisedShape near_flat =
      Normalised({{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0 / std::sqrt(3.99)}, {1, 0, 0, 0}}, 400);
   const NormalisedShape turned =
      Normalised({{3.0, -2.0, 1.0}, {1.0, 3.0, 3.0}, {0.9, 0.2, -0.3, 0.25}}, 400, 1e-3);
   const double thick[3] = {1, 1, 1};
   const auto sphere_of = [](const NormalisedShape &s, double c[10]) {
      for (int k = 0; k < 10; k++) c[k] = k < 3 ? 1.0 : 0.0;
      c[9] = -std::ldexp(1.0, -2 * s.readings.exponent);
   };
   const auto taken = [&](const NormalisedShape &s, const double q[10], const double constrained[10],
                          const double covariance[3], int n) {
      double copy[10];
      for (int k = 0; k < 10; k++) copy[k] = q[k];
      return LeastSquaresQuadricIsTaken(copy, constrained, false, s.readings, covariance, n, n);
   };
   double sphere[10];
   sphere_of(turned, sphere);
   EXPECT_TRUE(taken(turned, turned.coefficients, sphere, thick, 400));
   EXPECT_TRUE(taken(turned, turned.coefficients, sphere, thick, 30));
   EXPECT_FALSE(taken(turned, turned.coefficients, sphere, thick, 29));
   // Thirty readings, but only 29 of them distinct.
   double copy[10];
   for (int k = 0; k < 10; k++) copy[k] = turned.coefficients[k];
   EXPECT_FALSE(LeastSquaresQuadricIsTaken(copy, sphere, false, turned.readings, thick, 30, 29));
   const double plane[3] = {0.0016, 1, 1};
   EXPECT_FALSE(taken(turned, turned.coefficients, sphere, plane, 400));
   EXPECT_FALSE(taken(turned, turned.coefficients, turned.coefficients, thick, 400));

   // 4J - I^2 = 0 exactly for Q = diag(1, 1, 4), above 0 just short of it.
   double flat_sphere[10], near_sphere[10];
   sphere_of(flat, flat_sphere);
   sphere_of(near_flat, near_sphere);
   EXPECT_TRUE(taken(flat, flat.coefficients, flat_sphere, thick, 400));
   EXPECT_FALSE(taken(near_flat, near_flat.coefficients, near_sphere, thick, 400));

   // The sign of the eigenvector does not matter; Q comes out with a
   // positive trace.
   double negated[10];
   for (int k = 0; k < 10; k++) negated[k] = -turned.coefficients[k];
   ASSERT_TRUE(
      LeastSquaresQuadricIsTaken(negated, sphere, false, turned.readings, thick, 400, 400));
   EXPECT_GT(negated[0] + negated[1] + negated[2], 0.0);

   // Not positive definite by each leading minor in turn (all with
   // 4J - I^2 <= 0 and a positive trace), or no real ellipsoid (r^2 <= 0),
   // however far off the constrained quadric lies (f near 1 everywhere).
   const double far_off[10] = {0, 0, 0, 0, 0, 0, 1e-3, 0, 0, 1.0};
   // q_xx < 0; the 2 by 2 minor < 0; det Q < 0, with a q_0 (the last entry)
   // that makes r^2 det Q positive.
   const double q0 = flat.coefficients[9];
   const double quadratic_parts[3][7] = {{-1, -1, 4, 0, 0, 0, q0},
                                         {1, 1, -1, 0, 0, 2, q0},
                                         {1, 1, -0.5, 0, 0, 0, 1.0}};
   for (const auto &part : quadratic_parts) {
      double q[10];
      for (int k = 0; k < 10; k++) q[k] = k < 6 ? part[k] : flat.coefficients[k];
      q[9] = part[6];
      EXPECT_FALSE(taken(flat, q, far_off, thick, 400)) << part[0] << " " << part[2];
   }
   double imaginary[10];
   for (int k = 0; k < 10; k++) imaginary[k] = flat.coefficients[k];
   imaginary[9] = -imaginary[9];
   EXPECT_FALSE(taken(flat, imaginary, far_off, thick, 400));
   EXPECT_TRUE(taken(flat, flat.coefficients, far_off, thick, 400));

   // Readings exactly on the quadric leave its scatter at rounding, a
   // little below 0 here: a constrained quadric no farther off is not left.
   ASSERT_LE(ScatterAboutQuadric(flat.readings, flat.coefficients, 400), 0.0);
   EXPECT_FALSE(taken(flat, flat.coefficients, flat.coefficients, thick, 400));

   // The constrained quadric moved from the least-squares one towards the
   // sphere until its scatter is as many times as large as the switch asks:
   // 1 + 160 / (n - 10) for readings that cover their ellipsoid, 9 for
   // readings whose thinnest spread is at most a quarter of the next.
   const auto between = [&](double t, double c[10]) {
      for (int k = 0; k < 10; k++) c[k] = (1 - t) * turned.coefficients[k] + t * sphere[k];
   };
   const auto ratio = [&](double t) {
      double c[10];
      between(t, c);
      return ScatterAboutQuadric(turned.readings, c, 400) /
             ScatterAboutQuadric(turned.readings, turned.coefficients, 400);
   };
   const double quarter = 0.25 * 0.25;
   const double open[3] = {quarter, 1, 1}, just_covered[3] = {quarter * 1.000001, 1, 1};
   const struct {
      const double *covariance;
      double limit;
   } limits[] = {{thick, 1.0 + 160.0 / 390}, {just_covered, 1.0 + 160.0 / 390}, {open, 9.0}};
   for (const auto &limit : limits) {
      double low = 0.0, high = 1.0;
      ASSERT_GT(ratio(high), limit.limit);
      for (int step = 0; step < 200 && low < high; step++) {
         const double middle = (low + high) / 2;
         if (middle == low || middle == high) break;
         (ratio(middle) > limit.limit ? high : low) = middle;
      }
      double below[10], above[10];
      between(low, below);
      between(high, above);
      EXPECT_FALSE(taken(turned, turned.coefficients, below, limit.covariance, 400)) << limit.limit;
      EXPECT_TRUE(taken(turned, turned.coefficients, above, limit.covariance, 400)) << limit.limit;
   }
}

} // namespace

namespace {

// Readings about the unit sphere at the origin, already normalised, in turn
// along +y, -y, +z and -z: the first n - 1 at |g| = typical (alternately
// outside and inside), the last at g = last. The fit is the unit sphere,
// stretched along x where a reading lies there.
struct SphereReadings {
   NormalisedReadings normalised = {};
   FittedEllipsoid fit = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0};
   std::vector<double> x, y, z;

   SphereReadings(int n, double typical, double last)
   {
      x.assign(n, 0.0);
      y.assign(n, 0.0);
      z.assign(n, 0.0);
      for (int i = 0; i + 1 < n; i++) Set(i, i % 2 ? -typical : typical);
      Set(n - 1, last);
   }
   // Reading i along its axis at g.
   void Set(int i, double g)
   {
      const double r = std::sqrt(1 + g) * (i % 4 < 2 ? 1 : -1);
      (i % 2 ? z : y)[i] = r;
   }
   // Reading i at distance d along x, on the fit stretched to reach it.
   void PutOnX(int i, double d)
   {
      x[i] = d;
      y[i] = z[i] = 0.0;
      fit.quadric[0] = 1 / (d * d);
   }
   Misfits Survey() const
   {
      return SurveyMisfits(Reading(), (int)x.size(), normalised, fit);
   }
   double Skewness() const
   {
      return SkewnessOfMisfits(Reading(), (int)x.size(), normalised, fit);
   }
   // The scatter matrix of their design terms holds the sum of the fourth
   // powers of their distances from the origin.
   bool FarOff(int &far_off) const
   {
      NormalisedReadings with_sums = normalised;
      for (size_t i = 0; i < x.size(); i++) {
         const double w = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
         with_sums.scatter[0] += w * w;
      }
      return ReadingsFarOff(Reading(), (int)x.size(), with_sums, fit, Survey(), far_off);
   }
   RawReadings Reading() const { return {x.data(), y.data(), z.data(), 1, 1.0}; }
};

// The far-off limit is 27 times the median |g| up to 300 readings, the
// square root of n / 300 times that beyond, never below 2e-3, and judged
// from 30 readings on; the first reading beyond it is named.
TEST(ReadingsFarOff, BeyondTwentySevenMediansGrowingAsTheSquareRootFromThreeHundred)
{
   const double typical = 1.1 / 64, limit = 27 * typical;
   const struct {
      const char *name;
      int n;
      double typical, last;
      bool far_off;
   } cases[] = {
      {"below_the_limit", 300, typical, limit * 0.99, false},
      {"above_it", 300, typical, limit * 1.01, true},
      {"inside_alike", 300, typical, -limit * 1.01, true},
      {"odd_count", 301, typical, limit * 1.01 * std::sqrt(301 / 300.0), true},
      {"not_lower_below_300_readings", 100, typical, limit * 0.99, false},
      {"above_it_at_100", 100, typical, limit * 1.01, true},
      {"growing_beyond_300_readings", 310, typical, limit * 1.01, false},
      {"four_times_at_4800_below", 4800, typical, 4 * limit * 0.99, false},
      {"four_times_at_4800_above", 4800, typical, 4 * limit * 1.01, true},
      {"floor_below", 300, 1e-9, 1.9e-3, false},
      {"floor_above", 300, 1e-9, 2.1e-3, true},
      {"twenty_nine_readings", 29, typical, 0.9, false},
      {"thirty_readings", 30, typical, 0.9, true},
   };
   for (const auto &c : cases) {
      const SphereReadings readings(c.n, c.typical, c.last);
      int far_off = -1;
      EXPECT_EQ(readings.FarOff(far_off), c.far_off) << c.name;
      if (c.far_off) {
         EXPECT_EQ(far_off, c.n - 1) << c.name;
      }
   }
}

// The line search names the first reading beyond the limit that judged
// them, not one below it, whichever of the two tests it fails.
TEST(ReadingsFarOff, NamesTheFirstReadingBeyondTheLimit)
{
   const double typical = 1.1 / 64, limit = 27 * typical;
   const struct {
      const char *name;
      double earlier;  // g of reading 7
      int named;
   } cases[] = {
      {"earlier_beyond", limit * 1.01, 7},
      {"earlier_at_three_quarters", limit * 0.75, 299},
      {"earlier_at_just_below", limit * 0.99, 299},
   };
   for (const auto &c : cases) {
      SphereReadings readings(300, typical, 0.9);
      readings.Set(7, c.earlier);
      int far_off = -1;
      ASSERT_TRUE(readings.FarOff(far_off)) << c.name;
      EXPECT_EQ(far_off, c.named) << c.name;
   }
   // One far from the others but on the fit comes before one beyond the
   // median's limit.
   SphereReadings both(300, typical, 0.9);
   both.PutOnX(11, 20.0);
   int far_off = -1;
   ASSERT_TRUE(both.FarOff(far_off));
   EXPECT_EQ(far_off, 11);
}

// A reading on the fit that lies far from the others: its squared distance
// from their mean against 10 times the root-mean-square of all squared
// distances.
TEST(ReadingsFarOff, SquaredDistanceBeyondTenTimesTheirRootMeanSquare)
{
   const double typical = 1.1 / 64;
   for (int n : {300, 1000}) {
      // The others' squared distances are 1 +- typical: with the last at
      // squared distance u, u^2 = 100 (others + u^2) / n at the limit.
      const double others = (n - 1) * (1 + typical * typical);
      const double at_limit = std::sqrt(std::sqrt(100 * others / (n - 100)));
      for (const auto &[factor, far] : {std::pair{0.995, false}, std::pair{1.005, true}}) {
         SphereReadings readings(n, typical, typical);
         readings.PutOnX(n - 1, at_limit * std::sqrt(factor));
         EXPECT_LT(readings.Survey().largest, typical * 1.01) << n;
         int far_off = -1;
         EXPECT_EQ(readings.FarOff(far_off), far) << n << " " << factor;
         if (far) {
            EXPECT_EQ(far_off, n - 1) << n;
         }
      }
   }
}

// The median |g| comes from every stride-th reading, 4,096 of them at
// most, the lower of the middle two where they are even in number: the last
// reading lies beyond the limit of the median typical and within that of
// three times it.
TEST(SurveyMisfits, MedianOfFourThousandReadingsSpreadOverThemAll)
{
   const double typical = 1.1 / 64;
   const struct {
      const char *name;
      int n, from, every;  // from reading from on, every every-th is at 3 typical
      double last;
      bool far_off;
   } cases[] = {
      // A sample of 256 would hold every 33rd reading alone.
      {"every_33rd", 8192, 0, 33, 27 * std::sqrt(8192 / 300.0) * typical * 1.1, true},
      // Readings beyond the first 4,096 count as much.
      {"from_4096_on", 9000, 4096, 1, 27 * std::sqrt(9000 / 300.0) * typical * 1.1, false},
      // The lower middle of 300: 150 typical, 149 at three times.
      {"lower_middle", 300, 150, 1, 27 * typical * 1.1, true},
   };
   for (const auto &c : cases) {
      SphereReadings readings(c.n, typical, c.last);
      for (int i = c.from; i + 1 < c.n; i += c.every) readings.Set(i, 3 * typical);
      int far_off = -1;
      EXPECT_EQ(readings.FarOff(far_off), c.far_off) << c.name;
   }
}

// The misfits' extremes and shape over every reading, whatever their
// number, the odd last one included.
TEST(SurveyMisfits, ExtremesAndShapeOfEveryReading)
{
   for (int n : {31, 64, 65, 301}) {
      // Misfits +1/2, -1/2, alternately, the last at g = 3/2 or -9/10.
      for (double last : {1.5, -0.9}) {
         SphereReadings readings(n, 0.5, last);
         const Misfits m = readings.Survey();

         std::vector<double> g(n, 0.5);
         for (int i = 1; i + 1 < n; i += 2) g[i] = -0.5;
         g[n - 1] = last;
         double mean = 0, m2 = 0, m3 = 0;
         for (double v : g) mean += v / n;
         for (double v : g) {
            m2 += std::pow(v - mean, 2) / n;
            m3 += std::pow(v - mean, 3) / n;
         }
         EXPECT_NEAR(m.largest, std::fmax(0.5, std::fabs(last)), 1e-15) << n;
         EXPECT_NEAR(m.farthest, std::fmax(1.5, 1 + last), 1e-15) << n;
         EXPECT_NEAR(readings.Skewness(), m3 / std::pow(m2, 1.5), 1e-12) << n << " " << last;
      }
   }
}

// Readings at n / 3 along each axis (covariance diag(n/3)), a root-mean-
// square distance of 1 from the origin; the sum of x is s.
NormalisedReadings SpreadReadings(int n, double s)
{
   NormalisedReadings r = {};
   for (int k = 0; k < 3; k++) r.scatter[(6 + k) * 11] = 4.0 * n / 3;
   r.scatter[69] = 2 * s;
   return r;
}

// The scatter about the ellipsoid against 0.06 of the readings'
// root-mean-square distance from its centre, from the scatter matrix.
TEST(ScatteredAboutEllipsoid, BeyondSixHundredthsOfTheDistanceFromTheCentre)
{
   const int n = 300;
   const struct {
      double bias_x, sum_x, squared_distance;
   } cases[] = {{0.0, 0.0, 1.0}, {0.5, 0.0, 1.25}, {0.5, 0.5 * n, 0.75}};
   for (const auto &c : cases) {
      const NormalisedReadings at = SpreadReadings(n, c.sum_x);
      const FittedEllipsoid fit = {{c.bias_x, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0};
      const double limit = 0.06 * 0.06 * c.squared_distance;
      EXPECT_FALSE(ScatteredAboutEllipsoid(at, fit, limit * 0.99, n)) << c.squared_distance;
      EXPECT_TRUE(ScatteredAboutEllipsoid(at, fit, limit * 1.01, n)) << c.squared_distance;
   }
}

// Scatter beyond 0.06 is noise's up to 0.075 of the root-mean-square
// distance from the centre, with the misfits' skewness at least 0.1, from
// 1,000 readings on, for readings covering their ellipsoid (thinnest
// covariance at least 0.25^2 of the next, the fitted centre within 0.2 of
// the root-mean-square distance from their mean).
TEST(ShapedLikeNoise, LeaningOutwardsWithinALargerScatter)
{
   const struct {
      const char *name;
      int n;
      double scatter, skewness, thinnest, centre;
      bool noise;
   } cases[] = {
      {"noise", 1000, 0.07, 0.2, 1.0, 0.0, true},
      {"scatter_within", 1000, 0.075 * 0.99, 0.2, 1.0, 0.0, true},
      {"scatter_beyond", 1000, 0.075 * 1.01, 0.2, 1.0, 0.0, false},
      {"skewness_at_its_limit", 1000, 0.07, 0.1, 1.0, 0.0, true},
      {"leaning_less", 1000, 0.07, 0.099, 1.0, 0.0, false},
      {"too_few_readings", 999, 0.07, 0.2, 1.0, 0.0, false},
      {"thin_within", 1000, 0.07, 0.2, 0.0625 * 1.01, 0.0, true},
      {"thin_beyond", 1000, 0.07, 0.2, 0.0625 * 0.99, 0.0, false},
      {"centre_within", 1000, 0.07, 0.2, 1.0, 0.2 * 0.99, true},
      {"centre_beyond", 1000, 0.07, 0.2, 1.0, 0.2 * 1.01, false},
   };
   for (const auto &c : cases) {
      // The centre off along y with the readings' sum of y at n times it,
      // so that their squared distance from it stays 1 - centre^2.
      NormalisedReadings at = SpreadReadings(c.n, 0.0);
      at.scatter[79] = 2 * c.n * c.centre;
      const double squared = 1 - c.centre * c.centre;
      const double third = c.n / 3.0;
      const double covariance[3] = {third * c.thinnest, third, third};
      const FittedEllipsoid fit = {{0, c.centre, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0};
      EXPECT_EQ(ShapedLikeNoise(at, fit, covariance, c.scatter * c.scatter * squared, c.n,
                                c.skewness),
                c.noise)
         << c.name;
   }
}

// Readings of the unit sphere (the fitted ellipsoid), each moved from it by
// noise times a normal deviate along its direction; those that moved (from
// reading first on, every odd one, or, where share is set, each with that
// chance) have their centre moved by shift along x, and their directions
// confined to a cap about x when capped (x of 0.9 or more, 25 degrees,
// unless cap says otherwise).
struct TwoParts {
   int n, first = 0;
   double shift, noise;
   bool alternate = false, capped = false;
   double share = 0.0, cap = 0.9;
};

// The readings of p, which of them moved, and the fitted ellipsoid as the
// clauses take it: the unit sphere about the origin in the normalised
// coordinates, whose scatter matrix gives the clauses their whole set's
// sums.
struct TwoPartsReadings {
   Measurements m;
   std::vector<bool> moved;
   NormalisedReadings normalised;
   FittedEllipsoid fit = {{}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0};

   explicit TwoPartsReadings(const TwoParts &p)
   {
      Sequence sequence(29);
      for (int i = 0; i < p.n; i++) {
         const bool shifted = p.share > 0.0   ? sequence.Uniform() < p.share
                              : p.alternate ? i % 2 == 1
                                            : i >= p.first;
         double u[3];
         do sequence.Direction(u);
         while (shifted && p.capped && u[0] < p.cap);
         const double radius = 1.0 + p.noise * sequence.Normal();
         m.Add(radius * u[0] + (shifted ? p.shift : 0.0), radius * u[1], radius * u[2]);
         moved.push_back(shifted);
      }
      EXPECT_TRUE(Normalise(m, normalised));
      const double scale = std::ldexp(1.0, -normalised.exponent);
      fit.radius_squared = scale * scale;
      for (int k = 0; k < 3; k++) fit.bias[k] = -normalised.mean[k] * scale;
   }
};

bool PartsDisagreeOn(const TwoParts &p, int &moved)
{
   const TwoPartsReadings r(p);
   return PartsDisagree(r.m.Readings(), r.m.Count(), r.normalised, r.fit, moved);
}

// A moved bias is refused where it is larger than 0.065 radii, its drop
// more than 1,000 times the variance of the misfit left, both parts cover
// orientations and hold 30 readings or more; the first moved reading is
// named. Even and odd readings that each lie on an ellipsoid of their own
// are refused where that explains 80 % of the misfit and the halves differ
// by more than 2e-3 in root mean square.
TEST(PartsDisagree, MovedBiasesLargeSignificantAndCoveredOrAlternateLines)
{
   const struct {
      const char *name;
      TwoParts parts;
      int moved;   // -2 where the parts agree
   } cases[] = {
      {"size_below", {1000, 900, 0.065, 1e-3}, -2},
      {"size_above", {1000, 900, 0.067, 1e-3}, 900},
      {"significance_below", {1000, 900, 0.2, 0.038}, -2},
      {"significance_above", {1000, 900, 0.2, 0.035}, 900},
      {"second_part_in_a_cap", {60, 30, 0.1, 1e-3, false, true}, -2},
      {"fifty_nine_readings", {59, 29, 0.1, 1e-3}, -2},
      {"sixty_readings", {60, 30, 0.1, 1e-3}, 30},
      {"alternate_lines_below", {300, 0, 0.07, 1e-2, true}, -2},
      {"alternate_lines_above", {300, 0, 0.08, 1e-2, true}, -1},
      {"alternate_lines_without_noise_below_the_floor", {300, 0, 3.4e-3, 0.0, true}, -2},
      {"alternate_lines_without_noise_above_it", {300, 0, 3.6e-3, 0.0, true}, -1},
      {"alternate_lines_fifty_nine", {59, 0, 0.2, 1e-3, true}, -2},
      {"alternate_lines_sixty", {60, 0, 0.2, 1e-3, true}, -1},
   };
   for (const auto &c : cases) {
      int moved = -2;
      EXPECT_EQ(PartsDisagreeOn(c.parts, moved), c.moved != -2) << c.name;
      EXPECT_EQ(moved, c.moved) << c.name;
   }
}

// Readings of which a share, scattered through the lines, lie on an
// ellipsoid of their own are refused where splitting them into two groups
// leaves less than a sixth of the misfit, both groups cover orientations
// and hold 30 readings or more, and share (1 - share) times the distance of
// the two biases is 5e-3 radii or more; the line named holds a moved
// reading.
TEST(ReadingsFromTwoSources, SignificantLargeCoveredAndNotTooFew)
{
   const struct {
      const char *name;
      TwoParts parts;
      bool refused;
   } cases[] = {
      {"explained_below", {1000, 0, 0.2, 0.023, false, false, 0.2}, false},
      {"explained_above", {1000, 0, 0.2, 0.02, false, false, 0.2}, true},
      {"effect_below", {1000, 0, 0.03, 1e-3, false, false, 0.2}, false},
      {"effect_above", {1000, 0, 0.034, 1e-3, false, false, 0.2}, true},
      {"moved_everywhere", {1000, 0, 0.2, 1e-3, false, false, 0.2}, true},
      {"moved_in_a_cap", {1000, 0, 0.2, 1e-3, false, true, 0.2}, false},
      {"most_moved_in_a_cap", {1000, 0, 0.2, 1e-3, false, true, 0.8}, false},
      {"moved_back_in_a_cap", {1000, 0, -0.2, 1e-3, false, true, 0.2}, false},
      {"most_moved_back_in_a_cap", {1000, 0, -0.2, 1e-3, false, true, 0.8}, false},
      {"moved_in_a_cap_of_53_degrees", {1000, 0, 0.2, 1e-3, false, true, 0.2, 0.6}, false},
      {"moved_in_a_cap_of_60_degrees", {1000, 0, 0.2, 1e-3, false, true, 0.2, 0.5}, true},
      {"too_few_moved", {1000, 0, 0.3, 1e-3, false, false, 0.032}, false},
      {"enough_moved", {1000, 0, 0.3, 1e-3, false, false, 0.035}, true},
      {"without_noise_or_move", {1000, 0, 0.0, 0.0, false, false, 0.2}, false},
   };
   for (const auto &c : cases) {
      const TwoPartsReadings r(c.parts);
      int first = -1;
      EXPECT_EQ(ReadingsFromTwoSources(r.m.Readings(), r.m.Count(), r.normalised, r.fit, first),
                c.refused)
         << c.name;
      if (c.refused) {
         ASSERT_GE(first, 0) << c.name;
         EXPECT_TRUE(r.moved[first]) << c.name << " names reading " << first;
      }
   }
}

// Positive definite with a margin: det Q / J above 1e-6 times the trace.
TEST(LeastSquaresQuadricIsEllipsoid, SmallestEigenvalueWithAMargin)
{
   const auto ellipsoid = [](double smallest) {
      // Q = diag(1, 1, smallest), u = 0, q_0 = -1.
      const double q[10] = {1, 1, smallest, 0, 0, 0, 0, 0, 0, -1};
      double c[10];
      return LeastSquaresQuadricIsEllipsoid(q, c);
   };
   const double margin = 1e-6 * (2 + 2e-6) * (1 + 4e-6);
   EXPECT_FALSE(ellipsoid(margin * 0.99));
   EXPECT_TRUE(ellipsoid(margin * 1.01));
   EXPECT_FALSE(ellipsoid(0.0));
}

} // namespace

namespace {

// Readings on their least-squares quadric, significantly more closely than
// on the fitted ellipsoid: refused as a shape, clause by clause.
TEST(OnAnotherQuadric, CloserToTheLeastSquaresQuadricThanToTheFit)
{
   const int n = 400;
   const double thick[3] = {1, 1, 1};
   // Readings exactly on an ellipsoid, and on a needle so long that its
   // quadric is no ellipsoid by the margin.
   const NormalisedShape ellipsoid =
      Normalised({{3.0, -2.0, 1.0}, {1.0, 1.5, 2.0}, {0.9, 0.2, -0.3, 0.25}}, n);
   const NormalisedShape needle = Normalised({{0.0, 0.0, 0.0}, {1.0, 1.0, 1e4}, {1, 0, 0, 0}}, n);
   double c[10];
   ASSERT_TRUE(LeastSquaresQuadricIsEllipsoid(ellipsoid.coefficients, c));
   ASSERT_FALSE(LeastSquaresQuadricIsEllipsoid(needle.coefficients, c));
   const auto on = [&](const NormalisedShape &s, double scatter, const double covariance[3]) {
      return OnAnotherQuadric(s.coefficients, scatter, s.readings, covariance, n);
   };
   // Beyond rounding for a quadric that is no ellipsoid; beyond 2e-3 of the
   // thinnest spread for an ellipsoid the fit missed.
   EXPECT_FALSE(on(needle, 0.99e-12, thick));
   EXPECT_TRUE(on(needle, 1.01e-12, thick));
   const double missed = 2e-3 * 2e-3 / n;
   EXPECT_FALSE(on(ellipsoid, missed * 0.99, thick));
   EXPECT_TRUE(on(ellipsoid, missed * 1.01, thick));
   // Not for readings near a plane.
   const double plane[3] = {0.04 * 0.04, 1, 1}, off_plane[3] = {0.04 * 0.04 * 1.01, 1, 1};
   EXPECT_FALSE(on(ellipsoid, 1.0, plane));
   EXPECT_TRUE(on(ellipsoid, 1.0, off_plane));

   // Not for readings no thicker than their scatter about the least-squares
   // quadric; the fit nine times as far off.
   const NormalisedShape noisy =
      Normalised({{3.0, -2.0, 1.0}, {1.0, 1.5, 2.0}, {0.9, 0.2, -0.3, 0.25}}, n, 1e-2);
   ASSERT_TRUE(LeastSquaresQuadricIsEllipsoid(noisy.coefficients, c));
   const double own = ScatterAboutQuadric(noisy.readings, c, n);
   const double thin_limit = 9.0 * own * n * n / (n - 9);
   const double at_limit[3] = {thin_limit, thin_limit, thin_limit};
   const double above_limit[3] = {thin_limit * 1.01, thin_limit * 1.01, thin_limit * 1.01};
   EXPECT_FALSE(on(noisy, 100 * own, at_limit));
   EXPECT_TRUE(on(noisy, 100 * own, above_limit));
   EXPECT_FALSE(on(noisy, 9 * own * 0.99, thick));
   EXPECT_TRUE(on(noisy, 9 * own * 1.01, thick));

   // Judged from thirty readings on: with fewer the least-squares quadric
   // follows their noise (the same fit a hundred times as far off).
   for (int count : {29, 30}) {
      const NormalisedShape few =
         Normalised({{3.0, -2.0, 1.0}, {1.0, 1.5, 2.0}, {0.9, 0.2, -0.3, 0.25}}, count, 1e-2);
      ASSERT_TRUE(LeastSquaresQuadricIsEllipsoid(few.coefficients, c));
      const double few_own = ScatterAboutQuadric(few.readings, c, count);
      EXPECT_EQ(OnAnotherQuadric(few.coefficients, 100 * few_own, few.readings, thick, count),
                count == 30)
         << count;
   }
}

// Fewer than thirty distinct readings of a sensor flattened beyond the
// constraint's reach, which the constrained quadric misses by nine times the
// least-squares quadric's scatter and by more than 2e-3 of their thinnest
// spread: too few for their shape, clause by clause.
TEST(TooFewReadingsForTheirShape, FlattenedBelowThirtyDistinctAndMissed)
{
   const int n = 29;
   const NormalisedShape flat =
      Normalised({{3.0, -2.0, 1.0}, {1.0, 2.5, 2.5}, {0.9, 0.2, -0.3, 0.25}}, n, 1e-3);
   const NormalisedShape near_flat =
      Normalised({{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0 / std::sqrt(3.99)}, {1, 0, 0, 0}}, n, 1e-3);
   const NormalisedShape at_edge =
      Normalised({{0.0, 0.0, 0.0}, {1.0, 1.0, 0.5}, {1, 0, 0, 0}}, n, 1e-3);
   // A constrained quadric between the shape's own and a sphere, where its
   // scatter is ratio times the shape's own.
   const auto missing_by = [](const NormalisedShape &s, double ratio, double c[10]) {
      double sphere[10];
      for (int k = 0; k < 10; k++) sphere[k] = k < 3 ? 1.0 : 0.0;
      sphere[9] = -std::ldexp(1.0, -2 * s.readings.exponent);
      const double own = ScatterAboutQuadric(s.readings, s.coefficients, s.n);
      double low = 0.0, high = 1.0;
      for (int step = 0; step < 100; step++) {
         const double t = (low + high) / 2;
         for (int k = 0; k < 10; k++) c[k] = (1 - t) * s.coefficients[k] + t * sphere[k];
         (ScatterAboutQuadric(s.readings, c, s.n) > ratio * own ? high : low) = t;
      }
      for (int k = 0; k < 10; k++) c[k] = (1 - high) * s.coefficients[k] + high * sphere[k];
      return ScatterAboutQuadric(s.readings, c, s.n);
   };
   const auto too_few = [](const NormalisedShape &s, const double q[10],
                           const double constrained[10], const double covariance[3],
                           int distinct) {
      return TooFewReadingsForTheirShape(q, constrained, false, s.readings, covariance, s.n,
                                         distinct);
   };
   const double thick[3] = {1, 1, 1};
   double just_within[10], just_beyond[10], edge_far[10], near_far[10];
   missing_by(flat, 8.9, just_within);
   const double theirs = missing_by(flat, 9.1, just_beyond);
   missing_by(at_edge, 100.0, edge_far);
   missing_by(near_flat, 100.0, near_far);
   EXPECT_FALSE(too_few(flat, flat.coefficients, just_within, thick, n));
   EXPECT_TRUE(too_few(flat, flat.coefficients, just_beyond, thick, n));
   EXPECT_FALSE(too_few(flat, flat.coefficients, just_beyond, thick, 30));
   // 4J - I^2 = 0 exactly for Q = diag(1, 1, 4), above 0 just short of it.
   EXPECT_TRUE(too_few(at_edge, at_edge.coefficients, edge_far, thick, n));
   EXPECT_FALSE(too_few(near_flat, near_flat.coefficients, near_far, thick, n));
   // Not for readings near a plane, nor for a least-squares quadric that is
   // no ellipsoid (q_xx < 0, with 4J - I^2 <= 0 and a positive trace),
   // however far off the constrained quadric lies (f near 1 everywhere).
   const double plane[3] = {0.04 * 0.04, 1, 1}, off_plane[3] = {0.04 * 0.04 * 1.01, 1, 1};
   EXPECT_FALSE(too_few(flat, flat.coefficients, just_beyond, plane, n));
   EXPECT_TRUE(too_few(flat, flat.coefficients, just_beyond, off_plane, n));
   const double far_off[10] = {0, 0, 0, 0, 0, 0, 1e-3, 0, 0, 1.0};
   double saddle[10];
   for (int k = 0; k < 10; k++) saddle[k] = at_edge.coefficients[k];
   saddle[0] = -1.0;
   saddle[2] = 4.0;
   EXPECT_TRUE(too_few(at_edge, at_edge.coefficients, far_off, thick, n));
   EXPECT_FALSE(too_few(at_edge, saddle, far_off, thick, n));
   // Missed by more than 2e-3 of the thinnest spread: the covariance's
   // smallest eigenvalue that puts that limit just above and just below the
   // constrained quadric's scatter.
   const double thinnest = theirs * n / (2e-3 * 2e-3);
   const double beyond[3] = {thinnest * 1.01, 2 * thinnest, 2 * thinnest},
                within[3] = {thinnest * 0.99, 2 * thinnest, 2 * thinnest};
   EXPECT_FALSE(too_few(flat, flat.coefficients, just_beyond, beyond, n));
   EXPECT_TRUE(too_few(flat, flat.coefficients, just_beyond, within, n));
}

// The fit on the raw readings sums their normalised scatter from the
// readings before the least-squares switch wherever the quadric lies within
// 1e-6 of the constraint's edge (4J - I^2 = 0, over I^2) or beyond it, from
// thirty distinct readings on, whatever its sign. Q = diag(1, 1, 4 - e)
// lies e / 9 inside the edge, and 4J - I^2 depends on Q alone.
TEST(LeastSquaresQuadricMayBeTaken, WithinAMillionthOfTheConstraintsEdgeOrBeyond)
{
   const struct {
      double q_zz;
      int distinct;
      bool may;
   } cases[] = {{4.0, 30, true},           {4.0, 29, false},         {4 - 9 * 0.99e-6, 30, true},
                {4 - 9 * 1.01e-6, 30, false}, {1.0, 400, false},       {9.0, 400, true},
                {-1.0, 400, true}};
   for (const auto &c : cases)
      for (double sign : {1.0, -1.0}) {
         const double q[10] = {sign, sign, sign * c.q_zz, 0, 0, 0, 0.1 * sign, 0, 0, -sign};
         EXPECT_EQ(LeastSquaresQuadricMayBeTaken(q, c.distinct), c.may)
            << c.q_zz << " " << c.distinct << " " << sign;
      }
}

// Readings confined to a cap leave the centre of their least-squares
// ellipsoid far from their mean: the switch then asks for nine times the
// scatter, as for readings that leave the shape open, however thick their
// covariance. The limit is half their root-mean-square distance from the
// mean: caps of a 1 : 2.2 : 2.2 sensor about a long axis that cover 68 %
// and 60 % of the orientations put the centre 0.45 and 0.55 of it away, a
// quarter about the short axis 0.52 (rows between the limit and 0.4 or 0.6
// on either side), the cap of the turned sensor 0.96.
TEST(LeastSquaresQuadricIsTaken, ACapIsNotCovered)
{
   const int n = 400;
   const struct {
      const char *name;
      double quaternion[4];
      int axis;        // the cap's, 0 the short one when the quaternion turns nothing
      double lowest;   // of the direction's component along it
      double low, high;   // bounds of the centre's distance over the rms one
      bool covered;
   } cases[] = {{"everywhere", {0.9, 0.2, -0.3, 0.25}, 0, -1.0, 0.0, 0.1, true},
                {"turned_cap", {0.9, 0.2, -0.3, 0.25}, 0, 0.5, 0.6, 1.0, false},
                {"cap_of_68_percent", {1, 0, 0, 0}, 1, -0.35, 0.42, 0.48, true},
                {"cap_of_60_percent", {1, 0, 0, 0}, 1, -0.2, 0.52, 0.58, false},
                {"quarter", {1, 0, 0, 0}, 0, 0.5, 0.51, 0.55, false}};
   const double thick[3] = {1, 1, 1};
   for (const auto &c : cases) {
      const double *turn = c.quaternion;
      const EllipsoidShape flat = {{3.0, -2.0, 1.0}, {1.0, 2.2, 2.2}, {turn[0], turn[1], turn[2], turn[3]}};
      Sequence sequence(5);
      Measurements m;
      double s[9];
      flat.Rotated(flat.semi_axes, s);
      while (m.Count() < n) {
         double u[3];
         sequence.Direction(u);
         if (u[c.axis] < c.lowest) continue;
         m.Add(flat.centre[0] + s[0] * u[0] + s[1] * u[1] + s[2] * u[2] + 1e-2 * sequence.Normal(),
               flat.centre[1] + s[3] * u[0] + s[4] * u[1] + s[5] * u[2] + 1e-2 * sequence.Normal(),
               flat.centre[2] + s[6] * u[0] + s[7] * u[1] + s[8] * u[2] + 1e-2 * sequence.Normal());
      }
      const NormalisedShape shape = NormalisedReadingsOf(flat, m);
      double c10[10], centre[3], offset = 0.0, spread = 0.0;
      ASSERT_TRUE(LeastSquaresQuadricIsEllipsoid(shape.coefficients, c10, centre));
      for (int k = 0; k < 3; k++) {
         offset += centre[k] * centre[k];
         spread += shape.readings.Covariance(k, k) / n;
      }
      const double ratio = std::sqrt(offset / spread);
      ASSERT_GT(ratio, c.low) << c.name;
      ASSERT_LT(ratio, c.high) << c.name;
      // A constrained quadric three times as far off as the shape's own:
      // between a sphere and the shape's quadric.
      double sphere[10], between[10];
      for (int k = 0; k < 10; k++) sphere[k] = k < 3 ? 1.0 : 0.0;
      sphere[9] = -1.0;
      const double own = ScatterAboutQuadric(shape.readings, shape.coefficients, n);
      const auto scatter_ratio = [&](double t) {
         for (int k = 0; k < 10; k++)
            between[k] = (1 - t) * shape.coefficients[k] + t * sphere[k];
         return ScatterAboutQuadric(shape.readings, between, n) / own;
      };
      double low = 0.0, high = 1.0;
      ASSERT_GT(scatter_ratio(high), 3.0);
      for (int step = 0; step < 60; step++) {
         const double middle = (low + high) / 2;
         (scatter_ratio(middle) > 3.0 ? high : low) = middle;
      }
      scatter_ratio(high);
      double q[10];
      for (int k = 0; k < 10; k++) q[k] = shape.coefficients[k];
      EXPECT_EQ(LeastSquaresQuadricIsTaken(q, between, false, shape.readings, thick, n, n),
                c.covered)
         << c.name;
   }
}

} // namespace

namespace {

// n readings whose axis spans [0, 1] (negated for the smallest side): the
// last held of them at 1, the others spread evenly up to 1 - gap; the
// other two axes span [0, 1] too, the held readings evenly over [0, spread]
// of them.
struct HeldAxis {
   int n, held;
   double gap, spread;
   int axis = 0;
   double side = 1.0;
};

Measurements HeldReadings(const HeldAxis &c)
{
   const int free = c.n - c.held;
   Measurements m;
   for (int i = 0; i < c.n; i++) {
      double h[3];
      const bool held = i >= free;
      const double across = held ? c.spread * (i - free) / (c.held - 1)
                                 : (double)(i * 13 % free) / (free - 1);
      for (int k = 0; k < 3; k++) h[k] = across;
      h[c.axis] = c.side * (held ? 1.0 : (1.0 - c.gap) * i / (free - 1));
      m.Add(h[0], h[1], h[2]);
   }
   return m;
}

// Saturated where at least 2 % of the readings hold an axis's largest or
// smallest value, more than five times the n * gap / extent that chance
// puts there (at least two), spread across a tenth of another axis's
// extent; the first such axis is named with its value.
TEST(SaturatedAxis, ShareOverChanceAndSpreadAcrossThePlane)
{
   const struct {
      const char *name;
      HeldAxis readings;
      bool saturated;
   } cases[] = {
      {"twenty_of_1000", {1000, 20, 1e-4, 0.5}, true},
      {"nineteen_of_1000", {1000, 19, 1e-4, 0.5}, false},
      {"eleven_of_500", {500, 11, 1e-4, 0.5}, true},
      {"ten_of_500_where_chance_gives_at_least_two", {500, 10, 1e-4, 0.5}, false},
      {"just_above_five_times_chance", {1000, 50, 0.0099, 0.5}, true},
      {"just_below_it", {1000, 50, 0.0101, 0.5}, false},
      {"spread_across_the_plane", {1000, 50, 1e-4, 0.101}, true},
      {"at_one_point_of_it", {1000, 50, 1e-4, 0.099}, false},
      {"y_at_its_smallest", {1000, 50, 1e-4, 0.5, 1, -1.0}, true},
      {"z_at_its_largest", {1000, 50, 1e-4, 0.5, 2, 1.0}, true},
   };
   for (const auto &c : cases) {
      const Measurements m = HeldReadings(c.readings);
      Saturation saturation = {-1, 0.0};
      EXPECT_EQ(SaturatedAxis(m.Readings(), m.Count(), saturation), c.saturated) << c.name;
      if (c.saturated) {
         EXPECT_EQ(saturation.axis, c.readings.axis) << c.name;
         EXPECT_EQ(saturation.value, c.readings.side) << c.name;
      }
   }
   // Held in x at its largest and in z at its smallest: x is named.
   Measurements both = HeldReadings({1000, 50, 1e-4, 0.5});
   for (int i = 0; i < 50; i++) both.z[i * 7] = -1.0;
   Saturation saturation = {-1, 0.0};
   ASSERT_TRUE(SaturatedAxis(both.Readings(), both.Count(), saturation));
   EXPECT_EQ(saturation.axis, 0);
   EXPECT_EQ(saturation.value, 1.0);
}

// Two or more readings at exactly (0, 0, 0) are dropout lines where they
// outnumber the other readings within four times the scatter of the origin
// (in the normalised coordinates: here the scatter is 1 and the readings
// are halved); the first is named.
TEST(DropoutLines, TwoOrMoreZerosOutnumberingTheReadingsAboutThem)
{
   const struct {
      const char *name;
      int zeros;
      std::vector<double> neighbours;   // their distances from the origin
      bool dropout;
   } cases[] = {
      {"one_zero_line", 1, {}, false},
      {"two_zero_lines", 2, {}, true},
      {"outnumbering_one_reading_about_them", 2, {7.99}, true},
      {"as_many_as_the_readings_about_them", 2, {7.99, -7.99}, false},
      {"those_beyond_four_times_the_scatter", 2, {8.01, -8.01}, true},
      {"three_among_two", 3, {7.99, -7.99}, true},
   };
   NormalisedReadings normalised = {};
   normalised.exponent = 1;
   for (const auto &c : cases) {
      Measurements m = Sphere(300, 20.0, 30.0, 0.0, 0.0);
      for (size_t k = 0; k < c.neighbours.size(); k++) {
         m.x[100 + k] = c.neighbours[k];
         m.y[100 + k] = m.z[100 + k] = 0.0;
      }
      for (int k = 0; k < c.zeros; k++) {
         m.x[17 + 50 * k] = -0.0;
         m.y[17 + 50 * k] = m.z[17 + 50 * k] = 0.0;
      }
      int first = -1;
      EXPECT_EQ(DropoutLines(m.Readings(), m.Count(), normalised, 1.0, first), c.dropout) << c.name;
      if (c.dropout) {
         EXPECT_EQ(first, 17) << c.name;
      }
   }
}

} // namespace
