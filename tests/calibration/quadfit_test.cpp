/*
 * Tests the quadfit ellipsoid fit and the ecorrect correction, each fit going through RunQuadfit,
 * which copies the two results into vectors and frees them. Parameterised suites check accuracy on
 * the ellipsoid table, the pinned bits of every fittable set, NaN results for unfittable sets in
 * three unit scales, the handling of odd field norms and the symmetric square root for repeated
 * axes. Separate tests check null results for refused counts, concurrent fits against sequential
 * ones bit for bit, and ecorrect's arithmetic and its reading of aliased inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "ellipsoid.h"
#include "measurement_sets.h"
#include "quadfit.h"

namespace {

// Owned copies of the 3 bias and 9 correction values, so results can be compared after quadfit's
// buffers have been freed.
struct Fit {
   std::vector<double> bias, correction;
};

Fit RunQuadfit(double field_norm, std::vector<double> &x, std::vector<double> &y,
               std::vector<double> &z)
{
   // Starting from null means the checks below fail, rather than read garbage, if quadfit leaves a
   // result unset.
   double *bias = nullptr, *correction = nullptr;
   quadfit(field_norm, x.data(), y.data(), z.data(), (int)x.size(), &bias, &correction);
   EXPECT_NE(bias, nullptr);
   EXPECT_NE(correction, nullptr);
   // The results are copied first and then released with free, as buffers the caller owns.
   Fit fit{std::vector<double>(bias, bias + 3), std::vector<double>(correction, correction + 9)};
   free(bias);
   free(correction);
   return fit;
}

Fit RunQuadfit(double field_norm, Measurements &m)
{
   return RunQuadfit(field_norm, m.x, m.y, m.z);
}

// An empty vector counts as all NaN.
bool AllNaN(const std::vector<double> &v)
{
   for (double e : v)
      if (!std::isnan(e)) return false;
   return true;
}

class QuadfitOnEllipsoid : public ::testing::TestWithParam<Ellipsoid> {};

// Each table ellipsoid gives 300 readings, which must yield its centre, its expected correction
// matrix and corrected readings of length field_norm, all to about 1e-9.
TEST_P(QuadfitOnEllipsoid, FindsCentreAndSquareRootAndCalibratesToTheFieldNorm)
{
   const Ellipsoid &e = GetParam();
   const double field_norm = 50.0;
   std::vector<double> x, y, z;
   e.Points(300, x, y, z);
   const Fit fit = RunQuadfit(field_norm, x, y, z);

   // The bias tolerance grows with the centre's distance: a semi-axis of 48 and centre (12.5, -30,
   // 7.25) give scale 97.75, so the tolerance is about 9.8e-8.
   const double scale = e.semi_axes[0] + std::fabs(e.centre[0]) + std::fabs(e.centre[1]) +
                        std::fabs(e.centre[2]);
   for (int k = 0; k < 3; k++) EXPECT_NEAR(fit.bias[k], e.centre[k], 1e-9 * scale) << k;
   const std::vector<double> expected = e.Correction(field_norm);
   for (int k = 0; k < 9; k++)
      EXPECT_NEAR(fit.correction[k], expected[k], 1e-9 * std::fabs(expected[0])) << k;

   for (size_t i = 0; i < x.size(); i++) {
      double cx = x[i], cy = y[i], cz = z[i];
      ecorrect(fit.correction.data(), fit.bias.data(), &cx, &cy, &cz);
      EXPECT_NEAR(std::sqrt(cx * cx + cy * cy + cz * cz), field_norm, 1e-9 * field_norm) << i;
   }
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitOnEllipsoid, ::testing::ValuesIn(kEllipsoids),
                         [](const auto &info) { return std::string(info.param.name); });

// Fits of sets of different sizes (500, 600, ... readings) run at once must match, bit for bit,
// the same fits made one after another.
TEST(Quadfit, ConcurrentFitsMatchSequentialOnes)
{
   const int count = (int)(sizeof kEllipsoids / sizeof kEllipsoids[0]);
   std::vector<std::vector<double>> xs(count), ys(count), zs(count);
   std::vector<Fit> sequential(count), concurrent(count);
   for (int k = 0; k < count; k++) {
      kEllipsoids[k].Points(500 + 100 * k, xs[k], ys[k], zs[k]);
      sequential[k] = RunQuadfit(9.81, xs[k], ys[k], zs[k]);
   }
   for (int round = 0; round < 5; round++) {
      std::vector<std::thread> threads;
      for (int k = 0; k < count; k++)
         threads.emplace_back([&, k] { concurrent[k] = RunQuadfit(9.81, xs[k], ys[k], zs[k]); });
      for (auto &t : threads) t.join();
      for (int k = 0; k < count; k++) {
         EXPECT_EQ(0, std::memcmp(concurrent[k].bias.data(), sequential[k].bias.data(),
                                  3 * sizeof(double)));
         EXPECT_EQ(0, std::memcmp(concurrent[k].correction.data(),
                                  sequential[k].correction.data(), 9 * sizeof(double)));
      }
   }
}

// Today's results, which the rule on unfittable data must leave as they are:
// bias, then correction matrix, bit for bit (the same in both flavours). The
// set fifty radii out is solved on normalised readings, which gives its
// exact centre; the flattened one takes the least-squares quadric from the
// scatter summed from the readings, not from the raw scatter's rounding.
const PinnedFit kPinnedFits[] = {
   {"nine_on_tilted_ellipsoid",
    {0x1.9000000000309p+3, -0x1.dfffffffffddcp+4, 0x1.d000000000024p+2},
    {0x1.d5ea16b7ace26p-1, 0x1.4717b9dd4102dp-7, 0x1.59da0273d2e08p-4, 0x1.4717b9dd41007p-7,
     0x1.ba85c8b3ca901p-1, 0x1.e4119150b2e8p-5, 0x1.59da0273d2e06p-4, 0x1.e4119150b2e8p-5,
     0x1.c148dbfb9ee48p-1}},
   {"ten_on_tilted_ellipsoid",
    {0x1.8ffffffffff97p+3, -0x1.e000000000224p+4, 0x1.d0000000004ddp+2},
    {0x1.d5ea16b7accdep-1, 0x1.4717b9dd3a959p-7, 0x1.59da0273d2eeap-4, 0x1.4717b9dd3a946p-7,
     0x1.ba85c8b3ca8ddp-1, 0x1.e4119150b2c68p-5, 0x1.59da0273d2eeap-4, 0x1.e4119150b2c72p-5,
     0x1.c148dbfb9edf7p-1}},
   {"sample_file",
    {0x1.8ff12f671bdaep+3, -0x1.085d2cb881121p+3, 0x1.e022824d5e182p+4},
    {0x1.be1a4aa568aa1p-1, -0x1.5311e3ef85c92p-3, -0x1.f014cecbc32ecp-5, -0x1.5311e3ef85c93p-3,
     0x1.0e0cc91c3db96p+0, 0x1.b524c68edc374p-5, -0x1.f014cecbc32f1p-5, 0x1.b524c68edc37fp-5,
     0x1.db4095244b678p-1}},
   {"noisy_near_sphere",
    {-0x1.ff906d1b65258p+1, 0x1.9f80206407f7cp+2, 0x1.004ce4fcc3bbp+1},
    {0x1.ff49b1ce767b7p-1, -0x1.f70dac8433977p-12, -0x1.aed112a9addb8p-12,
     -0x1.f70dac8433eb9p-12, 0x1.ff4a62d480511p-1, -0x1.a9b15e4dad14ap-15,
     -0x1.aed112a9addb8p-12, -0x1.a9b15e4dad68dp-15, 0x1.ffe7f9bb19db3p-1}},
   {"noisy_small_near_sphere",
    {0x1.4739797043eb6p-6, -0x1.47da09b4fa8e3p-7, 0x1.ec86fb8f6684cp-6},
    {0x1.000377b6e9739p+0, -0x1.1b0fd450ef307p-13, 0x1.91803f97fedd1p-16,
     -0x1.1b0fd450eedc3p-13, 0x1.ff7d1b28b301bp-1, 0x1.95c31694c4af7p-14, 0x1.91803f97fedd1p-16,
     0x1.95c31694c4af7p-14, 0x1.0036bbe253389p+0}},
   {"centre_fifty_radii_out",
    {0x1.ep+5, -0x1.18p+6, 0x1.4p+5},
    {0x1.caf4bd473b045p-1, -0x1.460f0b1dc4ba5p-6, 0x1.25dc472378042p-4, -0x1.460f0b1dc4ba1p-6,
     0x1.c1cd76b67cfa2p-1, -0x1.64a074288f2bep-4, 0x1.25dc472378042p-4, -0x1.64a074288f2c2p-4,
     0x1.ba4e1080ff3b8p-1}},
   {"accelerometer",
    {0x1.9686a27b89647p-4, -0x1.99c044e268cdap-3, 0x1.9732e5c2d2621p-5},
    {0x1.00d1209ca60dep+0, 0x1.7cf7ee4e92909p-10, -0x1.236f546342cc9p-6, 0x1.7cf7ee4e92909p-10,
     0x1.fa8b2258313eep-1, 0x1.962fc3070308p-8, -0x1.236f546342cdfp-6, 0x1.962fc307030aap-8,
     0x1.f0e6ce64d9ee6p-1}},
   {"flattened_one_two_two",
    {0x1.7fffffffffffep+3, -0x1.dfffffffffffep+4, 0x1.bfffffffffffcp+2},
    {0x1.2526e4b770098p+0, -0x1.293725bb80495p-4, -0x1.60f17ccea8591p-2, -0x1.293725bb80495p-4,
     0x1.0949b92ddc022p+0, 0x1.60f17ccea8576p-3, -0x1.60f17ccea8591p-2, 0x1.60f17ccea8576p-3,
     0x1.d18f621ab3f54p+0}},
};

class QuadfitMustStillFit : public ::testing::TestWithParam<FittableSet> {};

TEST_P(QuadfitMustStillFit, GivesTodaysBits)
{
   const FittableSet &set = GetParam();
   // ASSERT stops the test before a missing entry would be dereferenced.
   const PinnedFit *pinned = FindPinned(kPinnedFits, set.name);
   ASSERT_NE(pinned, nullptr);
   Measurements m = set.make();
   // ReadMeasurements returns an empty set when the file cannot be opened, so this guard catches a
   // missing sample file before the bitwise comparison.
   ASSERT_GE(m.Count(), 9);
   const Fit fit = RunQuadfit(set.field_norm, m);
   // memcmp compares bits, so a change of sign on zero or a last-place rounding change counts as a
   // failure.
   EXPECT_EQ(0, std::memcmp(fit.bias.data(), pinned->bias, sizeof pinned->bias));
   EXPECT_EQ(0, std::memcmp(fit.correction.data(), pinned->correction, sizeof pinned->correction));
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitMustStillFit, ::testing::ValuesIn(kFittableSets),
                         [](const auto &info) { return std::string(info.param.name); });

// The rule does not depend on units: the same readings in units a million
// times smaller or larger are judged alike.
const double kUnitScales[] = {1.0, 1e-6, 1e6};

class QuadfitUnfittable : public ::testing::TestWithParam<UnfittableSet> {};

// Every unfittable set must give NaN in all twelve elements at each unit scale. ecorrect with that
// result must then give NaN too.
TEST_P(QuadfitUnfittable, GivesNaNInEveryElement)
{
   for (double scale : kUnitScales) {
      // The set is made afresh for each scale, so scaling never compounds across iterations.
      Measurements m = GetParam().make();
      for (int i = 0; i < m.Count(); i++) {
         m.x[i] *= scale;
         m.y[i] *= scale;
         m.z[i] *= scale;
      }
      // No readings at all give null results (below).
      if (m.Count() == 0) continue;
      // The field norm scales with the readings, keeping the set's geometry the same in every
      // unit.
      const Fit fit = RunQuadfit(48.0 * scale, m);
      EXPECT_TRUE(AllNaN(fit.bias)) << scale;
      EXPECT_TRUE(AllNaN(fit.correction)) << scale;
      double h[3] = {1.0, 2.0, 3.0};
      ecorrect(fit.correction.data(), fit.bias.data(), &h[0], &h[1], &h[2]);
      EXPECT_TRUE(AllNaN({h[0], h[1], h[2]})) << scale;
   }
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitUnfittable, ::testing::ValuesIn(kUnfittableSets),
                         [](const auto &info) { return std::string(info.param.name); });

// b is in the units of the readings and A^-1 has none: in other units b
// scales with them and A^-1 stays as it is, to rounding. Scaled readings are
// rounded, and the worst conditioned set (the centre fifty radii out) turns
// that into a relative change of about 3e-6.
TEST(QuadfitUnfittable, FittableSetsInOtherUnitsStillFit)
{
   for (const FittableSet &set : kFittableSets) {
      Measurements unscaled = set.make();
      const Fit reference = RunQuadfit(set.field_norm, unscaled);
      // The bias tolerance is relative to the larger of the field norm and the biggest bias
      // component. The correction, which has no units, gets an absolute tolerance of 1e-5.
      double size = set.field_norm;
      for (double b : reference.bias) size = std::fmax(size, std::fabs(b));
      for (double scale : kUnitScales) {
         Measurements m = set.make();
         for (int i = 0; i < m.Count(); i++) {
            m.x[i] *= scale;
            m.y[i] *= scale;
            m.z[i] *= scale;
         }
         const Fit fit = RunQuadfit(set.field_norm * scale, m);
         for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fit.bias[k], reference.bias[k] * scale, 1e-5 * size * scale)
               << set.name << " " << scale << " b[" << k << "]";
         for (int k = 0; k < 9; k++)
            EXPECT_NEAR(fit.correction[k], reference.correction[k], 1e-5)
               << set.name << " " << scale << " A^-1[" << k << "]";
      }
   }
}

TEST(QuadfitUnfittable, NonFiniteReadingGivesNaN)
{
   // 1e300 is finite, yet it too must give NaN in every element.
   for (double bad : {double(NAN), double(INFINITY), 1e300}) {
      Measurements m = kTiltedEllipsoid.Points(50, 3);
      m.y[17] = bad;
      const Fit fit = RunQuadfit(48.0, m);
      EXPECT_TRUE(AllNaN(fit.bias)) << bad;
      EXPECT_TRUE(AllNaN(fit.correction)) << bad;
   }
}

// The field norm only scales the correction matrix: one that is NaN,
// infinite or negative gives no calibration at all, and zero (-0 too) gives
// zeros beside the bias that the readings give.
struct FieldNormCase {
   const char *name;
   double field_norm;
   // True when the fit must give the same bias as with norm 48 and an all-zero correction. False
   // when every element must be NaN.
   bool calibrates;
};

const FieldNormCase kFieldNormCases[] = {
   {"nan", NAN, false},
   {"negative_nan", -NAN, false},
   {"infinity", INFINITY, false},
   {"minus_infinity", -INFINITY, false},
   {"negative", -48.0, false},
   {"tiniest_negative", -4.9e-324, false},
   {"zero", 0.0, true},
   {"minus_zero", -0.0, true},
};

void PrintTo(const FieldNormCase &c, std::ostream *os) { *os << c.name; }

class QuadfitFieldNorm : public ::testing::TestWithParam<FieldNormCase> {};

TEST_P(QuadfitFieldNorm, ScalesTheCorrectionOnlyWhenFiniteAndNotNegative)
{
   const FieldNormCase &c = GetParam();
   Measurements m = kTiltedEllipsoid.Points(50, 3);
   const Fit reference = RunQuadfit(48.0, m);
   ASSERT_FALSE(AllNaN(reference.bias));
   // The same readings are fitted with norm 48 and with the case's norm, so the two biases can be
   // compared bit for bit.
   const Fit fit = RunQuadfit(c.field_norm, m);
   if (!c.calibrates) {
      EXPECT_TRUE(AllNaN(fit.bias));
      EXPECT_TRUE(AllNaN(fit.correction));
      return;
   }
   EXPECT_EQ(std::memcmp(fit.bias.data(), reference.bias.data(), 3 * sizeof(double)), 0);
   // EXPECT_EQ against 0.0 also accepts -0.0, since the two compare equal.
   for (int k = 0; k < 9; k++) EXPECT_EQ(fit.correction[k], 0.0) << k;
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitFieldNorm, ::testing::ValuesIn(kFieldNormCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two or three equal eigenvalues of Q: the correction must still be the
// symmetric square root, to the accuracy asked of distinct ones.
struct RepeatedAxes {
   const char *name;
   EllipsoidShape shape;
   // Number of readings drawn from the shape, always with seed 21.
   int count;
};

const RepeatedAxes kRepeatedAxes[] = {
   {"sphere", {{10.0, -5.0, 3.0}, {48.0, 48.0, 48.0}, {1.0, 0.0, 0.0, 0.0}}, 500},
   {"tilted_ellipsoid_of_revolution", {{-7.0, 2.5, 11.0}, {48.0, 48.0, 60.0}, {0.8, 0.3, -0.4, 0.2}}, 400},
   {"sphere_of_nine", {{1.5, 0.25, -2.0}, {30.0, 30.0, 30.0}, {1.0, 0.0, 0.0, 0.0}}, 9},
   {"axes_1e_9_apart", {{4.0, -3.0, 6.0}, {50.0, 50.00000005, 50.0000001}, {0.6, -0.2, 0.7, 0.3}}, 300},
};

void PrintTo(const RepeatedAxes &c, std::ostream *os) { *os << c.name; }

class QuadfitRepeatedAxes : public ::testing::TestWithParam<RepeatedAxes> {};

TEST_P(QuadfitRepeatedAxes, GivesTheSymmetricSquareRoot)
{
   const RepeatedAxes &c = GetParam();
   const double field_norm = 48.0;
   Measurements m = c.shape.Points(c.count, 21);
   const Fit fit = RunQuadfit(field_norm, m);
   // The correction elements scale like field_norm / radius, for example 48 / 30 = 1.6 for the
   // sphere of nine, so the tolerance below follows that size.
   const double radius = c.shape.semi_axes[0];
   for (int k = 0; k < 3; k++)
      EXPECT_NEAR(fit.bias[k], c.shape.centre[k], 1e-9 * radius) << "b" << k;
   double expected[9];
   c.shape.Correction(field_norm, expected);
   for (int k = 0; k < 9; k++)
      EXPECT_NEAR(fit.correction[k], expected[k], 1e-9 * field_norm / radius) << "A^-1 " << k;
   for (int i = 0; i < m.Count(); i++) {
      double h[3] = {m.x[i], m.y[i], m.z[i]};
      ecorrect(fit.correction.data(), fit.bias.data(), &h[0], &h[1], &h[2]);
      EXPECT_NEAR(std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]), field_norm,
                  1e-9 * field_norm)
         << i;
   }
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitRepeatedAxes, ::testing::ValuesIn(kRepeatedAxes),
                         [](const auto &info) { return std::string(info.param.name); });

// Counts of zero or below, and counts whose 10 * n overflows int, must give two null results.
TEST(Quadfit, NoMeasurementsGivesNullResults)
{
   double x = 1.0, y = 2.0, z = 3.0;
   // Counts whose 10 * n overflows int are refused before any reading is read.
   for (int n : {0, -1, -2147483647 - 1, 2147483647 / 10 + 1, 2147483647}) {
      // The results point at live variables beforehand, so the test sees that quadfit really
      // writes null. With only one reading behind each pointer, any read past it would leave the
      // bounds.
      double *bias = &x, *correction = &y;
      quadfit(1.0, &x, &y, &z, n, &bias, &correction);
      EXPECT_EQ(bias, nullptr) << n;
      EXPECT_EQ(correction, nullptr) << n;
   }
}

// ecorrect must give expected = correction * (h - bias), with the correction stored row-major.
struct CorrectCase {
   const char *name;
   double correction[9];
   double bias[3];
   double h[3];
   double expected[3];
};

const CorrectCase kCorrectCases[] = {
   {"identity_zero_bias_unchanged", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0},
    {-3.5, 0.25, 1e300}, {-3.5, 0.25, 1e300}},
   {"identity_subtracts_bias", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, 3}, {5, 5, 5}, {4, 3, 2}},
   {"bias_before_product", {2, 1, 0, 0, 3, 0, 1, 0, -1}, {1, -1, 2}, {2, 1, 4}, {4, 6, -1}},
};

TEST(Ecorrect, Table)
{
   for (const CorrectCase &c : kCorrectCases) {
      double h[3] = {c.h[0], c.h[1], c.h[2]};
      ecorrect(c.correction, c.bias, &h[0], &h[1], &h[2]);
      for (int k = 0; k < 3; k++) EXPECT_EQ(h[k], c.expected[k]) << c.name << " " << k;
   }
}

// With rows (1, 2, 0), (0, 1, 0), (0, 0, 1) and input (3, 3, 5), x becomes 9 and y becomes 3. Had
// y been computed from the x already written, it would be 9.
TEST(Ecorrect, ReadsEveryComponentBeforeWritingAny)
{
   // x and y share one place: the result must come from the input (v, v, z).
   const double correction[9] = {1, 2, 0, 0, 1, 0, 0, 0, 1};
   const double bias[3] = {0, 0, 0};
   double shared = 3.0, z = 5.0;
   ecorrect(correction, bias, &shared, &shared, &z);
   EXPECT_EQ(shared, 3.0);   // row 2 of the product, written last
   EXPECT_EQ(z, 5.0);
   double v[3] = {3.0, 4.0, 5.0};
   ecorrect(correction, bias, &v[0], &v[1], &v[2]);
   // Separate places give row 0 as 3 + 2 * 4 = 11, which confirms the matrix is applied as shown
   // above.
   EXPECT_EQ(v[0], 11.0);
}

} // namespace
