// Elementwise and scalar arithmetic, row and column transformations, sums
// and traces of real row-major matrices.
#include <cmath>

#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

// Six elements read row-major as 3 by 2, as 2 by 3 or, through the first four, as 2 by 2. B6 is
// their reverse, so each element of M3x2 + B6 is 7.
const std::vector<double> M3x2 = {1, 2, 3, 4, 5, 6};
// M3x3 plus its reverse B9 is 10 everywhere. Its first four elements {1, 2, 3, 4} also serve as a
// 2 by 2 matrix with trace 1 + 4 = 5.
const std::vector<double> M3x3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const double B6[6] = {6, 5, 4, 3, 2, 1};
const double B9[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
const double kInf = INFINITY;
// 49 times the double nearest to 1/49: a true quotient would give 1.0.
const double k49Over49 = 0.9999999999999999;

// Each WriteCase gives a name, a starting buffer, a call that writes into it and the buffer
// expected afterwards. An empty buffer pairs with calls of zero rows or columns, which must write
// nothing.
class ArithmeticWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(ArithmeticWrites, LeavesExactlyTheseElements) { check(GetParam()); }

class SumValues : public ::testing::TestWithParam<ValueCase> {};
TEST_P(SumValues, ReturnsExactlyThis) { check(GetParam()); }

// Subtract_Matrices takes the output, the minuend and the subtrahend, then rows and columns. 2 by
// 3 and 3 by 2 cover the same six elements. The in-place cases pass the output as one operand,
// which works because each element depends only on its own two inputs.
INSTANTIATE_TEST_SUITE_P(
   SumsAndDifferences, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"Subtract", unset(6), [](double *C) { Subtract_Matrices(C, M3x2.data(), B6, 2, 3); },
                {-5, -3, -1, 1, 3, 5}},
      WriteCase{"SubtractInPlaceOfTheMinuend", M3x2,
                [](double *A) { Subtract_Matrices(A, A, B6, 3, 2); }, {-5, -3, -1, 1, 3, 5}},
      WriteCase{"SubtractInPlaceOfTheSubtrahend", M3x2,
                [](double *B) { Subtract_Matrices(B, B6, B, 3, 2); }, {5, 3, 1, -1, -3, -5}},
      WriteCase{"SubtractSignsOfZero", unset(2),
                [](double *C) {
                   // Under round-to-nearest, -0.0 - 0.0 is -0.0 while 0.0 - 0.0 is +0.0, which
                   // gives the expected {-0.0, 0.0}.
                   const double A[2] = {-0.0, 0.0}, B[2] = {0.0, 0.0};
                   Subtract_Matrices(C, A, B, 1, 2);
                },
                {-0.0, 0.0}},
      WriteCase{"SubtractWithNoRowsWritesNothing", {},
                [](double *C) { Subtract_Matrices(C, M3x2.data(), B6, 0, 2); }, {}},
      WriteCase{"AddTwoByTwo", unset(4),
                [](double *C) {
                   // -0.0 + -0.0 stays -0.0, but 1 + -1 gives +0.0, so the first two results
                   // differ only in their sign.
                   const double A[4] = {-0.0, 1, 2, 3}, B[4] = {-0.0, -1, 0.5, 0};
                   Add_Matrices_2x2(C, A, B);
                },
                {-0.0, 0.0, 2.5, 3}},
      WriteCase{"AddTwoByTwoInPlace", {1, 2, 3, 4},
                [](double *A) { Add_Matrices_2x2(A, A, B6); }, {7, 7, 7, 7}},
      WriteCase{"SubtractTwoByTwo", unset(4),
                [](double *C) { Subtract_Matrices_2x2(C, M3x2.data(), B6); }, {-5, -3, -1, 1}},
      WriteCase{"SubtractTwoByTwoInPlace", {1, 2, 3, 4},
                [](double *A) { Subtract_Matrices_2x2(A, A, A); }, {0, 0, 0, 0}},
      WriteCase{"AddThreeByThree", unset(9),
                [](double *C) { Add_Matrices_3x3(C, M3x3.data(), B9); },
                {10, 10, 10, 10, 10, 10, 10, 10, 10}},
      WriteCase{"AddThreeByThreeInPlace", M3x3, [](double *A) { Add_Matrices_3x3(A, B9, A); },
                {10, 10, 10, 10, 10, 10, 10, 10, 10}},
      WriteCase{"SubtractThreeByThree", unset(9),
                [](double *C) { Subtract_Matrices_3x3(C, M3x3.data(), B9); },
                {-8, -6, -4, -2, 0, 2, 4, 6, 8}},
      WriteCase{"SubtractThreeByThreeInPlace", M3x3,
                [](double *A) { Subtract_Matrices_3x3(A, A, B9); }, {-8, -6, -4, -2, 0, 2, 4, 6, 8}}),
   case_name<WriteCase>);

// The scalar routines change the matrix in place and take the scalar before the sizes. Multiplying
// by 0.0 turns -1 into -0.0. Division multiplies by the reciprocal: 49·(1/49) is k49Over49 rather
// than 1. Dividing by 0.0 scales by +∞, giving ∞ for 1, -∞ for -1 and NaN for both zeros. -0.5 has
// the exact reciprocal -2, so that case is exact.
INSTANTIATE_TEST_SUITE_P(
   ScalarProductsAndQuotients, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"MultiplyMatrix", M3x2, [](double *A) { Multiply_Matrix_by_Scalar(A, -0.5, 2, 3); },
                {-0.5, -1, -1.5, -2, -2.5, -3}},
      WriteCase{"MultiplyMatrixByZeroKeepsSigns", {-1, 1},
                [](double *A) { Multiply_Matrix_by_Scalar(A, 0.0, 1, 2); }, {-0.0, 0.0}},
      WriteCase{"MultiplyMatrixOfNoColumnsWritesNothing", {},
                [](double *A) { Multiply_Matrix_by_Scalar(A, 2, 3, 0); }, {}},
      WriteCase{"MultiplyTwoByTwo", {1, 2, 3, -0.0},
                [](double *A) { Multiply_2x2_Matrix_by_Scalar(A, 3); }, {3, 6, 9, -0.0}},
      WriteCase{"MultiplyThreeByThree", M3x3,
                [](double *A) { Multiply_3x3_Matrix_by_Scalar(A, -1); },
                {-1, -2, -3, -4, -5, -6, -7, -8, -9}},
      WriteCase{"DivideMatrixByItsOwnValueUsesTheReciprocal", {49, 49, 3},
                [](double *A) { Divide_Matrix_by_Scalar(A, 49, 1, 3); },
                {k49Over49, k49Over49, 3 * (1.0 / 49)}},
      WriteCase{"DivideMatrixByThree", {3, 6, -0.0},
                [](double *A) { Divide_Matrix_by_Scalar(A, 3, 3, 1); }, {1, 2, -0.0}},
      WriteCase{"DivideMatrixByZero", {1, -1, 0, -0.0},
                [](double *A) { Divide_Matrix_by_Scalar(A, 0.0, 2, 2); },
                {kInf, -kInf, NAN, NAN}},
      WriteCase{"DivideMatrixOfNoRowsWritesNothing", {},
                [](double *A) { Divide_Matrix_by_Scalar(A, 2, 0, 3); }, {}},
      WriteCase{"DivideTwoByTwo", {49, 3, -98, 0},
                [](double *A) { Divide_2x2_Matrix_by_Scalar(A, 49); },
                {k49Over49, 3 * (1.0 / 49), -98 * (1.0 / 49), 0}},
      WriteCase{"DivideThreeByThree", {49, 49, 49, 49, 49, 49, 49, 49, 3},
                [](double *A) { Divide_3x3_Matrix_by_Scalar(A, 49); },
                {k49Over49, k49Over49, k49Over49, k49Over49, k49Over49, k49Over49, k49Over49,
                 k49Over49, 3 * (1.0 / 49)}},
      WriteCase{"DivideThreeByThreeByMinusHalf", M3x3,
                [](double *A) { Divide_3x3_Matrix_by_Scalar(A, -0.5); },
                {-2, -4, -6, -8, -10, -12, -14, -16, -18}}),
   case_name<WriteCase>);

// Index arguments come before sizes, as in Multiply_Row_by_Scalar(A, x, row, ncols) and
// Multiply_Column_by_Scalar(A, x, col, nrows, ncols). The diagonal routines change only the
// min(nrows, ncols) elements at i·ncols + i: indices 0 and 3 for 3 by 2, and 0 and 4 for 2 by 3. A
// size of 0 leaves the matrix as given.
INSTANTIATE_TEST_SUITE_P(
   RowsColumnsAndDiagonals, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"MultiplyMiddleRow", M3x2, [](double *A) { Multiply_Row_by_Scalar(A, 2, 1, 2); },
                {1, 2, 6, 8, 5, 6}},
      WriteCase{"MultiplyRowByMinusOneNegatesZero", {0.0, -0.0, 7, 8},
                [](double *A) { Multiply_Row_by_Scalar(A, -1, 0, 2); }, {-0.0, 0.0, 7, 8}},
      WriteCase{"MultiplyRowOfNoColumns", {}, [](double *A) { Multiply_Row_by_Scalar(A, 2, 1, 0); },
                {}},
      WriteCase{"MultiplyLastColumn", M3x2,
                [](double *A) { Multiply_Column_by_Scalar(A, 10, 1, 3, 2); }, {1, 20, 3, 40, 5, 60}},
      WriteCase{"MultiplyColumnOfNoRows", M3x2,
                [](double *A) { Multiply_Column_by_Scalar(A, 10, 1, 0, 2); }, M3x2},
      WriteCase{"AddToDiagonalOfThreeByTwoChangesTwoElements", M3x2,
                [](double *A) { Add_Scalar_to_Diagonal(A, 0.5, 3, 2); }, {1.5, 2, 3, 4.5, 5, 6}},
      WriteCase{"AddToDiagonalOfTwoByThree", M3x2,
                [](double *A) { Add_Scalar_to_Diagonal(A, 0.5, 2, 3); }, {1.5, 2, 3, 4, 5.5, 6}},
      WriteCase{"AddToDiagonalOfNoColumns", M3x2,
                [](double *A) { Add_Scalar_to_Diagonal(A, 0.5, 3, 0); }, M3x2},
      WriteCase{"SubtractFromDiagonalOfThreeByTwo", M3x2,
                [](double *A) { Subtract_Scalar_from_Diagonal(A, 1, 3, 2); }, {0, 2, 3, 3, 5, 6}},
      WriteCase{"SubtractFromDiagonalOfTwoByThree", M3x2,
                [](double *A) { Subtract_Scalar_from_Diagonal(A, 1, 2, 3); }, {0, 2, 3, 4, 4, 6}},
      WriteCase{"SubtractFromDiagonalOfNoRows", M3x2,
                [](double *A) { Subtract_Scalar_from_Diagonal(A, 1, 0, 3); }, M3x2}),
   case_name<WriteCase>);

// Row_Transformation(A, x, i, j, ncols) adds x times row i to row j, e.g. row 2 = (5, 6) + 2·(1,
// 2) = (7, 10). Column_Transformation(A, x, i, j, nrows, ncols) does the same for columns, e.g.
// column 1 = (2, 4, 6) + 2·(1, 3, 5) = (4, 10, 16). With i = j the line is scaled by 1 + x, so x =
// -1 zeroes it.
INSTANTIATE_TEST_SUITE_P(
   Transformations, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"RowTransformation", M3x2, [](double *A) { Row_Transformation(A, 2, 0, 2, 2); },
                {1, 2, 3, 4, 7, 10}},
      WriteCase{"RowTransformationUpward", M3x2,
                [](double *A) { Row_Transformation(A, -1, 2, 1, 2); }, {1, 2, -2, -2, 5, 6}},
      WriteCase{"RowTransformationOfARowWithItself", M3x2,
                [](double *A) { Row_Transformation(A, 0.5, 1, 1, 2); }, {1, 2, 4.5, 6, 5, 6}},
      WriteCase{"RowTransformationOfNoColumns", M3x2,
                [](double *A) { Row_Transformation(A, 2, 0, 1, 0); }, M3x2},
      WriteCase{"ColumnTransformation", M3x2,
                [](double *A) { Column_Transformation(A, 2, 0, 1, 3, 2); }, {1, 4, 3, 10, 5, 16}},
      WriteCase{"ColumnTransformationLeftward", M3x2,
                [](double *A) { Column_Transformation(A, -1, 1, 0, 3, 2); }, {-1, 2, -1, 4, -1, 6}},
      WriteCase{"ColumnTransformationOfAColumnWithItself", M3x2,
                [](double *A) { Column_Transformation(A, -1, 1, 1, 3, 2); }, {1, 0, 3, 0, 5, 0}},
      WriteCase{"ColumnTransformationOfNoRows", M3x2,
                [](double *A) { Column_Transformation(A, 2, 0, 1, 0, 2); }, M3x2}),
   case_name<WriteCase>);

// Every sum starts at 0.0 and adds upward: 2^53 + 1 + 1 stays 2^53, while
// 1 + 1 + 2^53 is 2^53 + 2, and a sum of -0.0 terms is 0.0.
const double Upward[6] = {k2to53, 1, 1, 1, 1, k2to53};   // 2 by 3, or 3 by 2
// Read as 2 by 2. +0.0 + -0.0 is +0.0 under round-to-nearest, so once a sum starts at 0.0 its sign
// never becomes negative.
const double NegativeZeros[4] = {-0.0, -0.0, -0.0, -0.0};

// Sum_over_Rows writes one sum per row into v, and Sum_over_Columns one per column. M3x2 read as 2
// by 3 gives row sums 6 and 15 and column sums 5, 7 and 9. Upward as 2 by 3 has rows (2^53, 1, 1)
// and (1, 1, 2^53); as 3 by 2 the same triples are its columns. Zero columns still give a 0 per
// row, and zero rows a 0 per column.
INSTANTIATE_TEST_SUITE_P(
   SumVectors, ArithmeticWrites,
   ::testing::Values(
      WriteCase{"SumOverRowsOfTwoByThreeWritesTwo", unset(2),
                [](double *v) { Sum_over_Rows(v, M3x2.data(), 2, 3); }, {6, 15}},
      WriteCase{"SumOverRowsAddsUpward", unset(2),
                [](double *v) { Sum_over_Rows(v, Upward, 2, 3); }, {k2to53, k2to53 + 2}},
      WriteCase{"SumOverRowsOfNegativeZerosIsZero", unset(2),
                [](double *v) { Sum_over_Rows(v, NegativeZeros, 2, 2); }, {0.0, 0.0}},
      WriteCase{"SumOverRowsOfNoColumnsIsZero", unset(2),
                [](double *v) { Sum_over_Rows(v, M3x2.data(), 2, 0); }, {0, 0}},
      WriteCase{"SumOverRowsOfNoRowsWritesNothing", {},
                [](double *v) { Sum_over_Rows(v, M3x2.data(), 0, 3); }, {}},
      WriteCase{"SumOverColumnsOfTwoByThreeWritesThree", unset(3),
                [](double *v) { Sum_over_Columns(v, M3x2.data(), 2, 3); }, {5, 7, 9}},
      WriteCase{"SumOverColumnsAddsUpward", unset(2),
                [](double *v) { Sum_over_Columns(v, Upward, 3, 2); }, {k2to53, k2to53 + 2}},
      WriteCase{"SumOverColumnsOfNegativeZerosIsZero", unset(2),
                [](double *v) { Sum_over_Columns(v, NegativeZeros, 2, 2); }, {0.0, 0.0}},
      WriteCase{"SumOverColumnsOfNoRowsIsZero", unset(3),
                [](double *v) { Sum_over_Columns(v, M3x2.data(), 0, 3); }, {0, 0, 0}},
      WriteCase{"SumOverColumnsOfNoColumnsWritesNothing", {},
                [](double *v) { Sum_over_Columns(v, M3x2.data(), 2, 0); }, {}}),
   case_name<WriteCase>);

// Sum_over_Row(A, ncols, row) and Sum_over_Column(A, nrows, ncols, col) return a single sum. Row 1
// of M3x2 read with 3 columns is 4 + 5 + 6 = 15, and column 1 of it read as 3 by 2 is 2 + 4 + 6 =
// 12. Trace_of_Matrix_2x2 reads only the first four elements of M3x3.
INSTANTIATE_TEST_SUITE_P(
   SumsAndTraces, SumValues,
   ::testing::Values(
      ValueCase{"SumOverRow", [] { return Sum_over_Row(M3x2.data(), 3, 1); }, 15},
      ValueCase{"SumOverRowAddsUpward", [] { return Sum_over_Row(Upward, 3, 0); }, k2to53},
      ValueCase{"SumOverLastRowAddsUpward", [] { return Sum_over_Row(Upward, 3, 1); }, k2to53 + 2},
      ValueCase{"SumOverRowOfNegativeZerosIsZero", [] { return Sum_over_Row(NegativeZeros, 2, 1); },
                0.0},
      ValueCase{"SumOverRowOfNoColumns", [] { return Sum_over_Row(M3x2.data(), 0, 1); }, 0.0},
      ValueCase{"SumOverColumn", [] { return Sum_over_Column(M3x2.data(), 3, 2, 1); }, 12},
      ValueCase{"SumOverColumnAddsUpward", [] { return Sum_over_Column(Upward, 3, 2, 0); }, k2to53},
      ValueCase{"SumOverLastColumnAddsUpward", [] { return Sum_over_Column(Upward, 3, 2, 1); },
                k2to53 + 2},
      ValueCase{"SumOverColumnOfNegativeZerosIsZero",
                [] { return Sum_over_Column(NegativeZeros, 2, 2, 1); }, 0.0},
      ValueCase{"SumOverColumnOfNoRows", [] { return Sum_over_Column(M3x2.data(), 0, 2, 1); }, 0.0},
      ValueCase{"Trace", [] { return Trace_of_Matrix(M3x3.data(), 3); }, 15},
      ValueCase{"TraceAddsUpward",
                [] {
                   // 2^53 is added first. 2^53 + 1 lies halfway between 2^53 and 2^53 + 2 and
                   // rounds to the even 2^53, so each 1 is lost.
                   const double A[9] = {k2to53, 7, 7, 7, 1, 7, 7, 7, 1};
                   return Trace_of_Matrix(A, 3);
                },
                k2to53},
      ValueCase{"TraceOfNegativeZerosIsZero", [] { return Trace_of_Matrix(NegativeZeros, 2); }, 0.0},
      ValueCase{"TraceOfOrderZero", [] { return Trace_of_Matrix(M3x3.data(), 0); }, 0.0},
      ValueCase{"TraceTwoByTwo", [] { return Trace_of_Matrix_2x2(M3x3.data()); }, 5},
      ValueCase{"TraceTwoByTwoOfNegativeZerosIsZero",
                [] { return Trace_of_Matrix_2x2(NegativeZeros); }, 0.0},
      ValueCase{"TraceThreeByThree", [] { return Trace_of_Matrix_3x3(M3x3.data()); }, 15},
      ValueCase{"TraceThreeByThreeAddsUpward",
                [] {
                   // Here the 1s come first: 1 + 1 = 2, and 2^53 + 2 is representable, so the sum
                   // is exact.
                   const double A[9] = {1, 7, 7, 7, 1, 7, 7, 7, k2to53};
                   return Trace_of_Matrix_3x3(A);
                },
                k2to53 + 2},
      ValueCase{"TraceThreeByThreeOfNegativeZerosIsZero",
                [] {
                   // The 1s lie off the diagonal and are not summed, so the trace is +0.0 plus
                   // three -0.0 terms, which is 0.0.
                   const double A[9] = {-0.0, 1, 1, 1, -0.0, 1, 1, 1, -0.0};
                   return Trace_of_Matrix_3x3(A);
                },
                0.0}),
   case_name<ValueCase>);

}  // namespace
