/*
 * Tests Tridiagonalize_Symmetric_Matrix, which takes a symmetric matrix in the storage form picked
 * by a selector and returns a status, a diagonal, an off-diagonal and a matrix Q. Every call
 * except the order-zero one goes through Reduce, which gives each output one extra slot holding a
 * sentinel, so a write past the end or any write on a failing call shows up. The cases check the
 * exact results for orders one and two, that full storage reads only the lower triangle, and that
 * negligible rows are skipped. They also check that every storage gives bitwise the same result,
 * that Q^T A Q = T, that bad selectors and order zero leave the outputs alone, and that a QL pass
 * on Q afterwards yields the eigenpairs.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "eigen_residuals.h"
#include "matrix_routines.h"
#include "packed_storage.h"

namespace {

using Vec = std::vector<double>;
// Chosen so that no expected result here equals it, so a remaining -99 can only mean an untouched
// slot.
const double sentinel = -99.0;

struct Reduction {
   int status;
   // In the results the off-diagonal starts with a 0 and entry i couples rows i-1 and i; for
   // example, order two gives {0, 0.25}.
   Vec diagonal, off_diagonal, Q;   // each one longer than n, ending in a sentinel
};

Reduction Reduce(const Vec &A, int storage, int n)
{
   // The status starts at 0 only as a placeholder; the call overwrites it.
   Reduction r{0, Vec(n + 1, sentinel), Vec(n + 1, sentinel), Vec(n * n + 1, sentinel)};
   r.status = Tridiagonalize_Symmetric_Matrix(A.data(), storage, r.diagonal.data(),
                                              r.off_diagonal.data(), r.Q.data(), n);
   return r;
}

// Compares doubles with ==, so +0.0 and -0.0 count as equal and any NaN makes two reductions
// unequal.
bool operator==(const Reduction &a, const Reduction &b)
{
   return a.status == b.status && a.diagonal == b.diagonal && a.off_diagonal == b.off_diagonal &&
          a.Q == b.Q;
}

// Takes the vector by value, so the caller's vector keeps its length.
Vec With_Sentinel(Vec v)
{
   v.push_back(sentinel);
   return v;
}

const Vec identity_2 = {1, 0, 0, 1};

TEST(Tridiagonalize, OrdersOneAndTwoNeedNoReflection)
{
   for (const Storage &s : storages) {
      SCOPED_TRACE(s.name);
      Reduction one = Reduce({-4.5}, s.selector, 1);
      EXPECT_EQ(one.status, 0);
      EXPECT_EQ(one.diagonal, (Vec{-4.5, sentinel}));
      EXPECT_EQ(one.off_diagonal, (Vec{0, sentinel}));
      EXPECT_EQ(one.Q, (Vec{1, sentinel}));

      // s.pack turns the row-major full matrix into the storage form that s.selector names.
      Reduction two = Reduce(s.pack({3, 0.25, 0.25, -7}, 2), s.selector, 2);
      EXPECT_EQ(two.status, 0);
      EXPECT_EQ(two.diagonal, (Vec{3, -7, sentinel}));
      EXPECT_EQ(two.off_diagonal, (Vec{0, 0.25, sentinel}));
      EXPECT_EQ(two.Q, With_Sentinel(identity_2));
   }
}

// Full storage reads the lower triangle only.
TEST(Tridiagonalize, FullStorageIgnoresTheStrictUpperTriangle)
{
   // The 1e9 sits in the strict upper triangle, and only the 0.25 below the diagonal reaches the
   // result.
   Reduction two = Reduce({3, 1e9, 0.25, -7}, 0, 2);
   EXPECT_EQ(two.off_diagonal, (Vec{0, 0.25, sentinel}));

   // Row-major, already tridiagonal below the diagonal, with 9s above it, so the result is that
   // band with Q the identity.
   const Vec tridiagonal_below = {1, 9, 9, 9,
                                  2, 3, 9, 9,
                                  0, 4, 5, 9,
                                  0, 0, 6, 7};
   Reduction r = Reduce(tridiagonal_below, 0, 4);
   EXPECT_EQ(r.status, 0);
   EXPECT_EQ(r.diagonal, (Vec{1, 3, 5, 7, sentinel}));
   EXPECT_EQ(r.off_diagonal, (Vec{0, 2, 4, 6, sentinel}));
   EXPECT_EQ(r.Q, With_Sentinel({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

   const Vec dense_below = {4, 8, -3, 0.5,
                            1, 2, 6, 1e3,
                            -2, 0.5, -1, 7,
                            3, 1.5, 2.5, 6};
   Vec symmetric = dense_below;
   for (int i = 0; i < 4; i++)
      for (int j = i + 1; j < 4; j++) symmetric[i * 4 + j] = symmetric[j * 4 + i];
   // The symmetric copy mirrors the lower triangle upward, and equal results show that the 1e3 and
   // other upper entries are never read.
   EXPECT_EQ(Reduce(dense_below, 0, 4), Reduce(symmetric, 0, 4));
}

// Row 2's sum of squares left of the sub-diagonal is a[2][0]^2 alone; below
// 2^-970 the row needs no reflection.
TEST(Tridiagonalize, NegligibleRowsAreLeftAlone)
{
   // 2^-485 squared is 2^-970, the bound. A[6] is a[2][0] in this row-major 3x3 matrix.
   const double bound_root = std::ldexp(1.0, -485);
   Vec A = {2, 1, 0, 1, 3, 1, bound_root, 1, 4};
   // One step toward zero puts the square just under 2^-970, so row 2 is left as it is.
   A[6] = std::nextafter(bound_root, 0.0);
   Reduction below = Reduce(A, 0, 3);
   EXPECT_EQ(below.diagonal, (Vec{2, 3, 4, sentinel}));
   EXPECT_EQ(below.off_diagonal, (Vec{0, 1, 1, sentinel}));
   EXPECT_EQ(below.Q, With_Sentinel({1, 0, 0, 0, 1, 0, 0, 0, 1}));

   A[6] = bound_root;
   Reduction at = Reduce(A, 0, 3);
   EXPECT_NE(at.Q, below.Q);
   EXPECT_EQ(at.off_diagonal[2], -1.0);
}

TEST(Tridiagonalize, EveryStorageGivesBitwiseTheSameForm)
{
   const int n = 6;
   Vec A(n * n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++)
         A[i * n + j] = A[j * n + i] = std::sin(1.0 + 3 * i + 7 * j) * (i == j ? 5 : 1);
   const Reduction full = Reduce(A, 0, n);
   ASSERT_EQ(full.status, 0);
   for (const Storage &s : storages) {
      SCOPED_TRACE(s.name);
      EXPECT_EQ(Reduce(s.pack(A, n), s.selector, n), full);
   }

   // And it is a similarity: Q^T A Q = T with Q orthogonal.
   Vec Q(full.Q.begin(), full.Q.end() - 1);
   Vec T = Tridiagonal_Matrix(Vec(full.diagonal.begin(), full.diagonal.end() - 1),
                              Vec(full.off_diagonal.begin(), full.off_diagonal.end() - 1));
   EXPECT_LT(Orthogonality_Error(Q, n), 32 * DBL_EPSILON);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         double sum = 0;
         for (int k = 0; k < n; k++)
            for (int l = 0; l < n; l++) sum += Q[k * n + i] * A[k * n + l] * Q[l * n + j];
         // The 5 matches the largest entry size: sin is at most 1 in magnitude, and the diagonal
         // is scaled by 5.
         EXPECT_NEAR(sum, T[i * n + j], 64 * DBL_EPSILON * 5);
      }
}

TEST(Tridiagonalize, InvalidSelectorWritesNothing)
{
   const Vec A = {1, 2, 2, 1};
   // These selectors make the routine return -1 before it writes anything.
   for (int selector : {2, -2, 100}) {
      SCOPED_TRACE(selector);
      Reduction r = Reduce(A, selector, 2);
      EXPECT_EQ(r.status, -1);
      EXPECT_EQ(r.diagonal, Vec(3, sentinel));
      EXPECT_EQ(r.off_diagonal, Vec(3, sentinel));
      EXPECT_EQ(r.Q, Vec(5, sentinel));
   }
}

TEST(Tridiagonalize, OrderZeroWritesNothing)
{
   // Selector 7 also returns 0 here, so an order of zero returns before the selector is checked.
   for (int selector : {0, 1, -1, 7}) {
      double sentinels[3] = {sentinel, sentinel, sentinel};
      EXPECT_EQ(Tridiagonalize_Symmetric_Matrix(nullptr, selector, sentinels, sentinels + 1,
                                                sentinels + 2, 0), 0);
      EXPECT_EQ(Vec(sentinels, sentinels + 3), Vec(3, sentinel));
   }
}

// The usual sequence: reduce, then QL on Q, leaves the eigenvectors of A.
TEST(Tridiagonalize, FollowedByQLGivesTheEigenpairs)
{
   const Vec matrices[] = {
      {4, 1, -2, 2, 1, 2, 0, 1, -2, 0, 3, -2, 2, 1, -2, -1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1},                // rank one, a double eigenvalue 0
      {1e6, 1, 0, 1, 1e-6, 1e-3, 0, 1e-3, 1},
   };
   for (const Vec &A : matrices) {
      // Each matrix is square, so n is the rounded square root of its length.
      int n = (int) std::lround(std::sqrt((double) A.size()));
      SCOPED_TRACE(n);
      Vec d(n), e(n + 1), U(n * n);
      ASSERT_EQ(Tridiagonalize_Symmetric_Matrix(A.data(), 0, d.data(), e.data(), U.data(), n), 0);
      ASSERT_EQ(QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), U.data(), n, 30), 0);
      double scale = 0;
      for (double v : A) scale = std::max(scale, std::fabs(v));
      // The bound grows with the largest entry, so the 1e6 matrix gets a bound scaled to its size.
      EXPECT_LT(Absolute_Eigen_Residual(A, U, d, n), 32 * n * DBL_EPSILON * scale);
      EXPECT_LT(Orthogonality_Error(U, n), 32 * n * DBL_EPSILON);
   }
}

}  // namespace
