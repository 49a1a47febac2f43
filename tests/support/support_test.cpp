/*
 * Checks the support routines of matrix_routines.h on small row-major matrices whose results are
 * worked by hand. Sentinel elements past an output's end, and outputs preset to values that must
 * be overwritten, show that each tested call writes its whole output and nothing beyond it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "matrix_routines.h"

TEST(SupportRoutines, MultiplyMatricesWritesEveryElement)
{
   const double A[6] = {1, 2, 3, 4, 5, 6};        // 2 x 3
   const double B[6] = {7, 8, 9, 10, 11, 12};     // 3 x 2
   // Row 0 is (1·7+2·9+3·11, 1·8+2·10+3·12) = (58, 64); the −1s must be overwritten and the 99
   // left alone.
   double C[5] = {-1, -1, -1, -1, 99};            // 2 x 2 and a sentinel
   Multiply_Matrices(C, A, 2, 3, B, 2);
   EXPECT_EQ(std::vector<double>(C, C + 5), (std::vector<double>{58, 64, 139, 154, 99}));
}

TEST(SupportRoutines, InnerProductSumsUpwardFromZero)
{
   const double u[3] = {9007199254740992.0, 1.0, 1.0};   // 2^53 + 1 + 1
   const double one[3] = {1.0, 1.0, 1.0};
   // In index order, 2^53 + 1 rounds back to 2^53 twice; adding the 1s first would give 2^53 + 2,
   // which a double holds exactly.
   EXPECT_EQ(Inner_Product(u, one, 3), 9007199254740992.0);
   EXPECT_EQ(Inner_Product(u, one, 0), 0.0);
}

TEST(SupportRoutines, CopyVectorAndIdentity)
{
   const double src[3] = {1.5, -2.0, 3.25};
   double dst[4] = {0, 0, 0, 7};
   Copy_Vector(dst, src, 3);
   EXPECT_EQ(std::vector<double>(dst, dst + 4), (std::vector<double>{1.5, -2.0, 3.25, 7}));
   double I[10];
   I[9] = 5;
   Identity_Matrix(I, 3);
   EXPECT_EQ(std::vector<double>(I, I + 10), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 5}));
}

TEST(SupportRoutines, GaussianEliminationSolvesWithPivoting)
{
   double A[9] = {0, 2, 1, 1, 1, 1, 2, 1, 0};   // needs a row exchange at once
   double B[3] = {5, 4, 4};                     // x = (1, 2, 1)
   ASSERT_EQ(Gaussian_Elimination(A, 3, B, 1), 0);
   EXPECT_DOUBLE_EQ(B[0], 1.0);
   EXPECT_DOUBLE_EQ(B[1], 2.0);
   EXPECT_DOUBLE_EQ(B[2], 1.0);
   // The rows (1, 2) and (2, 4) are dependent, so no nonzero pivot remains.
   double S[4] = {1, 2, 2, 4};
   double b[2] = {1, 1};
   EXPECT_EQ(Gaussian_Elimination(S, 2, b, 1), -1);
}

TEST(SupportRoutines, CholeskiInverseWritesBothTriangles)
{
   const double A[9] = {4, 2, 0.4, 2, 5, 1, 0.4, 1, 3};
   double LU[9];
   std::copy(A, A + 9, LU);
   ASSERT_EQ(Choleski_LU_Decomposition(LU, 3), 0);
   ASSERT_EQ(Choleski_LU_Inverse(LU, 3), 0);
   double P[9];
   // The product is the identity only if both triangles of the inverse were filled.
   Multiply_Matrices(P, A, 3, 3, LU, 3);
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) EXPECT_NEAR(P[i * 3 + j], i == j ? 1.0 : 0.0, 1e-14);
   // Indefinite: the second pivot is 1 − 2·2 = −3.
   double N[4] = {1, 2, 2, 1};
   EXPECT_EQ(Choleski_LU_Decomposition(N, 2), -1);
   // Positive semidefinite but singular: the second pivot is 1 − 1·1 = 0
   // exactly, which the inverse would divide by.
   double Z[4] = {1, 1, 1, 1};
   EXPECT_EQ(Choleski_LU_Decomposition(Z, 2), -1);
}
