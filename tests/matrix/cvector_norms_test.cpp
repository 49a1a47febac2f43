#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "exact_doubles.h"
#include "matrix_routines.h"

namespace {

typedef double _Complex complex_t;
typedef std::vector<complex_t> cvector;

const double kTwo53 = 9007199254740992.0;
const double kTwo27 = 134217728.0;

double l1_fixed(const complex_t *z, int n) { return n == 2 ? CVector_L1_Norm_2d(z) : CVector_L1_Norm_3d(z); }
double l2_fixed(const complex_t *z, int n) { return n == 2 ? CVector_L2_Norm_2d(z) : CVector_L2_Norm_3d(z); }
double max_fixed(const complex_t *z, int n) { return n == 2 ? CVector_Max_Norm_2d(z) : CVector_Max_Norm_3d(z); }
double l1_metric_fixed(const complex_t *z, const complex_t *w, int n)
{
   return n == 2 ? CVector_L1_Norm_Metric_2d(z, w) : CVector_L1_Norm_Metric_3d(z, w);
}
double l2_metric_fixed(const complex_t *z, const complex_t *w, int n)
{
   return n == 2 ? CVector_L2_Norm_Metric_2d(z, w) : CVector_L2_Norm_Metric_3d(z, w);
}
double max_metric_fixed(const complex_t *z, const complex_t *w, int n)
{
   return n == 2 ? CVector_Max_Norm_Metric_2d(z, w) : CVector_Max_Norm_Metric_3d(z, w);
}

// The metric routines get z = v + w for a w whose sums and differences are
// exact here, so they must give the norms of v.
cvector shifted(const cvector &v, const cvector &w)
{
   cvector z(v.size());
   for (size_t i = 0; i < v.size(); i++) z[i] = cx(__real__ v[i] + __real__ w[i], __imag__ v[i] + __imag__ w[i]);
   return z;
}

struct NormCase {
   const char *what;
   cvector z;
   double l1, l2, max;
};

}  // namespace

TEST(ComplexVectorNorms, EveryFormOnSmallVectors)
{
   const NormCase cases[] = {
      {"3+4i, 6i", {cx(3, 4), cx(0, 6)}, 11, sqrt(61.0), 6},
      {"6i, 3+4i", {cx(0, 6), cx(3, 4)}, 11, sqrt(61.0), 6},
      {"3+4i, 0, 5-12i", {cx(3, 4), cx(0, 0), cx(5, -12)}, 18, sqrt(194.0), 13},
      {"-5-12i, 3-4i, 0", {cx(-5, -12), cx(3, -4), cx(0, 0)}, 18, sqrt(194.0), 13},
      {"signed zeros", {cx(-0.0, -0.0), cx(0.0, -0.0), cx(-0.0, 0.0)}, 0.0, 0.0, 0.0},
      // The square leaves the double range; the modulus does not.
      {"1e200, i", {cx(1e200, 0), cx(0, 1)}, 1e200, INFINITY, INFINITY},
      // An infinite part outweighs a NaN one in the modulus and in the
      // platform's complex product alike (re * re + im * im would be NaN).
      {"inf+NaN i, 1", {cx(INFINITY, NAN), cx(1, 0)}, INFINITY, INFINITY, INFINITY},
      {"1, NaN-inf i, 2i", {cx(1, 0), cx(NAN, -INFINITY), cx(0, 2)}, INFINITY, INFINITY, INFINITY},
   };
   const cvector w = {cx(1, 1), cx(-2, 0.5), cx(0.5, -3)};
   for (const NormCase &c : cases) {
      SCOPED_TRACE(c.what);
      const int n = (int)c.z.size();
      const complex_t *z = c.z.data();
      const cvector shifted_z = shifted(c.z, w);
      const complex_t *sz = shifted_z.data();
      EXPECT_TRUE(Same(CVector_L1_Norm(z, n), c.l1));
      EXPECT_TRUE(Same(l1_fixed(z, n), c.l1));
      EXPECT_TRUE(Same(CVector_L1_Norm_Metric(sz, w.data(), n), c.l1));
      EXPECT_TRUE(Same(l1_metric_fixed(sz, w.data(), n), c.l1));
      EXPECT_TRUE(Same(CVector_L2_Norm(z, n), c.l2));
      EXPECT_TRUE(Same(l2_fixed(z, n), c.l2));
      EXPECT_TRUE(Same(CVector_L2_Norm_Metric(sz, w.data(), n), c.l2));
      EXPECT_TRUE(Same(l2_metric_fixed(sz, w.data(), n), c.l2));
      EXPECT_TRUE(Same(CVector_Max_Norm(z, n), c.max));
      EXPECT_TRUE(Same(max_fixed(z, n), c.max));
      EXPECT_TRUE(Same(CVector_Max_Norm_Metric(sz, w.data(), n), c.max));
      EXPECT_TRUE(Same(max_metric_fixed(sz, w.data(), n), c.max));
   }
}

TEST(ComplexVectorNorms, MetricOfAVectorWithItselfIsZero)
{
   const complex_t z[] = {cx(1.5, -2), cx(-1e300, 3e-310), cx(0, 7)};
   EXPECT_TRUE(Same(CVector_L1_Norm_Metric(z, z, 3), 0.0));
   EXPECT_TRUE(Same(CVector_L1_Norm_Metric_2d(z, z), 0.0));
   EXPECT_TRUE(Same(CVector_L2_Norm_Metric(z, z, 3), 0.0));
   EXPECT_TRUE(Same(CVector_L2_Norm_Metric_3d(z, z), 0.0));
   EXPECT_TRUE(Same(CVector_Max_Norm_Metric(z, z, 3), 0.0));
   EXPECT_TRUE(Same(CVector_Max_Norm_Metric_3d(z, z), 0.0));
}

// The general forms sum from the last element down, the fixed-size forms from
// the first: 2^53 + 1 rounds back to 2^53, so small terms added one by one to
// the large one are lost and added first are kept.
TEST(ComplexVectorNorms, SummationOrder)
{
   const cvector big_first = {cx(kTwo53, 0), cx(0, 1), cx(-1, 0)};
   const cvector big_last = {cx(0, 1), cx(-1, 0), cx(0, kTwo53)};
   cvector nine_big_first(9, cx(0, 1)), nine_big_last(9, cx(1, 0));
   nine_big_first[0] = cx(kTwo27, 0);
   nine_big_last[8] = cx(0, kTwo27);
   const cvector zeros(9, cx(0, 0));
   const double grown = kTwo27 + 0x1p-25;   // sqrt(2^54 + 8), rounded
   struct Case {
      const char *what;
      double value, expected;
   } cases[] = {
      {"L1 big first", CVector_L1_Norm(big_first.data(), 3), kTwo53 + 2},
      {"L1 big last", CVector_L1_Norm(big_last.data(), 3), kTwo53},
      {"L1 3d big first", CVector_L1_Norm_3d(big_first.data()), kTwo53},
      {"L1 3d big last", CVector_L1_Norm_3d(big_last.data()), kTwo53 + 2},
      {"L1 metric big first", CVector_L1_Norm_Metric(big_first.data(), zeros.data(), 3), kTwo53 + 2},
      {"L1 metric 3d big last", CVector_L1_Norm_Metric_3d(big_last.data(), zeros.data()), kTwo53 + 2},
      {"L2 big first", CVector_L2_Norm(nine_big_first.data(), 9), grown},
      {"L2 big last", CVector_L2_Norm(nine_big_last.data(), 9), kTwo27},
      {"L2 metric big first", CVector_L2_Norm_Metric(nine_big_first.data(), zeros.data(), 9), grown},
      {"L2 metric big last", CVector_L2_Norm_Metric(nine_big_last.data(), zeros.data(), 9), kTwo27},
   };
   for (const Case &c : cases) EXPECT_TRUE(Same(c.value, c.expected)) << c.what;
}

// The general forms keep a running maximum of squared moduli that a NaN never
// enters; the fixed-size forms follow pick(p, q) = p > q ? p : q, nested as
// pick(s(z0), s(z1)) and pick(s(z2), pick(s(z0), s(z1))).
TEST(ComplexVectorNorms, NanPositionsInTheMaxNorms)
{
   const complex_t nan = cx(NAN, 0);
   struct Case {
      const char *what;
      cvector z;
      double general, fixed;
   } cases[] = {
      {"NaN, 2", {nan, cx(2, 0)}, 2, 2},
      {"2, NaN", {cx(0, 2), nan}, 2, NAN},
      {"NaN, 1, 2", {nan, cx(1, 0), cx(0, 2)}, 2, 2},
      {"1, NaN, 2", {cx(1, 0), nan, cx(2, 0)}, 2, NAN},
      {"1, 2, NaN", {cx(1, 0), cx(2, 0), nan}, 2, 2},
      {"3, 2, NaN", {cx(0, 3), cx(2, 0), nan}, 3, 3},
   };
   const cvector zeros(3, cx(0, 0));
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      const int n = (int)c.z.size();
      EXPECT_TRUE(Same(CVector_Max_Norm(c.z.data(), n), c.general));
      EXPECT_TRUE(Same(CVector_Max_Norm_Metric(c.z.data(), zeros.data(), n), c.general));
      EXPECT_TRUE(Same(max_fixed(c.z.data(), n), c.fixed));
      EXPECT_TRUE(Same(max_metric_fixed(c.z.data(), zeros.data(), n), c.fixed));
   }
   EXPECT_TRUE(Same(CVector_Max_Norm(&nan, 1), 0.0));
}

TEST(ComplexVectorNorms, NanMakesEverySumNan)
{
   const complex_t z[] = {cx(1, 0), cx(2, NAN), cx(0, 3)};
   const complex_t zeros[] = {cx(0, 0), cx(0, 0), cx(0, 0)};
   EXPECT_TRUE(isnan(CVector_L1_Norm(z, 3)));
   EXPECT_TRUE(isnan(CVector_L1_Norm_3d(z)));
   EXPECT_TRUE(isnan(CVector_L2_Norm(z, 3)));
   EXPECT_TRUE(isnan(CVector_L2_Norm_3d(z)));
   EXPECT_TRUE(isnan(CVector_L1_Norm_Metric(z, zeros, 3)));
   EXPECT_TRUE(isnan(CVector_L2_Norm_Metric_2d(z + 1, zeros)));
}

// A general form with n <= 0 returns +0.0 and must not read the array.
TEST(ComplexVectorNorms, EmptyOrNegativeLengthGivesZero)
{
   for (int n : {0, -1, -5}) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(Same(CVector_L1_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CVector_L2_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CVector_Max_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CVector_L1_Norm_Metric(nullptr, nullptr, n), 0.0));
      EXPECT_TRUE(Same(CVector_L2_Norm_Metric(nullptr, nullptr, n), 0.0));
      EXPECT_TRUE(Same(CVector_Max_Norm_Metric(nullptr, nullptr, n), 0.0));
   }
}
