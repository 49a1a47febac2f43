#include <float.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "eigen_residuals.h"
#include "matrix_routines.h"

namespace {

Matrix Identity(int n)
{
   Matrix I(n * n, 0.0);
   for (int i = 0; i < n; i++) I[i * n + i] = 1.0;
   return I;
}

// Runs the QR stage on H with S = identity and the given limit.
struct QRRun {
   Matrix H, S;
   std::vector<double> er, ei;
   int status;
   QRRun(Matrix h, int n, int limit = 100, double fill = -99.0)
      : H(std::move(h)), S(Identity(n)), er(n, fill), ei(n, fill)
   {
      status = QR_Hessenberg_Matrix(H.data(), S.data(), er.data(), ei.data(), n, limit);
   }
   std::vector<double> Column(int j) const
   {
      int n = (int)er.size();
      std::vector<double> c(n);
      for (int i = 0; i < n; i++) c[i] = S[i * n + j];
      return c;
   }
};

}  // namespace

TEST(QRHessenberg, OneByOne)
{
   QRRun r({-2.5}, 1);
   EXPECT_EQ(r.status, 0);
   EXPECT_EQ(r.er[0], -2.5);
   EXPECT_EQ(r.ei[0], 0.0);
   EXPECT_EQ(r.S[0], 1.0);
}

TEST(QRHessenberg, RealPairIsRotated)
{
   QRRun r({1, 2, 2, 1}, 2);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{3, -1}));
   EXPECT_EQ(r.ei, (std::vector<double>{0, 0}));
   const double h = sqrt(0.5);
   EXPECT_NEAR(r.S[0], h, 1e-15);
   EXPECT_NEAR(r.S[2], h, 1e-15);
   EXPECT_NEAR(r.S[1], -h, 1e-15);
   EXPECT_NEAR(r.S[3], h, 1e-15);
}

TEST(QRHessenberg, ComplexPairPositiveImaginaryPartFirst)
{
   QRRun r({1, 1, -1, 1}, 2);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{1, 1}));
   EXPECT_EQ(r.ei, (std::vector<double>{1, -1}));
   EXPECT_EQ(r.Column(0), (std::vector<double>{0, 1}));
   EXPECT_EQ(r.Column(1), (std::vector<double>{-1, 0}));
}

namespace {

// A block whose discriminant is exactly zero holds a double real eigenvalue.
struct ZeroDiscriminantCase {
   const char *name;
   int n;
   Matrix H;
   int k;                       // the block's upper row
   double lambda;               // the double eigenvalue
   std::vector<double> vector;  // its one eigenvector
};

void PrintTo(const ZeroDiscriminantCase &c, std::ostream *os) { *os << c.name; }

class QRZeroDiscriminant : public ::testing::TestWithParam<ZeroDiscriminantCase> {};

}  // namespace

// The block is rotated to triangular form like any real pair, so every
// returned column is an eigenvector, and both columns of the block are
// multiples of its one eigenvector. Kept unrotated, as the block once was,
// its subdiagonal element went unread: [[1, 1], [−0.25, 2]] gave column 0 =
// (1, 0), and a vector solved through the block missed that element's term.
TEST_P(QRZeroDiscriminant, BlockIsRotatedLikeARealPair)
{
   const ZeroDiscriminantCase &c = GetParam();
   const int n = c.n;
   QRRun r(c.H, n);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er[c.k], c.lambda);
   EXPECT_EQ(r.er[c.k + 1], c.lambda);
   EXPECT_EQ(r.ei, std::vector<double>(n, 0.0));
   EXPECT_LT(Relative_Eigen_Residual(c.H, r.S, r.er.data(), r.ei.data(), n), 1e-15);
   // The second column comes from the stand-in divisor of the back
   // substitution, so it is the eigenvector only to a few multiples of it.
   for (int j : {c.k, c.k + 1}) {
      std::vector<double> v = r.Column(j);
      double vmax = Largest_Magnitude(v), emax = Largest_Magnitude(c.vector);
      for (int i = 0; i < n; i++)
         for (int l = 0; l < n; l++)
            EXPECT_LE(fabs(v[i] * c.vector[l] - v[l] * c.vector[i]), 1e-13 * vmax * emax)
               << "column " << j << " is not a multiple of the eigenvector";
   }
}

INSTANTIATE_TEST_SUITE_P(
   Cases, QRZeroDiscriminant,
   ::testing::Values(
      ZeroDiscriminantCase{"two_by_two", 2, {1, 1, -0.25, 2}, 0, 1.5, {2, 1}},
      // p = 0 and q = 0: the rotation exchanges the two rows.
      ZeroDiscriminantCase{"zero_upper_element", 2, {3, 0, 1, 3}, 0, 3, {0, 1}},
      // The vector of 1 (position 2) needs the block's subdiagonal element:
      // it is (1, 1, 1), not (1, 0, 1).
      ZeroDiscriminantCase{"real_eigenvalue_below", 3, {0, 0, 1, 1, 0, 0, 0, 0, 1}, 0, 0,
                           {0, 1, 0}},
      ZeroDiscriminantCase{"between_real_eigenvalues", 4,
                           {5, 1, 2, 3, 0, 1, 1, 1, 0, -0.25, 2, 1, 0, 0, 0, 7}, 1, 1.5,
                           {-8, 14, 7, 0}},
      // The subdiagonal element's square underflows.
      ZeroDiscriminantCase{"tiny_block", 2, {0x1p-600, 0, 0x1p-600, 0x1p-600}, 0, 0x1p-600,
                           {0, 1}}),
   [](const auto &info) { return std::string(info.param.name); });

TEST(QRHessenberg, UpperTriangularDeflatesAtOnce)
{
   Matrix H = {4, 1, 2, 3, 0, -1, 5, 6, 0, 0, 2, 7, 0, 0, 0, 0.5};
   QRRun r(H, 4, 1);   // a limit of 1 suffices: no step is taken
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{4, -1, 2, 0.5}));
   EXPECT_EQ(r.ei, (std::vector<double>{0, 0, 0, 0}));
   EXPECT_LT(Relative_Eigen_Residual(H, r.S, r.er.data(), r.ei.data(), 4), 1e-15);
}

TEST(QRHessenberg, RealVectorSolvedThroughAComplexBlock)
{
   QRRun r({1, 1, 1, -1, 1, 1, 0, 0, 3}, 3);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{1, 1, 3}));
   EXPECT_EQ(r.ei, (std::vector<double>{1, -1, 0}));
   EXPECT_EQ(r.Column(0), (std::vector<double>{0, 1, 0}));
   EXPECT_EQ(r.Column(1), (std::vector<double>{-1, 0, 0}));
   EXPECT_EQ(r.Column(2), (std::vector<double>{0.6, 0.2, 1}));
}

TEST(QRHessenberg, ComplexVectorSolvedThroughAnotherComplexBlock)
{
   Matrix H = {1, 10, 1, 1, -0.1, 1, 1, 1, 0, 0, 3, 1, 0, 0, -1, 3};
   QRRun r(H, 4);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{1, 1, 3, 3}));
   EXPECT_EQ(r.ei, (std::vector<double>{1, -1, 1, -1}));
   EXPECT_EQ(r.Column(2), (std::vector<double>{0.25, 0.25, 0, 1}));
   EXPECT_EQ(r.Column(3), (std::vector<double>{-3, -0.475, -1, 0}));
   // H·(c2 + i·c3) = (3 + i)·(c2 + i·c3) holds exactly.
   for (int i = 0; i < 4; i++) {
      double re = 0.0, im = 0.0;
      for (int k = 0; k < 4; k++) {
         re += H[i * 4 + k] * r.S[k * 4 + 2];
         im += H[i * 4 + k] * r.S[k * 4 + 3];
      }
      EXPECT_EQ(re, 3 * r.S[i * 4 + 2] - r.S[i * 4 + 3]) << "row " << i;
      EXPECT_EQ(im, 3 * r.S[i * 4 + 3] + r.S[i * 4 + 2]) << "row " << i;
   }
   EXPECT_LT(Relative_Eigen_Residual(H, r.S, r.er.data(), r.ei.data(), 4), 1e-15);
}

TEST(QRHessenberg, JordanBlockUsesTheStandInDivisor)
{
   QRRun r({2, 1, 0, 0, 2, 1, 0, 0, 2}, 3);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{2, 2, 2}));
   const double d = 7 * DBL_EPSILON;
   EXPECT_EQ(r.Column(0), (std::vector<double>{1, 0, 0}));
   EXPECT_EQ(r.Column(1), (std::vector<double>{-1 / d, 1, 0}));
   EXPECT_EQ(r.Column(2), (std::vector<double>{-(-1 / d) / d, -1 / d, 1}));
}

TEST(QRHessenberg, StandInDivisorCountsTheSubdiagonalOfAComplexPair)
{
   // A Jordan block above the pair 1 ± i: the norm is 2 + 2 + 2 + (1 + 1) = 8,
   // the pair's subdiagonal element included, so the stand-in divisor is
   // 8·2⁻⁵² = 2⁻⁴⁹ and column 1 is (−2⁴⁹, 1, 0, 0).
   QRRun r({2, 1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 1}, 4);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er, (std::vector<double>{2, 2, 1, 1}));
   EXPECT_EQ(r.ei, (std::vector<double>{0, 0, 1, -1}));
   EXPECT_EQ(r.Column(1), (std::vector<double>{-0x1p49, 1, 0, 0}));
}

TEST(QRHessenberg, ZeroMatrixGivesTheIdentity)
{
   for (int n : {1, 2, 5}) {
      QRRun r(Matrix(n * n, 0.0), n);
      ASSERT_EQ(r.status, 0);
      EXPECT_EQ(r.S, Identity(n)) << "n = " << n;
      EXPECT_EQ(r.er, std::vector<double>(n, 0.0));
   }
}

TEST(QRHessenberg, IterationLimit)
{
   const Matrix cyclic = {0, 0, 1, 1, 0, 0, 0, 1, 0};
   for (int limit : {-1, 0, 1, 9}) {
      QRRun r(cyclic, 3, limit);
      EXPECT_EQ(r.status, -1) << "limit " << limit;
      EXPECT_EQ(r.er, std::vector<double>(3, -99.0)) << "limit " << limit;
      EXPECT_EQ(r.ei, std::vector<double>(3, -99.0)) << "limit " << limit;
   }
   QRRun r(cyclic, 3, 100);
   ASSERT_EQ(r.status, 0);
   EXPECT_NEAR(r.er[2], 1.0, 1e-14);
   EXPECT_EQ(r.ei[2], 0.0);
   EXPECT_NEAR(r.er[0], -0.5, 1e-14);
   EXPECT_NEAR(r.ei[0], sqrt(0.75), 1e-14);
   EXPECT_EQ(r.er[1], r.er[0]);
   EXPECT_EQ(r.ei[1], -r.ei[0]);
   EXPECT_NEAR(r.S[2] / r.S[8], 1.0, 1e-14);
   EXPECT_NEAR(r.S[5] / r.S[8], 1.0, 1e-14);
   EXPECT_LT(Relative_Eigen_Residual(cyclic, r.S, r.er.data(), r.ei.data(), 3), 1e-14);
}

TEST(QRHessenberg, FirstSufficientLimitShowsTheExceptionalShiftPeriod)
{
   // The exceptional shifts come at iterations 10, 20, 30, …: the cyclic
   // permutation first converges with a limit of 15, once the shift of
   // iteration 10 has broken its cycle; the second matrix first converges
   // with 23, after the shift of iteration 20 too. A shift at other
   // iterations moves these limits.
   const struct {
      Matrix H;
      int n, limit;
   } cases[] = {{{0, 0, 1, 1, 0, 0, 0, 1, 0}, 3, 15}, {{-2, 0, 1, 1, -1, -1, 0, 1, 0}, 3, 23}};
   for (const auto &c : cases) {
      EXPECT_EQ(QRRun(c.H, c.n, c.limit - 1).status, -1) << "limit " << c.limit - 1;
      QRRun r(c.H, c.n, c.limit);
      ASSERT_EQ(r.status, 0) << "limit " << c.limit;
      EXPECT_LT(Relative_Eigen_Residual(c.H, r.S, r.er.data(), r.ei.data(), c.n), 1e-14);
   }
}

TEST(QRHessenberg, ExceptionalShiftCoversTheRowsAboveTheActiveBlock)
{
   // A cyclic permutation plus 2·I below a split (H[2][1] = 0) needs the
   // exceptional shift of iteration 10 while low = 2; the shift must reach
   // the diagonal of rows 0 and 1 too, as they get it added back later.
   Matrix H = {1, 2, 1, 1, 1,
               3, 4, 1, 1, 1,
               0, 0, 2, 0, 1,
               0, 0, 1, 2, 0,
               0, 0, 0, 1, 2};
   QRRun r(H, 5);
   ASSERT_EQ(r.status, 0);
   EXPECT_NEAR(r.er[0] + r.er[1], 5.0, 1e-13);
   EXPECT_NEAR(r.er[0] * r.er[1], -2.0, 1e-13);
   EXPECT_LT(Relative_Eigen_Residual(H, r.S, r.er.data(), r.ei.data(), 5), 1e-14);
}

TEST(QRHessenberg, LimitReachedLowerDownKeepsTheSettledEigenvalues)
{
   // 1 at the bottom settles at once; the cyclic block above it cannot
   // settle within 9 steps, so position 3 is written and 0 … 2 are not.
   Matrix H = {0, 0, 1, 5, 1, 0, 0, 6, 0, 1, 0, 7, 0, 0, 0, 1};
   QRRun r(H, 4, 9);
   EXPECT_EQ(r.status, -1);
   EXPECT_EQ(r.er, (std::vector<double>{-99, -99, -99, 1}));
   EXPECT_EQ(r.ei, (std::vector<double>{-99, -99, -99, 0}));
}

TEST(QRHessenberg, NothingForOrderZero)
{
   double untouched = -99.0;
   EXPECT_EQ(QR_Hessenberg_Matrix(&untouched, &untouched, &untouched, &untouched, 0, 0), 0);
   EXPECT_EQ(untouched, -99.0);
}

TEST(QRHessenberg, NaNDiscriminantAboveARealEigenvalue)
{
   // The block at rows 0, 1 has a NaN discriminant, so neither of its
   // imaginary parts compares with zero; the vector of 5 below it must still
   // read only defined values inside H (checked under the sanitizers and
   // valgrind).
   QRRun r({1, NAN, 1, 1, 1, 1, 0, 0, 5}, 3);
   ASSERT_EQ(r.status, 0);
   EXPECT_EQ(r.er[2], 5.0);
   EXPECT_EQ(r.ei[2], 0.0);
   EXPECT_TRUE(isnan(r.ei[0]));
   EXPECT_TRUE(isnan(r.ei[1]));
}

TEST(QRHessenberg, RandomMatricesThroughBothReductions)
{
   using Reduction = int (*)(double *, double *, int);
   for (Reduction reduce : {Hessenberg_Form_Elementary, Hessenberg_Form_Orthogonal}) {
      for (int n = 2; n <= 12; n++) {
         for (unsigned seed : {11u, 12u, 13u}) {
            Matrix A = Random_Matrix(n, seed * 31 + n);
            Matrix H = A;
            Matrix S(n * n);
            std::vector<double> er(n), ei(n);
            ASSERT_EQ(reduce(H.data(), S.data(), n), 0);
            ASSERT_EQ(QR_Hessenberg_Matrix(H.data(), S.data(), er.data(), ei.data(), n, 100), 0);
            EXPECT_LT(Relative_Eigen_Residual(A, S, er.data(), ei.data(), n), 1e-12)
               << "n = " << n << " seed " << seed;
         }
      }
   }
}
