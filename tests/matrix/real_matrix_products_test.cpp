// Products of real row-major matrices and vectors, and the bilinear forms:
// exact small cases, summation order and the sign of zero sums.
#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

// Row-major 2x3 with rows (1, 2, 3) and (4, 5, 6); zero-sized cases also pass it as a pointer
// argument where the sizes leave nothing to read.
const double A2x3[6] = {1, 2, 3, 4, 5, 6};

// Each WriteCase goes through check: the routine writes into a GuardedArray seeded from before and
// must leave exactly after, with the sentinels intact, so a case whose before is {} fails on any
// write at all.
class ProductWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(ProductWrites, LeavesExactlyTheseElements) { check(GetParam()); }

// Results are compared with same_bits, so returning -0.0 where 0.0 is expected fails.
class FormValues : public ::testing::TestWithParam<ValueCase> {};
TEST_P(FormValues, ReturnsExactlyThis) { check(GetParam()); }

// For A2x3, A·A^T is 2x2: row 0 with itself 1+4+9 = 14, rows 0 and 1 give 4+10+18 = 32, row 1 with
// itself 77. A^T·A is 3x3. With no columns for A·A^T, or no rows for A^T·A, a full result of zeros
// is still required over the unset values.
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
                   // Rows (2^53, 1, 1) and (1, 1, 1): their dot product added from the first term
                   // up is (2^53 + 1) + 1, and each + 1 rounds back to 2^53, whereas adding the
                   // two 1s first would give exactly 2^53 + 2.
                   const double A[6] = {k2to53, 1, 1, 1, 1, 1};
                   Matrix_x_Its_Transpose(C, A, 2, 3);
                },
                {k2to53 * k2to53, k2to53, k2to53, 3}},
      WriteCase{"MatrixTimesItsTransposeStartsFromPositiveZero", unset(4),
                [](double *C) {
                   const double A[2] = {-1, 0};   // off-diagonal product is -0.0
                   // A is 2x1, so the off-diagonal sum has the single term -0.0; only an
                   // accumulator starting at +0.0 turns it into the expected 0.0, since 0.0 + -0.0
                   // is +0.0, while storing the term itself would leave -0.0.
                   Matrix_x_Its_Transpose(C, A, 2, 1);
                },
                {1, 0.0, 0.0, 0}},
      WriteCase{"MatrixTimesItsTransposeOfNoRowsWritesNothing", {},
                [](double *C) { Matrix_x_Its_Transpose(C, A2x3, 0, 3); }, {}},
      WriteCase{"TransposedTimesTheMatrix", unset(9),
                [](double *C) { Matrix_Transposed_x_the_Matrix(C, A2x3, 2, 3); },
                {17, 22, 27, 22, 29, 36, 27, 36, 45}},
      WriteCase{"TransposedTimesTheMatrixSumsUpward", unset(4),
                [](double *C) {
                   const double A[6] = {k2to53, 1, 1, 1, 1, 1};   // columns (2^53, 1, 1), (1, 1, 1)
                   // A is 3x2 here, so A^T·A is 2x2 and each element adds three products down the
                   // columns; 2^53·1 + 1 + 1 stays 2^53 when added top to bottom.
                   Matrix_Transposed_x_the_Matrix(C, A, 3, 2);
                },
                {k2to53 * k2to53, k2to53, k2to53, 3}},
      WriteCase{"TransposedTimesTheMatrixStartsFromPositiveZero", unset(4),
                [](double *C) {
                   const double A[2] = {-1, 0};
                   // A is the 1x2 row (-1, 0); both mirrored off-diagonal elements hold the
                   // one-term sum -1·0 = -0.0 and must come out as +0.0.
                   Matrix_Transposed_x_the_Matrix(C, A, 1, 2);
                },
                {1, 0.0, 0.0, 0}},
      WriteCase{"TransposedTimesTheMatrixOfNoRowsIsZero", unset(4),
                [](double *C) { Matrix_Transposed_x_the_Matrix(C, A2x3, 0, 2); }, {0, 0, 0, 0}},
      WriteCase{"TransposedTimesTheMatrixOfNoColumnsWritesNothing", {},
                [](double *C) { Matrix_Transposed_x_the_Matrix(C, A2x3, 2, 0); }, {}}),
   case_name<WriteCase>);

// As the result sizes show, Matrix_Transposed_x_a_Matrix takes A as nrows x ncols and B as nrows x
// mcols and writes the ncols x mcols A^T·B; Matrix_x_a_Matrix_Transposed takes B as mrows x ncols
// and writes the nrows x mrows A·B^T.
INSTANTIATE_TEST_SUITE_P(
   GeneralProducts, ProductWrites,
   ::testing::Values(
      WriteCase{"TransposedTimesAMatrix", unset(6),
                [](double *C) {
                   const double B[4] = {1, 2, 3, 4};
                   // B is [[1, 2], [3, 4]]; row 0 of the result is column (1, 4) of A against B's
                   // columns: 1 + 12 = 13 and 2 + 16 = 18.
                   Matrix_Transposed_x_a_Matrix(C, A2x3, 2, 3, B, 2);
                },
                {13, 18, 17, 24, 21, 30}},
      WriteCase{"TransposedTimesAMatrixSumsUpward", unset(1),
                [](double *C) {
                   const double A[3] = {k2to53, 1, 1}, B[3] = {1, 1, 1};
                   // Both are 3x1, so the single element adds 2^53, 1, 1 in row order; the
                   // expected 2^53 rules out adding the 1s first.
                   Matrix_Transposed_x_a_Matrix(C, A, 3, 1, B, 1);
                },
                {k2to53}},
      WriteCase{"TransposedTimesAMatrixStartsFromPositiveZero", unset(1),
                [](double *C) {
                   const double A[1] = {-1}, B[1] = {0};
                   Matrix_Transposed_x_a_Matrix(C, A, 1, 1, B, 1);
                },
                {0.0}},
      WriteCase{"TransposedTimesAMatrixOfNoRowsIsZero", unset(6),
                [](double *C) { Matrix_Transposed_x_a_Matrix(C, A2x3, 0, 3, A2x3, 2); },
                {0, 0, 0, 0, 0, 0}},
      WriteCase{"MatrixTimesATransposedMatrix", unset(4),
                [](double *C) {
                   const double B[6] = {1, 0, -1, 2, 2, 2};
                   // B has rows (1, 0, -1) and (2, 2, 2); row (4, 5, 6) of A gives 4 - 6 = -2
                   // against the first and 8 + 10 + 12 = 30 against the second.
                   Matrix_x_a_Matrix_Transposed(C, A2x3, 2, 3, B, 2);
                },
                {-2, 12, -2, 30}},
      WriteCase{"MatrixTimesATransposedMatrixSumsUpward", unset(1),
                [](double *C) {
                   const double A[3] = {k2to53, 1, 1}, B[3] = {1, 1, 1};
                   Matrix_x_a_Matrix_Transposed(C, A, 1, 3, B, 1);
                },
                {k2to53}},
      WriteCase{"MatrixTimesATransposedMatrixStartsFromPositiveZero", unset(1),
                [](double *C) {
                   const double A[2] = {-1, -1}, B[2] = {0, 0};
                   // Both products are -0.0; added to each other they would stay -0.0, so the
                   // expected 0.0 holds only if the sum starts at +0.0.
                   Matrix_x_a_Matrix_Transposed(C, A, 1, 2, B, 1);
                },
                {0.0}},
      WriteCase{"MatrixTimesATransposedMatrixOfNoColumnsIsZero", unset(6),
                [](double *C) { Matrix_x_a_Matrix_Transposed(C, A2x3, 2, 0, A2x3, 3); },
                {0, 0, 0, 0, 0, 0}},
      WriteCase{"MatrixTimesATransposedMatrixOfNoRowsWritesNothing", {},
                [](double *C) { Matrix_x_a_Matrix_Transposed(C, A2x3, 0, 3, A2x3, 2); }, {}}),
   case_name<WriteCase>);

// The fixed-size products store each element as one whole expression, left
// to right, so they keep -0.0 and group three terms as (a + b) + c.
INSTANTIATE_TEST_SUITE_P(
   FixedSizeProducts, ProductWrites,
   ::testing::Values(
      WriteCase{"TwoByTwo", unset(4),
                [](double *C) {
                   const double A[4] = {1, 2, 3, 4}, B[4] = {5, 6, 7, 8};
                   // Row (1, 2) by columns (5, 7) and (6, 8) gives 5 + 14 = 19 and 6 + 16 = 22;
                   // row (3, 4) gives 43 and 50.
                   Multiply_Matrices_2x2(C, A, B);
                },
                {19, 22, 43, 50}},
      WriteCase{"TwoByTwoKeepsNegativeZero", unset(4),
                [](double *C) {
                   const double A[4] = {-1, -1, 1, 1}, B[4] = {0, 0, 0, 0};
                   // Row 0 adds two -0.0 products and stays -0.0 because nothing else is added; a
                   // routine that added into a zeroed C would give 0.0 there.
                   Multiply_Matrices_2x2(C, A, B);
                },
                {-0.0, -0.0, 0.0, 0.0}},
      WriteCase{"ThreeByThree", unset(9),
                [](double *C) {
                   const double A[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
                   const double B[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
                   // Row (1, 2, 3) against columns (9, 6, 3), (8, 5, 2), (7, 4, 1): 9 + 12 + 9 =
                   // 30, 8 + 10 + 6 = 24, 7 + 8 + 3 = 18.
                   Multiply_Matrices_3x3(C, A, B);
                },
                {30, 24, 18, 84, 69, 54, 138, 114, 90}},
      WriteCase{"ThreeByThreeKeepsNegativeZero", unset(9),
                [](double *C) {
                   const double A[9] = {-1, -1, -1, 1, 1, 1, 0, 0, 0};
                   const double B[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
                   // Row 0 has three -0.0 products and rows 1 and 2 only +0.0 ones, so only row 0
                   // of C is negative zero.
                   Multiply_Matrices_3x3(C, A, B);
                },
                {-0.0, -0.0, -0.0, 0, 0, 0, 0, 0, 0}},
      WriteCase{"ThreeByThreeAddsLeftToRight", unset(9),
                [](double *C) {
                   const double A[9] = {k2to53, 1, 1, 0, 0, 0, 1, 1, k2to53};
                   const double B[9] = {1, 0, 0, 1, 0, 0, 1, 0, 0};
                   // Only column 0 of B is nonzero, so column 0 of C holds the row sums of A:
                   // (2^53 + 1) + 1 stays 2^53, while (1 + 1) + 2^53 is exactly 2^53 + 2, which
                   // together tell left-to-right grouping apart from any other.
                   Multiply_Matrices_3x3(C, A, B);
                },
                {k2to53, 0, 0, 0, 0, 0, k2to53 + 2, 0, 0}}),
   case_name<WriteCase>);

INSTANTIATE_TEST_SUITE_P(
   VectorProducts, ProductWrites,
   ::testing::Values(
      WriteCase{"MatrixByVector", unset(2),
                [](double *u) {
                   const double v[3] = {1, 0, -1};
                   // (1, 0, -1) takes the first minus the third element of each row: 1 - 3 and 4 -
                   // 6, both -2.
                   Multiply_Matrix_by_Vector(u, A2x3, 2, 3, v);
                },
                {-2, -2}},
      WriteCase{"MatrixByVectorSumsUpward", unset(1),
                [](double *u) {
                   const double A[3] = {k2to53, 1, 1}, v[3] = {1, 1, 1};
                   Multiply_Matrix_by_Vector(u, A, 1, 3, v);
                },
                {k2to53}},
      WriteCase{"MatrixByVectorStartsFromPositiveZero", unset(1),
                [](double *u) {
                   const double A[1] = {-1}, v[1] = {0};
                   // The only product is -0.0, so a +0.0 result shows the sum starting from 0.0.
                   Multiply_Matrix_by_Vector(u, A, 1, 1, v);
                },
                {0.0}},
      WriteCase{"MatrixOfNoColumnsByVectorIsZero", unset(2),
                [](double *u) { Multiply_Matrix_by_Vector(u, A2x3, 2, 0, A2x3); }, {0, 0}},
      WriteCase{"MatrixOfNoRowsByVectorWritesNothing", {},
                [](double *u) { Multiply_Matrix_by_Vector(u, A2x3, 0, 3, A2x3); }, {}},
      WriteCase{"VectorByMatrix", unset(3),
                [](double *u) {
                   const double v[2] = {1, -1};
                   // u = v^T·A, so each element is row 0 minus row 1 of A2x3, e.g. 1 - 4 = -3.
                   Multiply_Vector_by_Matrix(u, v, A2x3, 2, 3);
                },
                {-3, -3, -3}},
      WriteCase{"VectorByMatrixSumsUpward", unset(1),
                [](double *u) {
                   const double v[3] = {1, 1, 1}, A[3] = {k2to53, 1, 1};
                   // A is a 3x1 column here; the single element adds down it in row order, so both
                   // 1s are lost against 2^53.
                   Multiply_Vector_by_Matrix(u, v, A, 3, 1);
                },
                {k2to53}},
      WriteCase{"VectorByMatrixStartsFromPositiveZero", unset(1),
                [](double *u) {
                   const double v[1] = {0}, A[1] = {-1};
                   Multiply_Vector_by_Matrix(u, v, A, 1, 1);
                },
                {0.0}},
      WriteCase{"VectorByMatrixOfNoRowsIsZero", unset(3),
                [](double *u) { Multiply_Vector_by_Matrix(u, A2x3, A2x3, 0, 3); }, {0, 0, 0}},
      WriteCase{"VectorByMatrixOfNoColumnsWritesNothing", {},
                [](double *u) { Multiply_Vector_by_Matrix(u, A2x3, A2x3, 2, 0); }, {}}),
   case_name<WriteCase>);

// Kronecker_Product takes A as nrows x ncols and B as mrows x mcols and writes the (nrows·mrows) x
// (ncols·mcols) result row-major, each block being one element of A times B.
INSTANTIATE_TEST_SUITE_P(
   KroneckerProducts, ProductWrites,
   ::testing::Values(
      WriteCase{"ColumnTimesRow", unset(4),
                [](double *C) {
                   const double A[2] = {1, -2}, B[2] = {3, 4};
                   // A is the column (1, -2) and B the row (3, 4), so the 2x2 result's rows are
                   // 1·B and -2·B.
                   Kronecker_Product(C, A, 2, 1, B, 1, 2);
                },
                {3, 4, -6, -8}},
      WriteCase{"TwoByTwoTimesTwoByTwo", unset(16),
                [](double *C) {
                   const double A[4] = {1, 2, 3, 4}, B[4] = {0, 1, 1, 0};
                   // B swaps its two entries, so row 0 of C is 1·(0, 1) followed by 2·(0, 1), i.e.
                   // 0, 1, 0, 2.
                   Kronecker_Product(C, A, 2, 2, B, 2, 2);
                },
                {0, 1, 0, 2, 1, 0, 2, 0, 0, 3, 0, 4, 3, 0, 4, 0}},
      WriteCase{"ScalarTimesMatrix", unset(6),
                [](double *C) {
                   const double a[1] = {-0.5};
                   // A 1x1 left factor scales every element; halves of small integers are exact,
                   // so the expected values are bit-exact.
                   Kronecker_Product(C, a, 1, 1, A2x3, 2, 3);
                },
                {-0.5, -1, -1.5, -2, -2.5, -3}},
      WriteCase{"MatrixTimesOne", unset(6),
                [](double *C) {
                   const double one[1] = {1};
                   Kronecker_Product(C, A2x3, 2, 3, one, 1, 1);
                },
                {1, 2, 3, 4, 5, 6}},
      WriteCase{"NegativeTimesZeroIsNegativeZero", unset(2),
                [](double *C) {
                   const double A[1] = {-1}, B[2] = {0, 1};
                   // Each element is a single product with nothing added to it, so -1·0 stays
                   // -0.0, unlike the sums that start at 0.0.
                   Kronecker_Product(C, A, 1, 1, B, 1, 2);
                },
                {-0.0, -1}},
      WriteCase{"WithAnEmptyRightFactorWritesNothing", {},
                [](double *C) { Kronecker_Product(C, A2x3, 2, 3, A2x3, 0, 2); }, {}}),
   case_name<WriteCase>);

// Bilinear_Form takes A as n x n; Bilinear_Function takes A as nrows x ncols with u of length
// nrows and v of length ncols; both return u^T·A·v.
INSTANTIATE_TEST_SUITE_P(
   BilinearForms, FormValues,
   ::testing::Values(
      ValueCase{"BilinearFormOfTwoByTwo",
                [] {
                   const double u[2] = {1, 2}, A[4] = {1, 2, 3, 4}, v[2] = {3, -1};
                   // A·v is (3 - 2, 9 - 4) = (1, 5), and u·(1, 5) = 1 + 10 = 11.
                   return Bilinear_Form(u, A, v, 2);
                },
                11},
      ValueCase{"BilinearFormSumsEachRowFirst",
                [] {
                   const double u[2] = {1, 1}, A[4] = {k2to53, 1, 1, 1}, v[2] = {1, 1};
                   // Row 0 of A·v rounds 2^53 + 1 to 2^53 and row 1 gives 2; weighting by u and
                   // adding gives exactly 2^53 + 2.
                   return Bilinear_Form(u, A, v, 2);
                },
                k2to53 + 2},
      ValueCase{"BilinearFormStartsFromPositiveZero",
                [] {
                   const double u[1] = {-1}, A[1] = {1}, v[1] = {0};
                   // The one term -1·1·0 is -0.0; the expected +0.0 shows the total starting at
                   // 0.0.
                   return Bilinear_Form(u, A, v, 1);
                },
                0.0},
      ValueCase{"BilinearFormOfOrderZero", [] { return Bilinear_Form(A2x3, A2x3, A2x3, 0); }, 0.0},
      ValueCase{"BilinearFunctionOfTwoByThree",
                [] {
                   const double u[2] = {1, 2}, v[3] = {1, 0, -1};
                   // A2x3·v = (1 - 3, 4 - 6) = (-2, -2), then 1·(-2) + 2·(-2) = -6.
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
                   // A is 3x1, so the row results are 2^53, 1, 1; adding them in row order loses
                   // each 1, whereas adding from the bottom up would reach 2^53 + 2.
                   return Bilinear_Function(u, A, v, 3, 1);
                },
                k2to53},
      ValueCase{"BilinearFunctionStartsFromPositiveZero",
                [] {
                   const double u[1] = {-1}, A[1] = {1}, v[1] = {0};
                   // -1·1·0 = -0.0, which the positive zero start turns into +0.0.
                   return Bilinear_Function(u, A, v, 1, 1);
                },
                0.0},
      ValueCase{"BilinearFunctionOfNoRows",
                [] { return Bilinear_Function(A2x3, A2x3, A2x3, 0, 3); }, 0.0},
      ValueCase{"BilinearFunctionOfNoColumns",
                [] { return Bilinear_Function(A2x3, A2x3, A2x3, 2, 0); }, 0.0}),
   case_name<ValueCase>);

// Inexact values, so that any difference in the order of the sums shows.
std::vector<double> inexact_matrix(int nrows, int ncols)
{
   std::vector<double> A(nrows * ncols);
   // k % 7 - 3 runs from -3 to 3, so each value mixes a multiple of 1/3 with k/11, e.g. k = 1
   // gives -2/3 + 1/11; such values round, so sums of them depend on the order of addition.
   for (int k = 0; k < nrows * ncols; k++) A[k] = (k % 7 - 3) / 3.0 + k / 11.0;
   return A;
}

// Writes element (i, j) of the nrows x ncols A to (j, i) of the ncols x nrows result.
std::vector<double> transposed(const std::vector<double> &A, int nrows, int ncols)
{
   std::vector<double> T(A.size());
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) T[j * nrows + i] = A[i * ncols + j];
   return T;
}

// A·A^T from the 10 x n A and (A^T)^T·A^T from its n x 10 transpose are the same 10x10 matrix;
// with inexact values the two match bit for bit only when both routines add the n products in the
// same order.
TEST(ProductIdentities, TransposeProductsAgreeElementForElement)
{
   for (int n : {1, 3, 6}) {
      SCOPED_TRACE(n);
      std::vector<double> A = inexact_matrix(10, n), At = transposed(A, 10, n);
      GuardedArray from_rows(unset(100)), from_columns(unset(100));
      Matrix_x_Its_Transpose(from_rows.data(), A.data(), 10, n);
      Matrix_Transposed_x_the_Matrix(from_columns.data(), At.data(), n, 10);
      // The reference is taken from the first result, so holds on from_rows checks only its
      // sentinels, while holds on from_columns compares every element.
      std::vector<double> want(from_rows.data(), from_rows.data() + 100);
      EXPECT_TRUE(from_rows.holds(want));
      EXPECT_TRUE(from_columns.holds(want));
      // Elements (i, j) and (j, i) multiply the same pairs of factors, so the test expects the
      // result to be exactly symmetric.
      for (int i = 0; i < 10; i++)
         for (int j = 0; j < i; j++) EXPECT_TRUE(same_bits(want[i * 10 + j], want[j * 10 + i]));
   }
}

// v^T·A and A^T·v build each output from the same products v[i]·A[i][j]; equal bits require both
// routines to add them in the same order.
TEST(ProductIdentities, VectorByMatrixIsTheTransposeByTheVector)
{
   const int nrows = 4, ncols = 5;
   std::vector<double> A = inexact_matrix(nrows, ncols), At = transposed(A, nrows, ncols);
   std::vector<double> v = inexact_matrix(1, nrows);
   GuardedArray by_matrix(unset(ncols)), by_transpose(unset(ncols));
   Multiply_Vector_by_Matrix(by_matrix.data(), v.data(), A.data(), nrows, ncols);
   // At is ncols x nrows, so this is a 5x4 matrix times a 4-vector.
   Multiply_Matrix_by_Vector(by_transpose.data(), At.data(), ncols, nrows, v.data());
   std::vector<double> want(by_transpose.data(), by_transpose.data() + ncols);
   EXPECT_TRUE(by_matrix.holds(want));
   EXPECT_TRUE(by_transpose.holds(want));
}

// With u = e_i and v = e_j, every term but A[i][j] has a zero factor, so the form must return that
// element exactly.
TEST(ProductIdentities, BilinearFormOfUnitVectorsPicksOneElementExactly)
{
   const int n = 3;
   std::vector<double> A = inexact_matrix(n, n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         // n is a constant, so it can size these arrays; they are reset to zero for each (i, j).
         double u[n] = {0, 0, 0}, v[n] = {0, 0, 0};
         u[i] = v[j] = 1;
         EXPECT_TRUE(same_bits(Bilinear_Form(u, A.data(), v, n), A[i * n + j])) << i << ", " << j;
      }
}

}  // namespace
