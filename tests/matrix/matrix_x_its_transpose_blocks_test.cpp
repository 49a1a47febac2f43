// Matrix_x_Its_Transpose sums long rows block by block and several elements
// side by side; every element must still come out as the plain upward sum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "matrix_routines.h"

namespace {

std::vector<double> PlainUpwardSums(const std::vector<double> &A, int nrows, int ncols)
{
   std::vector<double> C(nrows * nrows);
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < nrows; j++) {
         double sum = 0.0;
         for (int k = 0; k < ncols; k++) sum += A[i * ncols + k] * A[j * ncols + k];
         C[i * nrows + j] = sum;
      }
   return C;
}

TEST(MatrixTimesItsTransposeInBlocks, EqualsThePlainUpwardSumToTheBit)
{
   std::mt19937 generator(7);
   // Wide magnitudes make any change in the order of the additions show.
   std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
   std::uniform_int_distribution<int> exponent(-30, 30);
   const int shapes[][2] = {{1, 1}, {3, 511}, {10, 512}, {10, 513}, {9, 1500}, {17, 1025}};
   for (const auto &shape : shapes) {
      const int nrows = shape[0], ncols = shape[1];
      std::vector<double> A(nrows * ncols);
      for (double &a : A) a = std::ldexp(mantissa(generator), exponent(generator));
      std::vector<double> C(nrows * nrows + 1, -7.0);
      Matrix_x_Its_Transpose(C.data(), A.data(), nrows, ncols);
      const std::vector<double> expected = PlainUpwardSums(A, nrows, ncols);
      EXPECT_EQ(0, std::memcmp(C.data(), expected.data(), expected.size() * sizeof(double)))
         << nrows << " by " << ncols;
      EXPECT_EQ(C.back(), -7.0) << "written past the result";
   }
}

} // namespace
