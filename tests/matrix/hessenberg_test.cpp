/*
 * Tests the two routines that reduce a square row-major matrix in place to upper Hessenberg form
 * and write the transformation into S: one pivots on rows and records multipliers, the other uses
 * reflections. Exact checks on 3 x 3 and 4 x 4 matrices fix the pivot choice, the signs and which
 * columns are skipped. A parameterized suite runs shared properties on both routines, including A0
 * * S = S * H on random matrices. Allocation tests, run while a FailingMalloc is in scope, check
 * the -1 status, what each routine leaves in A and S, and that orders below three call no
 * allocator.
 */
#include <gtest/gtest.h>

#include "eigen_residuals.h"
#include "failing_malloc.h"
#include "matrix_routines.h"

using Reduction = int (*)(double *, double *, int);

TEST(HessenbergElementary, PivotsOnTheLargerRowAndRecordsTheMultiplier)
{
   // In column 0 the entries below the diagonal are 1 and 2, so row 2 is the pivot because |2| >
   // |1|. The multiplier 1 / 2 = 0.5 lands in S[4], and S holds the row swap around it.
   Matrix A = {3, 1, 2, 1, 4, 5, 2, 6, 7};
   // Every element starts at -7.0, so any element the routine leaves unwritten fails the
   // comparison.
   Matrix S(9, -7.0);
   ASSERT_EQ(Hessenberg_Form_Elementary(A.data(), S.data(), 3), 0);
   EXPECT_EQ(A, (Matrix{3, 2.5, 1, 2, 10, 6, 0, 2, 1}));
   EXPECT_EQ(S, (Matrix{1, 0, 0, 0, 0.5, 1, 0, 1, 0}));
}

TEST(HessenbergElementary, EqualMagnitudesPivotOnTheFirstRow)
{
   // Rows 1 and 2 tie in column 0 (|−2| = |2|): row 1 stays the pivot.
   Matrix A = {1, 1, 1, -2, 1, 1, 2, 1, 3};
   Matrix S(9);
   ASSERT_EQ(Hessenberg_Form_Elementary(A.data(), S.data(), 3), 0);
   EXPECT_EQ(S, (Matrix{1, 0, 0, 0, 1, 0, 0, -1, 1}));
   // Eliminating row 2 with the multiplier -1 zeroes A[6], the only entry below the subdiagonal.
   EXPECT_EQ(A[6], 0.0);
}

TEST(HessenbergOrthogonal, NegatesRowAndColumnOfEachReflectedHessenbergColumn)
{
   // Column 0 is already zero below the subdiagonal, yet the reflection flips the sign of A[3],
   // which negates row 1 and column 1, and S becomes diag(1, -1, 1).
   Matrix A = {1, 2, 3, 4, 5, 6, 0, 7, 8};
   Matrix S(9, -7.0);
   ASSERT_EQ(Hessenberg_Form_Orthogonal(A.data(), S.data(), 3), 0);
   EXPECT_EQ(A, (Matrix{1, -2, 3, -4, 5, -6, 0, -7, 8}));
   EXPECT_EQ(S, (Matrix{1, 0, 0, 0, -1, 0, 0, 0, 1}));
}

struct ReductionCase {
   const char *name;
   Reduction reduce;
};

class HessenbergReduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(HessenbergReduction, SmallOrdersGiveTheIdentityAndLeaveATouchedNot)
{
   for (int n : {1, 2}) {
      Matrix A = Random_Matrix(n, 5);
      Matrix A0 = A;
      // S has one element more than n * n, so a write past the matrix would change the trailing
      // -7.0.
      Matrix S(n * n + 1, -7.0);
      ASSERT_EQ(GetParam().reduce(A.data(), S.data(), n), 0);
      EXPECT_EQ(A, A0);
      Matrix I(n * n, 0.0);
      for (int i = 0; i < n; i++) I[i * n + i] = 1.0;
      I.push_back(-7.0);   // the element after S stays
      EXPECT_EQ(S, I) << "n = " << n;
   }
   double untouched = -7.0;
   // Orders 0 and -3 must return 0 and write neither pointer, which here both point at the single
   // variable untouched.
   EXPECT_EQ(GetParam().reduce(&untouched, &untouched, 0), 0);
   EXPECT_EQ(GetParam().reduce(&untouched, &untouched, -3), 0);
   EXPECT_EQ(untouched, -7.0);
}

TEST_P(HessenbergReduction, ZeroColumnIsSkipped)
{
   // Column 0 is zero below the subdiagonal and on it: the step changes nothing.
   Matrix A = {1, 2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 1, 0, 2, 3, 4};
   Matrix S(16);
   ASSERT_EQ(GetParam().reduce(A.data(), S.data(), 4), 0);
   // Column 0 holds zeros at A[4], A[8] and A[12]. They must stay zero, and row 0 and column 0 of
   // S must stay those of the identity.
   EXPECT_EQ(A[4], 0.0);
   EXPECT_EQ(A[8], 0.0);
   EXPECT_EQ(A[12], 0.0);
   EXPECT_EQ(S[0], 1.0);
   for (int i = 1; i < 4; i++) {
      EXPECT_EQ(S[i * 4], 0.0);
      EXPECT_EQ(S[i], 0.0);
   }
}

TEST_P(HessenbergReduction, RandomMatricesAreSimilarThroughS)
{
   for (int n : {3, 4, 7, 12}) {
      for (unsigned seed : {1u, 2u, 3u}) {
         Matrix A0 = Random_Matrix(n, seed * 100 + n);
         Matrix H = A0;
         Matrix S(n * n);
         ASSERT_EQ(GetParam().reduce(H.data(), S.data(), n), 0);
         for (int i = 0; i < n; i++)
            for (int j = 0; j + 2 <= i; j++) ASSERT_EQ(H[i * n + j], 0.0);
         Matrix left = Product(A0, S, n);
         Matrix right = Product(S, H, n);
         for (int k = 0; k < n * n; k++)
            EXPECT_NEAR(left[k], right[k], 1e-13 * n * Largest_Magnitude(A0) * Largest_Magnitude(S))
               << "n = " << n << " seed " << seed;
      }
   }
}

INSTANTIATE_TEST_SUITE_P(Both, HessenbergReduction,
                         ::testing::Values(ReductionCase{"Elementary", Hessenberg_Form_Elementary},
                                           ReductionCase{"Orthogonal", Hessenberg_Form_Orthogonal}),
                         [](const auto &info) { return info.param.name; });

TEST(HessenbergElementary, AlreadyHessenbergIsLeftAlone)
{
   Matrix A = {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 1, 2, 0, 0, 3, 4};
   Matrix A0 = A;
   Matrix S(16);
   ASSERT_EQ(Hessenberg_Form_Elementary(A.data(), S.data(), 4), 0);
   EXPECT_EQ(A, A0);
   Matrix I(16, 0.0);
   for (int i = 0; i < 4; i++) I[i * 5] = 1.0;
   EXPECT_EQ(S, I);
}

TEST(HessenbergOrthogonal, ColumnWhoseSquaresVanishIsSkipped)
{
   // The squares of 1e-200 underflow to a sum of 0.0: no reflection at all,
   // although the column is not zero.
   Matrix A = {1, 2, 3, 1e-200, 5, 6, -1e-200, 8, 9};
   const Matrix A0 = A;
   Matrix S(9);
   ASSERT_EQ(Hessenberg_Form_Orthogonal(A.data(), S.data(), 3), 0);
   EXPECT_EQ(A, A0);
   EXPECT_EQ(S, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(HessenbergOrthogonal, TransformationIsOrthogonal)
{
   for (int n : {3, 6, 11}) {
      Matrix H = Random_Matrix(n, 40 + n);
      Matrix S(n * n);
      ASSERT_EQ(Hessenberg_Form_Orthogonal(H.data(), S.data(), n), 0);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) {
            double dot = 0.0;
            // Sums column i of S times column j of S, which is entry (i, j) of S transposed times
            // S, and this must be the identity.
            for (int k = 0; k < n; k++) dot += S[k * n + i] * S[k * n + j];
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14 * n);
         }
   }
}

TEST(HessenbergAllocation, FailureLeavesTheMatricesAsDocumented)
{
   Matrix A = Random_Matrix(4, 9);
   const Matrix A0 = A;
   Matrix S(16, -7.0);
   int status;
   {
      FailingMalloc fail(0);
      status = Hessenberg_Form_Elementary(A.data(), S.data(), 4);
   }
   EXPECT_EQ(status, -1);
   EXPECT_EQ(A, A0);
   EXPECT_EQ(S, Matrix(16, -7.0));   // not written either
   {
      FailingMalloc fail(0);
      status = Hessenberg_Form_Orthogonal(A.data(), S.data(), 4);
   }
   EXPECT_EQ(status, -1);
   EXPECT_EQ(A, A0);
   Matrix I(16, 0.0);
   for (int i = 0; i < 4; i++) I[i * 5] = 1.0;
   EXPECT_EQ(S, I);   // the identity is written before the allocation
}

TEST(HessenbergAllocation, OrdersBelowThreeAllocateNothing)
{
   for (int n : {-1, 0, 1, 2}) {
      // Four elements cover the largest order tried, n = 2. For n <= 0 nothing should be read at
      // all.
      Matrix A(4, 1.0), S(4);
      int elementary, orthogonal, calls;
      {
         FailingMalloc fail(0);
         elementary = Hessenberg_Form_Elementary(A.data(), S.data(), n);
         orthogonal = Hessenberg_Form_Orthogonal(A.data(), S.data(), n);
         // The call count is read before fail goes out of scope, and it must be 0 for both
         // routines.
         calls = fail.calls();
      }
      EXPECT_EQ(elementary, 0);
      EXPECT_EQ(orthogonal, 0);
      EXPECT_EQ(calls, 0) << "n = " << n;
   }
}
