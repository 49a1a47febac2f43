// Elementwise and scalar arithmetic, row and column transformations, sums
// and traces of real row-major matrices.
#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

const std::vector<double> M3x2 = {1, 2, 3, 4, 5, 6};

class ArithmeticWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(ArithmeticWrites, LeavesExactlyTheseElements) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
   RowAndColumnScaling, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"MultiplyMiddleRow", M3x2, [](double *A) { Multiply_Row_by_Scalar(A, 2, 1, 2); },
                {1, 2, 6, 8, 5, 6}},
      WriteCase{"MultiplyRowByMinusOneNegatesZero", {0.0, -0.0, 7, 8},
                [](double *A) { Multiply_Row_by_Scalar(A, -1, 0, 2); }, {-0.0, 0.0, 7, 8}},
      WriteCase{"MultiplyRowOfNoColumns", {}, [](double *A) { Multiply_Row_by_Scalar(A, 2, 1, 0); },
                {}}),
   case_name<WriteCase>);

}  // namespace
