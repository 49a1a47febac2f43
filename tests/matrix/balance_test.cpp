#include <gtest/gtest.h>

#include <float.h>

#include <ostream>
#include <string>

#include "eigen_residuals.h"
#include "matrix_routines.h"

namespace {

struct Balanced {
   Matrix A;
   std::vector<double> scale;
   std::vector<int> perm;
};

Balanced Balance(Matrix A, int n)
{
   Balanced b{std::move(A), std::vector<double>(n, -9.0), std::vector<int>(n + 2, -9)};
   Balance_Matrix(b.A.data(), b.scale.data(), b.perm.data(), n);
   return b;
}

// D⁻¹·Pᵀ·A·P·D from the record: the row-search exchanges in the order they
// were made (positions n − 1 down to high + 1), then the column-search ones
// (positions 0 up to low − 1), then the scaling, for factors that are powers
// of two, as one shift of the exponent, so that no intermediate product
// underflows or overflows.
Matrix Rebuild(Matrix A, const std::vector<double> &scale, const std::vector<int> &perm, int n)
{
   auto exchange = [&](int i, int j) {
      for (int k = 0; k < n; k++) std::swap(A[i * n + k], A[j * n + k]);
      for (int k = 0; k < n; k++) std::swap(A[k * n + i], A[k * n + j]);
   };
   for (int j = n - 1; j > perm[n + 1]; j--) exchange(perm[j], j);
   for (int j = 0; j < perm[n]; j++) exchange(perm[j], j);
   std::vector<int> exponent(n);
   for (int i = 0; i < n; i++) frexp(scale[i], &exponent[i]);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
         A[i * n + j] = ldexp(A[i * n + j], exponent[j] - exponent[i]);
   return A;
}

bool Is_Power_of_Two(double x)
{
   int e;
   return isfinite(x) && frexp(x, &e) == 0.5;
}

bool Is_Normal_Power_of_Two(double x) { return Is_Power_of_Two(x) && x >= DBL_MIN; }

}  // namespace

struct WorkedCase {
   const char *name;
   int n;
   Matrix A, balanced;
   std::vector<double> scale;
   std::vector<int> perm;
};

void PrintTo(const WorkedCase &c, std::ostream *os) { *os << c.name; }

class BalanceWorked : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(BalanceWorked, ExactResult)
{
   const WorkedCase &c = GetParam();
   Balanced b = Balance(c.A, c.n);
   EXPECT_EQ(b.A, c.balanced);
   EXPECT_EQ(b.scale, c.scale);
   EXPECT_EQ(b.perm, c.perm);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, BalanceWorked,
   ::testing::Values(
      WorkedCase{"diagonal", 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}, {1, 0, 0, 0, 2, 0, 0, 0, 3},
                 {1, 1, 1}, {0, 1, 2, 0, -1}},
      // Row 2 is isolated, then column 0: low = high = 1, nothing scaled.
      WorkedCase{"upper_triangular", 3, {1, 2, 3, 0, 4, 5, 0, 0, 6},
                 {1, 2, 3, 0, 4, 5, 0, 0, 6}, {1, 1, 1}, {0, 1, 2, 1, 1}},
      // Column 1 is isolated and moves to 0; position 1 is examined again.
      WorkedCase{"isolated_column", 3, {1, 0, 2, 3, 0, 4, 5, 0, 6},
                 {0, 1.5, 4, 0, 1, 4, 0, 2.5, 6}, {1, 0.5, 1}, {1, 1, 2, 1, 2}},
      // The diagonal element keeps its value: multiplied by f and then by
      // g = 1/f (2^±30), 2^1000 would pass through infinity and 3·2^-1074
      // through zero.
      WorkedCase{"huge_diagonal", 2, {0x1p1000, 0x1p60, 1, 0}, {0x1p1000, 0x1p30, 0x1p30, 0},
                 {0x1p30, 1}, {0, 1, 0, 1}},
      WorkedCase{"tiny_diagonal", 2, {0x3p-1074, 1, 0x1p60, 0}, {0x3p-1074, 0x1p30, 0x1p30, 0},
                 {0x1p-30, 1}, {0, 1, 0, 1}},
      WorkedCase{"ratio_1024", 2, {1, 1024, 1, 1}, {1, 32, 32, 1}, {32, 1}, {0, 1, 0, 1}},
      // Ratios 8 and 1/8 take the factors 2 and 1/4 (x/2 <= f² < 2x).
      WorkedCase{"ratio_8", 2, {1, 8, 1, 1}, {1, 4, 2, 1}, {2, 1}, {0, 1, 0, 1}},
      WorkedCase{"ratio_eighth", 2, {1, 1, 8, 1}, {1, 4, 2, 1}, {0.25, 1}, {0, 1, 0, 1}},
      // An empty matrix leaves even the places of low and high as they were,
      // like every routine of the collection given no elements.
      WorkedCase{"empty", 0, {}, {}, {}, {-9, -9}}),
   [](const auto &info) { return std::string(info.param.name); });

TEST(Balance, ZeroSumInTheBlockIsLeftUnscaled)
{
   // Column 2 is never examined, so position 2 stays in the block with an
   // empty column sum: it must keep the factor 1 and the matrix its
   // eigenvalues (those of [[1, 2], [3, 4]] and 7).
   const Matrix A = {1, 2, 0, 3, 4, 0, 5, 6, 7};
   Balanced b = Balance(A, 3);
   EXPECT_EQ(b.scale[2], 1.0);
   for (double s : b.scale) EXPECT_TRUE(Is_Power_of_Two(s)) << s;
   EXPECT_EQ(b.A, Rebuild(A, b.scale, b.perm, 3));
   EXPECT_EQ(b.A[8], 7.0);
   EXPECT_NE(b.A[6], 0.0);
}

namespace {

struct TableCase {
   std::string name;
   int n;
   Matrix A;
};

void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

std::vector<TableCase> Table()
{
   std::vector<TableCase> t;
   for (int n : {3, 6, 10}) {
      Matrix B = Random_Matrix(n, 500 + n);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) B[i * n + j] *= ldexp(1.0, 5 * (i - j));
      t.push_back({"badly_scaled_n" + std::to_string(n), n, B});
   }
   // Isolated rows and columns in the middle, so both searches exchange.
   Matrix M = Random_Matrix(6, 42);
   for (int j = 0; j < 6; j++) {
      if (j != 4) M[4 * 6 + j] = 0.0;   // row 4 isolated
      if (j != 1) M[j * 6 + 1] = 0.0;   // column 1 isolated
   }
   M[0 * 6 + 3] = 1e6;
   M[3 * 6 + 0] = 1e-6;
   t.push_back({"isolated_row_and_column", 6, M});
   Matrix Z = Random_Matrix(5, 7);
   for (int i = 0; i < 5; i++) Z[i * 5 + 2] = 0.0;   // a zero column
   t.push_back({"zero_column", 5, Z});
   return t;
}

class BalanceTable : public ::testing::TestWithParam<TableCase> {};

}  // namespace

TEST_P(BalanceTable, ExactSimilarityAndEigenvectorsOfTheOriginal)
{
   const TableCase &c = GetParam();
   const int n = c.n;
   Balanced b = Balance(c.A, n);
   EXPECT_EQ(b.A, Rebuild(c.A, b.scale, b.perm, n));
   for (double s : b.scale) EXPECT_TRUE(Is_Power_of_Two(s)) << s;

   Matrix H = b.A, V(n * n);
   std::vector<double> er(n), ei(n);
   ASSERT_EQ(Hessenberg_Form_Elementary(H.data(), V.data(), n), 0);
   ASSERT_EQ(QR_Hessenberg_Matrix(H.data(), V.data(), er.data(), ei.data(), n, 100), 0);
   Balance_Matrix_Back_Transform(V.data(), b.scale.data(), b.perm.data(), n, n);
   EXPECT_LT(Relative_Eigen_Residual(c.A, V, er.data(), ei.data(), n), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceTable, ::testing::ValuesIn(Table()),
                         [](const auto &info) { return info.param.name; });

struct FactorRangeCase {
   const char *name;
   int n;
   Matrix A;
   std::vector<double> scale;
};

void PrintTo(const FactorRangeCase &c, std::ostream *os) { *os << c.name; }

class BalanceFactorRange : public ::testing::TestWithParam<FactorRangeCase> {};

// Position 2 is never scaled (an empty column sum in the first, an empty row
// sum inside the block in the second), while its element of about 2^500 in
// column or row 1 drives positions 0 and 1 ever further in one direction:
// factors taken without a bound ended as 0.0 and 2^-900, or infinity and
// 2^900.
TEST_P(BalanceFactorRange, FactorsStayNormalAndTheResultSimilar)
{
   const FactorRangeCase &c = GetParam();
   Balanced b = Balance(c.A, c.n);
   EXPECT_EQ(b.scale, c.scale);
   for (double s : b.scale) EXPECT_TRUE(Is_Normal_Power_of_Two(s)) << s;
   EXPECT_EQ(b.A, Rebuild(c.A, b.scale, b.perm, c.n));
}

INSTANTIATE_TEST_SUITE_P(
   Cases, BalanceFactorRange,
   ::testing::Values(
      FactorRangeCase{"below_the_smallest_normal",
                      3,
                      {0x1.cp-500, 0x1.ep-600, 0, 0x1p-200, 0, 0, 0, 0x1.ap+500, 0x1.ep-100},
                      {0x1p-988, 0x1p-844, 1}},
      // Row 3 is isolated; row 2 reaches the block only through column 3.
      FactorRangeCase{"above_the_largest_double",
                      4,
                      {0x1.cp-500, 0x1p-200, 0, 0, 0x1.ep-600, 0, 0x1.ap+500, 0, 0, 0,
                       0x1.ep-100, 1, 0, 0, 0, 1},
                      {0x1p988, 0x1p844, 1, 1}}),
   [](const auto &info) { return std::string(info.param.name); });

TEST(Balance, BackTransformUndoesScalingAndExchangesOnRows)
{
   // V holds row indices as values: the back transform must scale row i by
   // scale[i] and then undo the exchanges, last one first.
   const int n = 4, ncols = 2;
   const std::vector<double> scale = {1, 2, 4, 1};
   const std::vector<int> perm = {2, 1, 2, 1, 1, 2};   // low 1, high 2
   Matrix V = {0, 0, 1, 1, 2, 2, 3, 3};
   Balance_Matrix_Back_Transform(V.data(), scale.data(), perm.data(), ncols, n);
   // Scaled rows (0, 2, 8, 3); column exchange 0↔2 → (8, 2, 0, 3);
   // row exchange 3↔1 → (8, 3, 0, 2).
   EXPECT_EQ(V, (Matrix{8, 8, 3, 3, 0, 0, 2, 2}));
}
