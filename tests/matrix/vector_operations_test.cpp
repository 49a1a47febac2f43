#include <gtest/gtest.h>

#include <math.h>

#include <functional>
#include <vector>

#include "exact_doubles.h"
#include "matrix_routines.h"

namespace {

const double kSentinel = -12345.0;
const double kTwo53 = 9007199254740992.0;

// The vector with a sentinel after its n elements.
std::vector<double> with_sentinel(std::vector<double> v)
{
   v.push_back(kSentinel);
   return v;
}

// One in-place routine on a vector, adapted to (v, scalar, n).
struct InPlace {
   const char *name;
   int n;   // 0: the general form, which takes n; else the fixed size
   std::function<void(double *, double, int)> run;
};

const InPlace kMultiply[] = {
   {"Multiply_Vector_by_Scalar", 0, Multiply_Vector_by_Scalar},
   {"Multiply_2d_Vector_by_Scalar", 2, [](double *v, double x, int) { Multiply_2d_Vector_by_Scalar(v, x); }},
   {"Multiply_3d_Vector_by_Scalar", 3, [](double *v, double x, int) { Multiply_3d_Vector_by_Scalar(v, x); }},
};
const InPlace kDivide[] = {
   {"Divide_Vector_by_Scalar", 0, Divide_Vector_by_Scalar},
   {"Divide_2d_Vector_by_Scalar", 2, [](double *v, double x, int) { Divide_2d_Vector_by_Scalar(v, x); }},
   {"Divide_3d_Vector_by_Scalar", 3, [](double *v, double x, int) { Divide_3d_Vector_by_Scalar(v, x); }},
};
const InPlace kReflect[] = {
   {"Reflect_through_the_Origin", 0, [](double *v, double, int n) { Reflect_through_the_Origin(v, n); }},
   {"Reflect_through_the_Origin_2d", 2, [](double *v, double, int) { Reflect_through_the_Origin_2d(v); }},
   {"Reflect_through_the_Origin_3d", 3, [](double *v, double, int) { Reflect_through_the_Origin_3d(v); }},
};

struct ScalingCase {
   std::vector<double> v;
   double x;
   std::vector<double> expected;
};

// Runs each routine on the first 2 or 3 elements of every case (all three
// elements for the general form) and checks them and the sentinel after them.
void check_in_place(const InPlace (&routines)[3], const std::vector<ScalingCase> &cases)
{
   for (const InPlace &r : routines)
      for (const ScalingCase &c : cases) {
         const int n = r.n == 0 ? (int)c.v.size() : r.n;
         SCOPED_TRACE(::testing::Message() << r.name << " of " << ::testing::PrintToString(c.v)
                                           << " with " << c.x);
         std::vector<double> v = with_sentinel(std::vector<double>(c.v.begin(), c.v.begin() + n));
         r.run(v.data(), c.x, n);
         EXPECT_TRUE(SameVector(v, with_sentinel(std::vector<double>(c.expected.begin(), c.expected.begin() + n))));
      }
}

}  // namespace

TEST(ScaleVectorInPlace, MultiplyByScalar)
{
   check_in_place(kMultiply, {
                                {{1.5, -2, 0}, 4, {6, -8, 0}},
                                {{1, -1, 0}, -0.0, {-0.0, 0.0, -0.0}},
                                {{1e300, -3, 0}, 1e10, {INFINITY, -3e10, 0}},
                             });
}

// One reciprocal, then products: 49 * (1/49) is 0.9999999999999999, and
// 1 / +0.0 = inf turns nonzero elements into infinities and zeros into NaN.
TEST(ScaleVectorInPlace, DivideMultipliesByTheReciprocal)
{
   check_in_place(kDivide, {
                              {{49, 98, 0}, 49, {0.9999999999999999, 1.9999999999999998, 0}},
                              {{3, -6, 1.5}, 0.5, {6, -12, 3}},
                              {{1, -2, 0}, 0.0, {INFINITY, -INFINITY, NAN}},
                              {{1, -2, 0}, -0.0, {-INFINITY, INFINITY, NAN}},
                           });
}

// Negation, not 0 - v: zeros change sign, and so does a NaN.
TEST(ScaleVectorInPlace, ReflectNegates)
{
   check_in_place(kReflect, {
                               {{0.0, -1.5, -0.0}, 0, {-0.0, 1.5, 0.0}},
                               {{INFINITY, 2, 3}, 0, {-INFINITY, -2, -3}},
                            });
   double v[3] = {NAN, 1, kSentinel};
   Reflect_through_the_Origin(v, 2);
   EXPECT_TRUE(signbit(v[0]) && isnan(v[0]));
   Reflect_through_the_Origin_2d(v);
   EXPECT_TRUE(!signbit(v[0]) && isnan(v[0]));
   EXPECT_EQ(v[2], kSentinel);
}

TEST(GeneralVectorForms, LengthZeroOrLessWritesNothing)
{
   double p0[1] = {1}, d[1] = {1};
   for (int n : {0, -1}) {
      SCOPED_TRACE(n);
      double v[2] = {3, 4};
      Zero_Vector(v, n);
      Reflect_through_the_Origin(v, n);
      Multiply_Vector_by_Scalar(v, 2, n);
      Divide_Vector_by_Scalar(v, 0.0, n);
      Ray_in_n_Space(v, p0, d, 2, n);
      Canonical_Basis_Vector(v, 0, n);
      Add_Linear_Combination_to(v, n, 1, 2.0, p0);
      Multiply_Vector_by_Vector(v, n, 1, p0, d);
      Multiply_Vector_by_Vector(v, 1, n, p0, d);
      EXPECT_TRUE(SameVector({v[0], v[1]}, {3, 4}));
   }
}

TEST(ZeroVector, WritesPositiveZerosUpToN)
{
   std::vector<double> v = with_sentinel({-1, NAN, -0.0});
   Zero_Vector(v.data(), 3);
   EXPECT_TRUE(SameVector(v, with_sentinel({0.0, 0.0, 0.0})));
}

TEST(CanonicalBasisVector, IndexInsideOrOutside)
{
   struct Case {
      int i, n;
      std::vector<double> expected;   // the first five places, 7 where untouched
   } cases[] = {
      {2, 4, {0, 0, 1, 0, 7}},
      {0, 4, {1, 0, 0, 0, 7}},
      {3, 4, {0, 0, 0, 1, 7}},
      {4, 4, {0, 0, 0, 0, 7}},
      {-1, 4, {0, 0, 0, 0, 7}},
      {1, 2, {0, 1, 7, 7, 7}},
      {7, 1, {1, 7, 7, 7, 7}},    // a vector of length 1 is (1) whatever i is
      {-3, 1, {1, 7, 7, 7, 7}},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(::testing::Message() << "i = " << c.i << ", n = " << c.n);
      std::vector<double> v(5, 7.0);
      Canonical_Basis_Vector(v.data(), c.i, c.n);
      EXPECT_TRUE(SameVector(v, c.expected));
   }
}

TEST(FixedSizeVectors, AddAndSubtract)
{
   typedef void (*Binary)(double *, const double *, const double *);
   struct Case {
      const char *name;
      Binary run;
      int n;
      std::vector<double> u, v, expected;
   } cases[] = {
      {"Add_Vectors_2d", Add_Vectors_2d, 2, {1, -0.0}, {2.5, -0.0}, {3.5, -0.0}},
      {"Add_Vectors_3d", Add_Vectors_3d, 3, {1, 2, -0.0}, {-4, 0.5, -0.0}, {-3, 2.5, -0.0}},
      {"Subtract_Vectors_2d", Subtract_Vectors_2d, 2, {5, -0.0}, {2, 0.0}, {3, -0.0}},
      {"Subtract_Vectors_3d", Subtract_Vectors_3d, 3, {5, 1, 0.0}, {2, 4, 0.0}, {3, -3, 0.0}},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<double> w = with_sentinel(std::vector<double>(c.n, 99.0));
      c.run(w.data(), c.u.data(), c.v.data());
      EXPECT_TRUE(SameVector(w, with_sentinel(c.expected)));
      // In place: the result replaces the first operand, then the second.
      std::vector<double> u = with_sentinel(c.u), v = with_sentinel(c.v);
      c.run(u.data(), u.data(), c.v.data());
      EXPECT_TRUE(SameVector(u, with_sentinel(c.expected)));
      c.run(v.data(), c.u.data(), v.data());
      EXPECT_TRUE(SameVector(v, with_sentinel(c.expected)));
   }
}

// The Part's expressions, summed in element order without a 0.0 start: the
// products of a zero vector with a negative one sum to -0.0.
TEST(FixedSizeVectors, InnerProducts)
{
   const double u[3] = {1, 2, 3}, v[3] = {4, 5, 6};
   EXPECT_TRUE(Same(Inner_Product_2d(u, v), 14));
   EXPECT_TRUE(Same(Inner_Product_3d(u, v), 32));
   const double big[3] = {kTwo53, 1, 1}, ones[3] = {1, 1, 1}, big_last[3] = {1, 1, kTwo53};
   EXPECT_TRUE(Same(Inner_Product_3d(big, ones), kTwo53));
   EXPECT_TRUE(Same(Inner_Product_3d(big_last, ones), kTwo53 + 2));
   const double negative[3] = {-1, -2, -3}, zeros[3] = {0, 0, 0};
   EXPECT_TRUE(Same(Inner_Product_2d(negative, zeros), -0.0));
   EXPECT_TRUE(Same(Inner_Product_3d(negative, zeros), -0.0));
}

TEST(Rays, PointAtParameter)
{
   const double p0[3] = {1, 2, 3}, d[3] = {0.5, -1, 2};
   std::vector<double> p = with_sentinel({0, 0, 0});
   Ray_in_2_Space(p.data(), p0, d, 2);
   EXPECT_TRUE(SameVector(p, with_sentinel({2, 0, 0})));
   EXPECT_EQ(Ray_in_3_Space(p.data(), p0, d, 2), p.data());
   EXPECT_TRUE(SameVector(p, with_sentinel({2, 0, 7})));
   p = with_sentinel({0, 0, 0});
   Ray_in_n_Space(p.data(), p0, d, -4, 3);
   EXPECT_TRUE(SameVector(p, with_sentinel({-1, 6, -5})));
   // In place on the start point.
   std::vector<double> q = with_sentinel({1, 2, 3});
   Ray_in_3_Space(q.data(), q.data(), d, 2);
   EXPECT_TRUE(SameVector(q, with_sentinel({2, 0, 7})));
}

// Ray_in_n_Space runs from the last element down, which shows when the point
// overlaps the start point one place further on.
TEST(Rays, GeneralFormRunsFromTheLastElement)
{
   double buffer[5] = {10, 20, 30, 40, kSentinel};
   const double d[3] = {1, 1, 1};
   Ray_in_n_Space(buffer + 1, buffer, d, 1, 3);
   EXPECT_TRUE(SameVector({buffer, buffer + 5}, {10, 11, 21, 31, kSentinel}));
}

TEST(OuterProduct, WritesRowByRow)
{
   const double u[2] = {1, 2}, v[3] = {3, 4, 5};
   std::vector<double> C = with_sentinel(std::vector<double>(6, 0.0));
   Multiply_Vector_by_Vector(C.data(), 2, 3, u, v);
   EXPECT_TRUE(SameVector(C, with_sentinel({3, 4, 5, 6, 8, 10})));
   std::vector<double> D = with_sentinel(std::vector<double>(6, 0.0));
   Multiply_Vector_by_Vector(D.data(), 3, 2, v, u);
   EXPECT_TRUE(SameVector(D, with_sentinel({3, 6, 4, 8, 5, 10})));
}

TEST(LinearCombination, AddsEachTermInTurn)
{
   const double u[2] = {3, 4}, t[2] = {0.5, -1};
   std::vector<double> v = with_sentinel({1, 1});
   Add_Linear_Combination_to(v.data(), 2, 2, 2.0, u, -1.0, u);
   EXPECT_TRUE(SameVector(v, with_sentinel({4, 5})));      // added to, not replaced

   Add_Linear_Combination_to(v.data(), 2, 0);
   Add_Linear_Combination_to(v.data(), 2, -1, 2.0, u);
   EXPECT_TRUE(SameVector(v, with_sentinel({4, 5})));      // no terms

   // A term naming v itself sees what the earlier terms did: (4, 5) + 2 t is
   // (5, 3), doubled by the term (1, v) to (10, 6), then + 4 t.
   Add_Linear_Combination_to(v.data(), 2, 3, 2.0, t, 1.0, v.data(), 4.0, t);
   EXPECT_TRUE(SameVector(v, with_sentinel({12, 2})));
}
