// Products of real row-major matrices and vectors, and the bilinear forms:
// exact small cases, summation order and the sign of zero sums.
#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

const double A2x3[6] = {1, 2, 3, 4, 5, 6};

std::vector<double> unset(size_t n) { return std::vector<double>(n, kUnset); }

class ProductWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(ProductWrites, LeavesExactlyTheseElements) { check(GetParam()); }

class FormValues : public ::testing::TestWithParam<ValueCase> {};
TEST_P(FormValues, ReturnsExactlyThis) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
   SymmetricProducts, ProductWrites,
   ::testing::Values(
      WriteCase{"MatrixTimesItsTranspose", unset(4),
                [](double *C) { Matrix_x_Its_Transpose(C, A2x3, 2, 3); }, {14, 32, 32, 77}},
      WriteCase{"MatrixTimesItsTransposeOfOneRowIsTheSumOfSquares", unset(1),
                [](double *C) { Matrix_x_Its_Transpose(C, A2x3, 1, 3); }, {14}},
      WriteCase{"MatrixTimesItsTransposeOfNoColumnsIsZero", unset(9),
                [](double *C) { Matrix_x_Its_Transpose(C, A2x3, 3, 0); },
                {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      WriteCase{"MatrixTimesItsTransposeSumsUpward", unset(4),
                [](double *C) {
                   const double A[6] = {k2to53, 1, 1, 1, 1, 1};
                   Matrix_x_Its_Transpose(C, A, 2, 3);
                },
                {k2to53 * k2to53, k2to53, k2to53, 3}},
      WriteCase{"MatrixTimesItsTransposeStartsFromPositiveZero", unset(4),
                [](double *C) {
                   const double A[2] = {-1, 0};   // off-diagonal product is -0.0
                   Matrix_x_Its_Transpose(C, A, 2, 1);
                },
                {1, 0.0, 0.0, 0}},
      WriteCase{"MatrixTimesItsTransposeOfNoRowsWritesNothing", {},
                [](double *C) { Matrix_x_Its_Transpose(C, A2x3, 0, 3); }, {}}),
   case_name<WriteCase>);

INSTANTIATE_TEST_SUITE_P(
   BilinearFunction, FormValues,
   ::testing::Values(
      ValueCase{"BilinearFunctionOfTwoByThree",
                [] {
                   const double u[2] = {1, 2}, v[3] = {1, 0, -1};
                   return Bilinear_Function(u, A2x3, v, 2, 3);
                },
                -6},
      ValueCase{"BilinearFunctionOfOneByOne",
                [] {
                   const double u[1] = {2}, A[1] = {3}, v[1] = {5};
                   return Bilinear_Function(u, A, v, 1, 1);
                },
                30},
      // Row sums first: 2^53 + 1 rounds back to 2^53, then row 1 adds 2,
      // where one flat upward sum of the four terms would give 2^53.
      ValueCase{"BilinearFunctionSumsEachRowFirst",
                [] {
                   const double u[2] = {1, 1}, A[4] = {k2to53, 1, 1, 1}, v[2] = {1, 1};
                   return Bilinear_Function(u, A, v, 2, 2);
                },
                k2to53 + 2},
      ValueCase{"BilinearFunctionAddsRowsUpward",
                [] {
                   const double u[3] = {1, 1, 1}, A[3] = {k2to53, 1, 1}, v[1] = {1};
                   return Bilinear_Function(u, A, v, 3, 1);
                },
                k2to53},
      ValueCase{"BilinearFunctionStartsFromPositiveZero",
                [] {
                   const double u[1] = {-1}, A[1] = {1}, v[1] = {0};
                   return Bilinear_Function(u, A, v, 1, 1);
                },
                0.0},
      ValueCase{"BilinearFunctionOfNoRows",
                [] { return Bilinear_Function(A2x3, A2x3, A2x3, 0, 3); }, 0.0},
      ValueCase{"BilinearFunctionOfNoColumns",
                [] { return Bilinear_Function(A2x3, A2x3, A2x3, 2, 0); }, 0.0}),
   case_name<ValueCase>);

}  // namespace
