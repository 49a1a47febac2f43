#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "exact_doubles.h"
#include "matrix_routines.h"

namespace {

typedef double _Complex complex_t;

const double kTwo53 = 9007199254740992.0;
const double kTwo27 = 134217728.0;

struct NormCase {
   const char *what;
   std::vector<double> A;   // row-major, 2 x 2 or 3 x 3
   double l1, max, e_squared;   // E norm = sqrt(e_squared)
};

// The norms of the small matrices used below: each real one as it is, and
// multiplied by 3 + 4i, which scales every modulus by exactly 5.
const NormCase kCases[] = {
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
   for (const NormCase &c : kCases) {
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
   for (const NormCase &c : kCases) {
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

// 2^53 + 1 rounds back to 2^53: the order of the terms shows in the sum.
// Column sums run from the top row down, row sums from left to right, the real
// E norm from the first stored element, the complex one from the last.
TEST(MatrixNorms, SummationOrder)
{
   const double big_top_left[4] = {kTwo53, 1, 1, 1};
   const double big_bottom_right[4] = {1, 1, 1, kTwo53};
   std::vector<double> nine_big_first(9, 1.0), nine_big_last(9, 1.0);
   nine_big_first[0] = kTwo27;
   nine_big_last[8] = kTwo27;
   const std::vector<complex_t> c_big_first = times_3_plus_4i(nine_big_first);
   const std::vector<complex_t> c_big_last = times_3_plus_4i(nine_big_last);
   std::vector<complex_t> cunit_first(9, cx(0, 1)), cunit_last(9, cx(1, 0));
   cunit_first[0] = cx(kTwo27, 0);
   cunit_last[8] = cx(0, kTwo27);
   const double grown = kTwo27 + 0x1p-25;   // sqrt(2^54 + 8), rounded
   struct Case {
      const char *what;
      double value, expected;
   } cases[] = {
      {"L1 big on top", Matrix_L1_Norm(big_top_left, 2), kTwo53},
      {"L1 big at the bottom", Matrix_L1_Norm(big_bottom_right, 2), kTwo53 + 1},
      {"max big on the left", Matrix_Max_Norm(big_top_left, 2), kTwo53},
      {"max big on the right", Matrix_Max_Norm(big_bottom_right, 2), kTwo53 + 1},
      {"E big first", Matrix_E_Norm(nine_big_first.data(), 3), kTwo27},
      {"E big last", Matrix_E_Norm(nine_big_last.data(), 3), grown},
      {"complex E big first", CMatrix_E_Norm(cunit_first.data(), 3), grown},
      {"complex E big last", CMatrix_E_Norm(cunit_last.data(), 3), kTwo27},
      {"complex E 3d big first", CMatrix_E_Norm_3d(cunit_first.data()), kTwo27},
      {"complex E 3d big last", CMatrix_E_Norm_3d(cunit_last.data()), grown},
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
