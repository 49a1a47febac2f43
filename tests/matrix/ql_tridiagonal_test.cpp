/*
 * Checks QL_Tridiagonal_Symmetric_Matrix. The routine overwrites the diagonal d with eigenvalues,
 * reads the subdiagonal e from element 1 on, and changes U only when it applies a step, all within
 * an iteration limit. Eigenpairs are judged by residual and orthogonality bounds scaled by the
 * largest matrix entry, and sorted eigenvalues by known lists. The edge tests pin down exactly
 * which elements are written: for n of at least 1, e[n] is set to 0, while e[0] always comes back
 * as given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "eigen_residuals.h"
#include "matrix_routines.h"

namespace {

using Vec = std::vector<double>;
// Placed in e[0], which lies outside the matrix, so the check that it comes back unchanged must
// use isnan.
const double nan_value = std::nan("");

Vec Identity(int n)
{
   Vec I(n * n, 0.0);
   for (int i = 0; i < n; i++) I[i * n + i] = 1.0;
   return I;
}

struct Case {
   const char *name;
   Vec diagonal, off_diagonal;   // off_diagonal[0] is not part of the matrix
   Vec eigenvalues;              // ascending
};

// Eigenvalues of the n by n Toeplitz tridiagonal matrix with a on the diagonal and b beside it, a
// + 2b·cos(kπ/(n+1)) for k = 1…n. With b = -1 they already rise with k; the sort makes the order
// hold for either sign of b.
Vec Toeplitz_Eigenvalues(double a, double b, int n)
{
   Vec values;
   for (int k = 1; k <= n; k++) values.push_back(a + 2 * b * std::cos(k * M_PI / (n + 1)));
   std::sort(values.begin(), values.end());
   return values;
}

// Started from the identity, U ends with the eigenvectors of the tridiagonal
// matrix itself.
TEST(QLTridiagonal, EigenpairsOfTridiagonalMatrices)
{
   // An empty eigenvalue list leaves only the residual and orthogonality bounds. A zero at
   // off_diagonal[2] splits the third case into two 2 by 2 blocks, and a zero at off_diagonal[1]
   // leaves the fifth case as a 1 by 1 block beside [[1, 1], [1, 1]].
   const Case cases[] = {
      {"2 by 2", {2, 2}, {nan_value, 1}, {1, 3}},
      {"Toeplitz of order 6", {2, 2, 2, 2, 2, 2}, {0, -1, -1, -1, -1, -1}, Toeplitz_Eigenvalues(2, -1, 6)},
      {"splits in the middle", {1, 4, -2, 3}, {0, 0.5, 0, 2}, {}},
      {"graded", {1e-8, 1e-4, 1, 1e4, 1e8}, {0, 1e-6, 1e-2, 1e2, 1e6}, {}},
      {"repeated eigenvalue", {1, 1, 1}, {0, 0, 1}, {0, 1, 2}},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      int n = (int) c.diagonal.size();
      Vec d = c.diagonal, e = c.off_diagonal;
      // e needs n + 1 elements because the routine writes e[n].
      e.push_back(-99.0);
      Vec U = Identity(n);
      ASSERT_EQ(QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), U.data(), n, 30), 0);
      // Built from the case arrays, since d and e now hold the routine's output.
      Vec T = Tridiagonal_Matrix(c.diagonal, c.off_diagonal);
      double scale = 0;
      for (double v : T) scale = std::max(scale, std::fabs(v));
      EXPECT_LT(Absolute_Eigen_Residual(T, U, d, n), 16 * DBL_EPSILON * scale);
      EXPECT_LT(Orthogonality_Error(U, n), 16 * DBL_EPSILON * n);
      if (!c.eigenvalues.empty()) {
         Vec sorted = d;
         std::sort(sorted.begin(), sorted.end());
         for (int k = 0; k < n; k++) EXPECT_NEAR(sorted[k], c.eigenvalues[k], 8 * DBL_EPSILON * scale);
      }
      if (std::isnan(c.off_diagonal[0])) EXPECT_TRUE(std::isnan(e[0]));
      else EXPECT_EQ(e[0], c.off_diagonal[0]);
   }
}

TEST(QLTridiagonal, DiagonalMatrixIsLeftInPlace)
{
   Vec d = {3, -1, 2}, e = {nan_value, 0, 0, 42};
   // U0 is not orthogonal, so finding it unchanged shows that no transformation at all was applied
   // to U.
   const Vec U0 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
   Vec U = U0;
   EXPECT_EQ(QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), U.data(), 3, 30), 0);
   EXPECT_EQ(d, (Vec{3, -1, 2}));
   EXPECT_EQ(U, U0);
   EXPECT_TRUE(std::isnan(e[0]));
   EXPECT_EQ(e[3], 0.0);
}

// No sweep allowed: only the end of the sub-diagonal is written.
TEST(QLTridiagonal, NoSweepAllowedFailsAndChangesOnlyTheLastEntry)
{
   for (int limit : {0, -5}) {
      SCOPED_TRACE(limit);
      Vec d = {2, 2}, e = {7, 1, 42};
      Vec U = Identity(2);
      EXPECT_EQ(QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), U.data(), 2, limit), -1);
      EXPECT_EQ(d, (Vec{2, 2}));
      EXPECT_EQ(e, (Vec{7, 1, 0}));
      EXPECT_EQ(U, Identity(2));
   }
}

TEST(QLTridiagonal, OrdersZeroAndOne)
{
   // Order 0 touches nothing, like every routine of the collection given no
   // elements.
   double e0[1] = {42};
   // With n = 0, e[0] is also e[n], yet it stays 42, and the null d and U are never touched.
   EXPECT_EQ(QL_Tridiagonal_Symmetric_Matrix(nullptr, e0, nullptr, 0, 30), 0);
   EXPECT_EQ(e0[0], 42.0);

   double d = -2.5, e[2] = {7, 42}, U = 1;
   EXPECT_EQ(QL_Tridiagonal_Symmetric_Matrix(&d, e, &U, 1, 30), 0);
   EXPECT_EQ(d, -2.5);
   EXPECT_EQ(e[0], 7);
   EXPECT_EQ(e[1], 0.0);
   EXPECT_EQ(U, 1.0);
}

}  // namespace
