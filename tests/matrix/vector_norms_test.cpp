/*
 * Tests the L1, L2 and max norms of real vectors and the matching metrics, each a norm of x - y.
 * There are general forms that take n and fixed 2d and 3d forms. Results are compared with Same
 * from exact_doubles, so a sign of zero or a NaN must match as well as the value. The metric forms
 * are checked through shifted inputs x = v + y, so a single table of expected norms serves every
 * form. Further tests pin down the order of summation, where a NaN ends up in the max norms, NaN
 * spreading through sums, and the +0.0 result for n <= 0.
 */
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "exact_doubles.h"
#include "matrix_routines.h"

namespace {

// 2^53: above it the spacing of doubles is 2, so adding 1 rounds away. 2^27 squares to 2^54, where
// the spacing is 4.
const double kTwo53 = 9007199254740992.0;
const double kTwo27 = 134217728.0;

// Any n other than 2 goes to the 3d form; the callers pass only 2 or 3.
double l1_fixed(const double *v, int n) { return n == 2 ? Vector_L1_Norm_2d(v) : Vector_L1_Norm_3d(v); }
double max_fixed(const double *v, int n) { return n == 2 ? Vector_Max_Norm_2d(v) : Vector_Max_Norm_3d(v); }
double l1_metric_fixed(const double *x, const double *y, int n)
{
   return n == 2 ? Vector_L1_Norm_Metric_2d(x, y) : Vector_L1_Norm_Metric_3d(x, y);
}
double l2_metric_fixed(const double *x, const double *y, int n)
{
   return n == 2 ? Vector_L2_Norm_Metric_2d(x, y) : Vector_L2_Norm_Metric_3d(x, y);
}
double max_metric_fixed(const double *x, const double *y, int n)
{
   return n == 2 ? Vector_Max_Norm_Metric_2d(x, y) : Vector_Max_Norm_Metric_3d(x, y);
}

// The metric routines get x = v + y for a y whose sums and differences are
// exact here, so they must give the norms of v.
std::vector<double> shifted(const std::vector<double> &v, const std::vector<double> &y)
{
   // Uses only v.size() entries of y, so y must be at least that long.
   std::vector<double> x(v.size());
   for (size_t i = 0; i < v.size(); i++) x[i] = v[i] + y[i];
   return x;
}

struct NormCase {
   std::vector<double> v;
   double l1, l2, max;
};

}  // namespace

TEST(RealVectorNorms, EveryFormOnSmallVectors)
{
   const NormCase cases[] = {
      {{3, -4}, 7, 5, 4},
      {{-4, 3}, 7, 5, 4},
      {{2, -6, 3}, 11, 7, 6},
      {{-6, 2, 3}, 11, 7, 6},
      {{1, 2, -2}, 5, 3, 2},
      {{-0.0, 0.0, -0.0}, 0.0, 0.0, 0.0},
      {{1e200, -1}, 1e200, INFINITY, 1e200},        // the square leaves the double range
      {{1, -INFINITY, 2}, INFINITY, INFINITY, INFINITY},
   };
   // For the zero case x is (1, -2, 0.5), and x - y gives back +0.0 in every place, so the metrics
   // must return +0.0.
   const std::vector<double> y = {1, -2, 0.5};
   for (const NormCase &c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.v));
      const int n = (int)c.v.size();
      const double *v = c.v.data();
      const std::vector<double> x = shifted(c.v, y);
      EXPECT_TRUE(Same(Vector_L1_Norm(v, n), c.l1));
      EXPECT_TRUE(Same(l1_fixed(v, n), c.l1));
      EXPECT_TRUE(Same(Vector_L1_Norm_Metric(x.data(), y.data(), n), c.l1));
      EXPECT_TRUE(Same(l1_metric_fixed(x.data(), y.data(), n), c.l1));
      EXPECT_TRUE(Same(Vector_L2_Norm(v, n), c.l2));
      EXPECT_TRUE(Same(Vector_L2_Norm_Metric(x.data(), y.data(), n), c.l2));
      EXPECT_TRUE(Same(l2_metric_fixed(x.data(), y.data(), n), c.l2));
      EXPECT_TRUE(Same(Vector_Max_Norm(v, n), c.max));
      EXPECT_TRUE(Same(max_fixed(v, n), c.max));
      EXPECT_TRUE(Same(Vector_Max_Norm_Metric(x.data(), y.data(), n), c.max));
      EXPECT_TRUE(Same(max_metric_fixed(x.data(), y.data(), n), c.max));
   }
}

TEST(RealVectorNorms, MetricOfAVectorWithItselfIsZero)
{
   // Each difference is exactly +0.0, so neither the 1e300 nor the subnormal 3e-310 can overflow
   // or underflow a square.
   const double v[] = {1.5, -1e300, 3e-310};
   EXPECT_TRUE(Same(Vector_L1_Norm_Metric(v, v, 3), 0.0));
   EXPECT_TRUE(Same(Vector_L1_Norm_Metric_3d(v, v), 0.0));
   EXPECT_TRUE(Same(Vector_L2_Norm_Metric(v, v, 3), 0.0));
   EXPECT_TRUE(Same(Vector_L2_Norm_Metric_2d(v, v), 0.0));
   EXPECT_TRUE(Same(Vector_Max_Norm_Metric(v, v, 3), 0.0));
   EXPECT_TRUE(Same(Vector_Max_Norm_Metric_3d(v, v), 0.0));
}

// 2^53 + 1 rounds back to 2^53, so adding the small terms one by one to the
// large one loses them, while adding them first keeps them.
TEST(RealVectorNorms, SumsRunFromTheFirstElement)
{
   std::vector<double> big_first = {kTwo27, 1, 1, 1, 1, 1, 1, 1, 1};
   std::vector<double> big_last = {1, 1, 1, 1, 1, 1, 1, 1, kTwo27};
   const std::vector<double> zeros(9, 0.0);
   // In big_last the eight 1s sum to 8 first, and 2^54 + 8 is exact because 8 is a multiple of the
   // spacing 4. Its square root is about 2^27 + 8 / 2^28 = 2^27 + 2^-25. In big_first each 1 added
   // to 2^54 rounds away, which leaves exactly 2^27.
   const double grown = kTwo27 + 0x1p-25;   // sqrt(2^54 + 8), rounded
   struct Case {
      const char *what;
      double value, expected;
   } cases[] = {
      {"L1 large first", Vector_L1_Norm(std::vector<double>{kTwo53, 1, 1}.data(), 3), kTwo53},
      {"L1 large last", Vector_L1_Norm(std::vector<double>{1, 1, kTwo53}.data(), 3), kTwo53 + 2},
      {"L1 3d large first", Vector_L1_Norm_3d(std::vector<double>{kTwo53, 1, 1}.data()), kTwo53},
      {"L1 3d large last", Vector_L1_Norm_3d(std::vector<double>{1, 1, kTwo53}.data()), kTwo53 + 2},
      {"L1 metric large first",
       Vector_L1_Norm_Metric(std::vector<double>{kTwo53, -1, 1}.data(), zeros.data(), 3), kTwo53},
      {"L1 metric 3d large last",
       Vector_L1_Norm_Metric_3d(std::vector<double>{1, -1, kTwo53}.data(), zeros.data()), kTwo53 + 2},
      {"L2 large first", Vector_L2_Norm(big_first.data(), 9), kTwo27},
      {"L2 large last", Vector_L2_Norm(big_last.data(), 9), grown},
      {"L2 metric large first", Vector_L2_Norm_Metric(big_first.data(), zeros.data(), 9), kTwo27},
      {"L2 metric large last", Vector_L2_Norm_Metric(big_last.data(), zeros.data(), 9), grown},
   };
   for (const Case &c : cases) EXPECT_TRUE(Same(c.value, c.expected)) << c.what;
}

// The general forms keep a running maximum that a NaN never enters; the
// fixed-size forms follow pick(p, q) = p > q ? p : q as nested per routine.
TEST(RealVectorNorms, NanPositionsInTheMaxNorms)
{
   struct Case {
      std::vector<double> v;
      double general, fixed;
   } cases[] = {
      {{NAN, 2}, 2, 2},
      {{2, NAN}, 2, NAN},
      {{NAN, 1, 2}, 2, 2},
      {{1, NAN, 2}, 2, NAN},
      {{3, NAN, 2}, 3, NAN},
      {{1, 2, NAN}, 2, 2},
      {{3, 2, NAN}, 3, 3},
   };
   const std::vector<double> zeros(3, 0.0);
   for (const Case &c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.v));
      const int n = (int)c.v.size();
      EXPECT_TRUE(Same(Vector_Max_Norm(c.v.data(), n), c.general));
      EXPECT_TRUE(Same(Vector_Max_Norm_Metric(c.v.data(), zeros.data(), n), c.general));
      EXPECT_TRUE(Same(max_fixed(c.v.data(), n), c.fixed));
      EXPECT_TRUE(Same(max_metric_fixed(c.v.data(), zeros.data(), n), c.fixed));
   }
   // With nothing but a NaN, the running maximum keeps its +0.0 start.
   const double only_nan = NAN;
   EXPECT_TRUE(Same(Vector_Max_Norm(&only_nan, 1), 0.0));
   EXPECT_TRUE(Same(Vector_Max_Norm_Metric(&only_nan, zeros.data(), 1), 0.0));
}

// With a NaN everywhere the result is the NaN that pick returns last.
TEST(RealVectorNorms, WhichNanTheFixedSizeMaxNormsReturn)
{
   // Three NaNs with distinct payloads; bits_of compares the exact bits, so it shows which operand
   // pick passed through.
   const double v[] = {tagged_nan(1), tagged_nan(2), tagged_nan(3)};
   const double zeros[] = {0, 0, 0};
   EXPECT_EQ(bits_of(Vector_Max_Norm_2d(v)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_3d(v)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_Metric_2d(v, zeros)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_Metric_3d(v, zeros)), bits_of(tagged_nan(2)));
}

TEST(RealVectorNorms, NanMakesEverySumNan)
{
   // Unlike the general max norm, every sum and square root carries the NaN through.
   const double v[] = {1, NAN, 2};
   const double zeros[] = {0, 0, 0};
   EXPECT_TRUE(isnan(Vector_L1_Norm(v, 3)));
   EXPECT_TRUE(isnan(Vector_L1_Norm_3d(v)));
   EXPECT_TRUE(isnan(Vector_L2_Norm(v, 3)));
   EXPECT_TRUE(isnan(Vector_L1_Norm_Metric_3d(v, zeros)));
   EXPECT_TRUE(isnan(Vector_L2_Norm_Metric_3d(v, zeros)));
}

// A general form with n <= 0 returns +0.0 and must not read the array.
TEST(RealVectorNorms, EmptyOrNegativeLengthGivesZero)
{
   // A negative n is treated like zero, and the null pointers show that nothing is read.
   for (int n : {0, -1, -5}) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(Same(Vector_L1_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(Vector_L2_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(Vector_Max_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(Vector_L1_Norm_Metric(nullptr, nullptr, n), 0.0));
      EXPECT_TRUE(Same(Vector_L2_Norm_Metric(nullptr, nullptr, n), 0.0));
      EXPECT_TRUE(Same(Vector_Max_Norm_Metric(nullptr, nullptr, n), 0.0));
   }
}
