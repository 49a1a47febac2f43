// Every vector and matrix norm, real and complex. The vector norms run as one
// typed test over the element type; the matrix norms over one table of small
// matrices, taken as they are and times 3 + 4i.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <type_traits>
#include <vector>

#include "exact_doubles.h"
#include "matrix_routines.h"

namespace {

typedef double _Complex complex_t;

// 2^53 + 1 rounds back to 2^53, so small terms added one by one to a large
// one are lost and added first are kept: the order of a sum shows.
const double kTwo53 = 9007199254740992.0;
const double kTwo27 = 134217728.0;
const double kGrown = kTwo27 + 0x1p-25;   // sqrt(2^54 + 8), rounded

// The forms of one vector norm: general, fixed-size and _Metric.
template <class E>
struct Forms {
   double (*general)(const E *, int);
   double (*fixed_2d)(const E *);   // null where there is no fixed-size form
   double (*fixed_3d)(const E *);
   double (*metric)(const E *, const E *, int);
   double (*metric_2d)(const E *, const E *);
   double (*metric_3d)(const E *, const E *);

   bool has_fixed() const { return fixed_2d != nullptr; }
   double fixed(const E *v, int n) const { return n == 2 ? fixed_2d(v) : fixed_3d(v); }
   double metric_fixed(const E *x, const E *y, int n) const
   {
      return n == 2 ? metric_2d(x, y) : metric_3d(x, y);
   }
};

// The six forms of a norm whose name is `norm`.
#define ALL_FORMS(norm) \
   {norm, norm##_2d, norm##_3d, norm##_Metric, norm##_Metric_2d, norm##_Metric_3d}

template <class E>
struct VectorCase {
   const char *what;
   std::vector<E> v;
   double l1, l2, max;
};

struct Real {
   typedef double E;
   static inline const Forms<E> l1 = ALL_FORMS(Vector_L1_Norm);
   static inline const Forms<E> l2 = {Vector_L2_Norm,           nullptr,   // no fixed-size forms
                                      nullptr,                  Vector_L2_Norm_Metric,
                                      Vector_L2_Norm_Metric_2d, Vector_L2_Norm_Metric_3d};
   static inline const Forms<E> max = ALL_FORMS(Vector_Max_Norm);
   static const bool sums_from_last = false;

   // An element of the given magnitude; k varies its sign.
   static E element(double magnitude, int k) { return k % 2 ? -magnitude : magnitude; }

   static std::vector<VectorCase<E>> small_vectors()
   {
      return {
         {"3 -4", {3, -4}, 7, 5, 4},
         {"-4 3", {-4, 3}, 7, 5, 4},
         {"2 -6 3", {2, -6, 3}, 11, 7, 6},
         {"-6 2 3", {-6, 2, 3}, 11, 7, 6},
         {"1 2 -2", {1, 2, -2}, 5, 3, 2},
         {"signed zeros", {-0.0, 0.0, -0.0}, 0.0, 0.0, 0.0},
         {"1e200 -1", {1e200, -1}, 1e200, INFINITY, 1e200},   // the square leaves the double range
         {"1 -inf 2", {1, -INFINITY, 2}, INFINITY, INFINITY, INFINITY},
      };
   }
   // Sums and differences with it are exact for the elements above.
   static std::vector<E> offset() { return {1, -2, 0.5}; }
   static std::vector<E> wide_range() { return {1.5, -1e300, 3e-310}; }
};

struct Complex {
   typedef complex_t E;
   static inline const Forms<E> l1 = ALL_FORMS(CVector_L1_Norm);
   static inline const Forms<E> l2 = ALL_FORMS(CVector_L2_Norm);
   static inline const Forms<E> max = ALL_FORMS(CVector_Max_Norm);
   // The general forms run from the last element down.
   static const bool sums_from_last = true;

   // An element of the given magnitude; k turns it by k quarter turns.
   static E element(double magnitude, int k)
   {
      switch (k % 4) {
      case 0: return cx(magnitude, 0);
      case 1: return cx(0, magnitude);
      case 2: return cx(-magnitude, 0);
      default: return cx(0, -magnitude);
      }
   }

   static std::vector<VectorCase<E>> small_vectors()
   {
      return {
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
   }
   static std::vector<E> offset() { return {cx(1, 1), cx(-2, 0.5), cx(0.5, -3)}; }
   static std::vector<E> wide_range() { return {cx(1.5, -2), cx(-1e300, 3e-310), cx(0, 7)}; }
};

template <class E>
std::vector<E> plus(const std::vector<E> &v, const std::vector<E> &y)
{
   std::vector<E> x(v.size());
   for (size_t i = 0; i < v.size(); i++) x[i] = v[i] + y[i];
   return x;
}

// Every form of one norm on v (2 or 3 elements); the _Metric forms get
// x = v + y and y, so they must give the norm of v.
template <class E>
void expect_every_form(const Forms<E> &f, const std::vector<E> &v, const std::vector<E> &y,
                       double expected)
{
   const int n = (int)v.size();
   const std::vector<E> x = plus(v, y);
   EXPECT_TRUE(Same(f.general(v.data(), n), expected));
   if (f.has_fixed()) {
      EXPECT_TRUE(Same(f.fixed(v.data(), n), expected));
   }
   EXPECT_TRUE(Same(f.metric(x.data(), y.data(), n), expected));
   EXPECT_TRUE(Same(f.metric_fixed(x.data(), y.data(), n), expected));
}

template <class T>
class VectorNorms : public ::testing::Test {};

struct TypeNames {
   template <class T>
   static std::string GetName(int) { return std::is_same<T, Real>::value ? "Real" : "Complex"; }
};

typedef ::testing::Types<Real, Complex> ElementTypes;
TYPED_TEST_SUITE(VectorNorms, ElementTypes, TypeNames);

}  // namespace

TYPED_TEST(VectorNorms, EveryFormOnSmallVectors)
{
   typedef TypeParam T;
   const auto y = T::offset();
   for (const auto &c : T::small_vectors()) {
      SCOPED_TRACE(c.what);
      expect_every_form(T::l1, c.v, y, c.l1);
      expect_every_form(T::l2, c.v, y, c.l2);
      expect_every_form(T::max, c.v, y, c.max);
   }
}

TYPED_TEST(VectorNorms, MetricOfAVectorWithItselfIsZero)
{
   typedef TypeParam T;
   const auto v = T::wide_range();
   for (const auto *f : {&T::l1, &T::l2, &T::max}) {
      EXPECT_TRUE(Same(f->metric(v.data(), v.data(), 3), 0.0));
      EXPECT_TRUE(Same(f->metric_2d(v.data(), v.data()), 0.0));
      EXPECT_TRUE(Same(f->metric_3d(v.data(), v.data()), 0.0));
   }
}

// The fixed-size forms sum from the first element; the general ones in
// storage order or, where sums_from_last, from the last element down.
TYPED_TEST(VectorNorms, SummationOrder)
{
   typedef TypeParam T;
   typedef typename T::E E;
   const std::vector<E> big_first = {T::element(kTwo53, 0), T::element(1, 1), T::element(1, 2)};
   const std::vector<E> big_last = {T::element(1, 1), T::element(1, 2), T::element(kTwo53, 0)};
   std::vector<E> nine_big_first, nine_big_last;
   for (int k = 0; k < 9; k++) {
      nine_big_first.push_back(T::element(k == 0 ? kTwo27 : 1, k));
      nine_big_last.push_back(T::element(k == 8 ? kTwo27 : 1, k));
   }
   const std::vector<E> zeros(9, T::element(0, 0));
   const double l1_lost = kTwo53, l1_kept = kTwo53 + 2, l2_lost = kTwo27, l2_kept = kGrown;
   const bool r = T::sums_from_last;
   struct Case {
      const char *what;
      double value, expected;
   } cases[] = {
      {"L1 big first", T::l1.general(big_first.data(), 3), r ? l1_kept : l1_lost},
      {"L1 big last", T::l1.general(big_last.data(), 3), r ? l1_lost : l1_kept},
      {"L1 3d big first", T::l1.fixed_3d(big_first.data()), l1_lost},
      {"L1 3d big last", T::l1.fixed_3d(big_last.data()), l1_kept},
      {"L1 metric big first", T::l1.metric(big_first.data(), zeros.data(), 3), r ? l1_kept : l1_lost},
      {"L1 metric big last", T::l1.metric(big_last.data(), zeros.data(), 3), r ? l1_lost : l1_kept},
      {"L1 metric 3d big first", T::l1.metric_3d(big_first.data(), zeros.data()), l1_lost},
      {"L1 metric 3d big last", T::l1.metric_3d(big_last.data(), zeros.data()), l1_kept},
      {"L2 big first", T::l2.general(nine_big_first.data(), 9), r ? l2_kept : l2_lost},
      {"L2 big last", T::l2.general(nine_big_last.data(), 9), r ? l2_lost : l2_kept},
      {"L2 metric big first", T::l2.metric(nine_big_first.data(), zeros.data(), 9), r ? l2_kept : l2_lost},
      {"L2 metric big last", T::l2.metric(nine_big_last.data(), zeros.data(), 9), r ? l2_lost : l2_kept},
   };
   for (const Case &c : cases) EXPECT_TRUE(Same(c.value, c.expected)) << c.what;
}

// The general forms keep a running maximum that a NaN never enters; the
// fixed-size forms follow pick(p, q) = p > q ? p : q as nested per routine.
TYPED_TEST(VectorNorms, NanPositionsInTheMaxNorms)
{
   typedef TypeParam T;
   typedef typename T::E E;
   struct Case {
      std::vector<double> magnitudes;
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
   const std::vector<E> zeros(3, T::element(0, 0));
   for (const Case &c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.magnitudes));
      std::vector<E> v;
      for (size_t k = 0; k < c.magnitudes.size(); k++) v.push_back(T::element(c.magnitudes[k], (int)k));
      const int n = (int)v.size();
      EXPECT_TRUE(Same(T::max.general(v.data(), n), c.general));
      EXPECT_TRUE(Same(T::max.metric(v.data(), zeros.data(), n), c.general));
      EXPECT_TRUE(Same(T::max.fixed(v.data(), n), c.fixed));
      EXPECT_TRUE(Same(T::max.metric_fixed(v.data(), zeros.data(), n), c.fixed));
   }
   const E only_nan = T::element(NAN, 0);
   EXPECT_TRUE(Same(T::max.general(&only_nan, 1), 0.0));
   EXPECT_TRUE(Same(T::max.metric(&only_nan, zeros.data(), 1), 0.0));
}

// The 2d forms get the vector from its second element, where the NaN is first.
TYPED_TEST(VectorNorms, NanMakesEverySumNan)
{
   typedef TypeParam T;
   typedef typename T::E E;
   const E v[] = {T::element(1, 0), T::element(NAN, 1), T::element(2, 2)};
   const std::vector<E> zeros(3, T::element(0, 0));
   for (const auto *f : {&T::l1, &T::l2}) {
      EXPECT_TRUE(isnan(f->general(v, 3)));
      if (f->has_fixed()) {
         EXPECT_TRUE(isnan(f->fixed_2d(v + 1)));
         EXPECT_TRUE(isnan(f->fixed_3d(v)));
      }
      EXPECT_TRUE(isnan(f->metric(v, zeros.data(), 3)));
      EXPECT_TRUE(isnan(f->metric_2d(v + 1, zeros.data())));
      EXPECT_TRUE(isnan(f->metric_3d(v, zeros.data())));
   }
}

// A general form with n <= 0 returns +0.0 and must not read the array.
TYPED_TEST(VectorNorms, EmptyOrNegativeLengthGivesZero)
{
   typedef TypeParam T;
   for (int n : {0, -1, -5}) {
      SCOPED_TRACE(n);
      for (const auto *f : {&T::l1, &T::l2, &T::max}) {
         EXPECT_TRUE(Same(f->general(nullptr, n), 0.0));
         EXPECT_TRUE(Same(f->metric(nullptr, nullptr, n), 0.0));
      }
   }
}

// With a NaN everywhere the result is the NaN that pick returns last.
TEST(RealVectorNorms, WhichNanTheFixedSizeMaxNormsReturn)
{
   const double v[] = {tagged_nan(1), tagged_nan(2), tagged_nan(3)};
   const double zeros[] = {0, 0, 0};
   EXPECT_EQ(bits_of(Vector_Max_Norm_2d(v)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_3d(v)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_Metric_2d(v, zeros)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Vector_Max_Norm_Metric_3d(v, zeros)), bits_of(tagged_nan(2)));
}

namespace {

struct MatrixCase {
   const char *what;
   std::vector<double> A;   // row-major, 2 x 2 or 3 x 3
   double l1, max, e_squared;   // E norm = sqrt(e_squared)
};

// The norms of the small matrices used below: each real one as it is, and
// multiplied by 3 + 4i, which scales every modulus by exactly 5.
const MatrixCase kMatrixCases[] = {
   {"1 -2 / 3 4", {1, -2, 3, 4}, 6, 7, 30},
   {"-4 3 / 0 2", {-4, 3, 0, 2}, 5, 7, 29},
   {"3 x 3 growing", {1, -2, 3, -4, 5, -6, 7, -8, 9}, 18, 24, 285},
   {"3 x 3 largest first", {9, 0, 0, 0, -1, 0, 0, 0, 1}, 9, 9, 83},
   {"3 x 3 largest in the middle", {0, 0, 1, -2, 5, 0, 0, 3, 0}, 8, 7, 39},
   {"signed zeros", {-0.0, 0.0, -0.0, -0.0}, 0.0, 0.0, 0.0},
   {"overflowing square", {1e200, 0, 0, 1}, 1e200, 1e200, INFINITY},
};

int order(const std::vector<double> &A) { return A.size() == 4 ? 2 : 3; }

std::vector<complex_t> times_3_plus_4i(const std::vector<double> &A)
{
   std::vector<complex_t> C;
   for (double a : A) C.push_back(cx(3 * a, 4 * a));
   return C;
}

}  // namespace

TEST(RealMatrixNorms, EveryFormOnSmallMatrices)
{
   for (const MatrixCase &c : kMatrixCases) {
      SCOPED_TRACE(c.what);
      const int n = order(c.A);
      const double *A = c.A.data();
      EXPECT_TRUE(Same(Matrix_L1_Norm(A, n), c.l1));
      EXPECT_TRUE(Same(n == 2 ? Matrix_L1_Norm_2d(A) : Matrix_L1_Norm_3d(A), c.l1));
      EXPECT_TRUE(Same(Matrix_Max_Norm(A, n), c.max));
      EXPECT_TRUE(Same(n == 2 ? Matrix_Max_Norm_2d(A) : Matrix_Max_Norm_3d(A), c.max));
      EXPECT_TRUE(Same(Matrix_E_Norm(A, n), sqrt(c.e_squared)));
   }
}

TEST(ComplexMatrixNorms, EveryFormOnSmallMatrices)
{
   for (const MatrixCase &c : kMatrixCases) {
      SCOPED_TRACE(c.what);
      const int n = order(c.A);
      const std::vector<complex_t> C = times_3_plus_4i(c.A);
      const complex_t *A = C.data();
      EXPECT_TRUE(Same(CMatrix_L1_Norm(A, n), 5 * c.l1));
      EXPECT_TRUE(Same(n == 2 ? CMatrix_L1_Norm_2d(A) : CMatrix_L1_Norm_3d(A), 5 * c.l1));
      EXPECT_TRUE(Same(CMatrix_Max_Norm(A, n), 5 * c.max));
      EXPECT_TRUE(Same(n == 2 ? CMatrix_Max_Norm_2d(A) : CMatrix_Max_Norm_3d(A), 5 * c.max));
      const double e = sqrt(25 * c.e_squared);
      EXPECT_TRUE(Same(CMatrix_E_Norm(A, n), e));
      EXPECT_TRUE(Same(n == 2 ? CMatrix_E_Norm_2d(A) : CMatrix_E_Norm_3d(A), e));
   }
}

// An infinite part outweighs a NaN one in the squared modulus formed by the
// platform's complex product.
TEST(ComplexMatrixNorms, InfinityBeatsNanInTheENorm)
{
   const complex_t A[9] = {cx(1, 0), cx(INFINITY, NAN), cx(0, 0), cx(0, 0), cx(0, 0),
                           cx(0, 0), cx(0, 0), cx(0, 0), cx(0, 0)};
   EXPECT_TRUE(Same(CMatrix_E_Norm(A, 2), INFINITY));
   EXPECT_TRUE(Same(CMatrix_E_Norm_2d(A), INFINITY));
   EXPECT_TRUE(Same(CMatrix_E_Norm(A, 3), INFINITY));
   EXPECT_TRUE(Same(CMatrix_E_Norm_3d(A), INFINITY));
}

// Column sums run from the top row down, row sums from left to right, the
// real E norm from the first stored element, the complex one from the last.
TEST(MatrixNorms, SummationOrder)
{
   const double big_top_left[4] = {kTwo53, 1, 1, 1};
   const double big_bottom_right[4] = {1, 1, 1, kTwo53};
   std::vector<double> nine_big_first(9, 1.0), nine_big_last(9, 1.0);
   nine_big_first[0] = kTwo27;
   nine_big_last[8] = kTwo27;
   std::vector<complex_t> cunit_first(9, cx(0, 1)), cunit_last(9, cx(1, 0));
   cunit_first[0] = cx(kTwo27, 0);
   cunit_last[8] = cx(0, kTwo27);
   struct Case {
      const char *what;
      double value, expected;
   } cases[] = {
      {"L1 big on top", Matrix_L1_Norm(big_top_left, 2), kTwo53},
      {"L1 big at the bottom", Matrix_L1_Norm(big_bottom_right, 2), kTwo53 + 1},
      {"max big on the left", Matrix_Max_Norm(big_top_left, 2), kTwo53},
      {"max big on the right", Matrix_Max_Norm(big_bottom_right, 2), kTwo53 + 1},
      {"E big first", Matrix_E_Norm(nine_big_first.data(), 3), kTwo27},
      {"E big last", Matrix_E_Norm(nine_big_last.data(), 3), kGrown},
      {"complex E big first", CMatrix_E_Norm(cunit_first.data(), 3), kGrown},
      {"complex E big last", CMatrix_E_Norm(cunit_last.data(), 3), kTwo27},
      {"complex E 3d big first", CMatrix_E_Norm_3d(cunit_first.data()), kTwo27},
      {"complex E 3d big last", CMatrix_E_Norm_3d(cunit_last.data()), kGrown},
   };
   for (const Case &c : cases) EXPECT_TRUE(Same(c.value, c.expected)) << c.what;
}

// The fixed-size forms choose with pick(p, q) = p > q ? p : q, nested as
// pick(c0, c1) and pick(c0, pick(c1, c2)): a NaN sum shows only from the last
// column (row); the general forms never let a NaN sum in.
TEST(MatrixNorms, NanPositions)
{
   struct Case {
      const char *what;
      int n, nan_at;
      double l1_general, l1_fixed, max_general, max_fixed;
   } cases[] = {
      {"2 x 2, (0, 0)", 2, 0, 2, 2, 2, 2},
      {"2 x 2, (1, 1)", 2, 3, 2, NAN, 2, NAN},
      {"3 x 3, (0, 2)", 3, 2, 3, NAN, 3, 3},
      {"3 x 3, (2, 0)", 3, 6, 3, 3, 3, NAN},
      {"3 x 3, (1, 1)", 3, 4, 3, 3, 3, 3},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<double> A(c.n * c.n, 1.0);
      A[c.nan_at] = NAN;
      const std::vector<complex_t> C = times_3_plus_4i(A);
      EXPECT_TRUE(Same(Matrix_L1_Norm(A.data(), c.n), c.l1_general));
      EXPECT_TRUE(Same(Matrix_Max_Norm(A.data(), c.n), c.max_general));
      EXPECT_TRUE(Same(c.n == 2 ? Matrix_L1_Norm_2d(A.data()) : Matrix_L1_Norm_3d(A.data()), c.l1_fixed));
      EXPECT_TRUE(Same(c.n == 2 ? Matrix_Max_Norm_2d(A.data()) : Matrix_Max_Norm_3d(A.data()), c.max_fixed));
      EXPECT_TRUE(Same(CMatrix_L1_Norm(C.data(), c.n), 5 * c.l1_general));
      EXPECT_TRUE(Same(CMatrix_Max_Norm(C.data(), c.n), 5 * c.max_general));
      EXPECT_TRUE(Same(c.n == 2 ? CMatrix_L1_Norm_2d(C.data()) : CMatrix_L1_Norm_3d(C.data()), 5 * c.l1_fixed));
      EXPECT_TRUE(Same(c.n == 2 ? CMatrix_Max_Norm_2d(C.data()) : CMatrix_Max_Norm_3d(C.data()), 5 * c.max_fixed));
      EXPECT_TRUE(isnan(Matrix_E_Norm(A.data(), c.n)));
      EXPECT_TRUE(isnan(CMatrix_E_Norm(C.data(), c.n)));
   }
}

// With a NaN in every column (row) the 3 x 3 forms return the last one's.
TEST(MatrixNorms, WhichNanTheFixedSizeFormsReturn)
{
   const double A[9] = {tagged_nan(1), 0, 0, 0, tagged_nan(2), 0, 0, 0, tagged_nan(3)};
   EXPECT_EQ(bits_of(Matrix_L1_Norm_3d(A)), bits_of(tagged_nan(3)));
   EXPECT_EQ(bits_of(Matrix_Max_Norm_3d(A)), bits_of(tagged_nan(3)));
   const double B[4] = {tagged_nan(1), 0, 0, tagged_nan(2)};
   EXPECT_EQ(bits_of(Matrix_L1_Norm_2d(B)), bits_of(tagged_nan(2)));
   EXPECT_EQ(bits_of(Matrix_Max_Norm_2d(B)), bits_of(tagged_nan(2)));
}

// A general form with n <= 0 returns +0.0 and must not read the array (n * n
// is positive for a negative n, so the E norms must not count on it).
TEST(MatrixNorms, EmptyOrNegativeOrderGivesZero)
{
   for (int n : {0, -1, -3}) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(Same(Matrix_L1_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(Matrix_Max_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(Matrix_E_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CMatrix_L1_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CMatrix_Max_Norm(nullptr, n), 0.0));
      EXPECT_TRUE(Same(CMatrix_E_Norm(nullptr, n), 0.0));
   }
}
