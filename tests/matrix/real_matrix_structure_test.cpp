// Copies, blocks, rows, columns, diagonals, interchanges, the square
// transpose and the fills of real row-major matrices.
#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

// Row-major 3x4 whose element at row i, column j is 4i + j, so expected blocks can be read off;
// zero-sized cases also pass it as a source where the sizes leave nothing to take.
const double A3x4[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Read as 2x3 or 3x2 depending on the call, and used as both before and after in cases that must
// change nothing.
const std::vector<double> M2x3 = {1, 2, 3, 4, 5, 6};
const std::vector<double> M3x3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Row-major [[1, 2], [3, 4]], the second block in the joins and the direct sums.
const double B2x2[4] = {1, 2, 3, 4};

// Same check as the products: before seeded into a guarded array, after compared bit for bit, and
// any write past the elements shows as a changed sentinel.
class StructureWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(StructureWrites, LeavesExactlyTheseElements) { check(GetParam()); }

// Get_Submatrix and Set_Submatrix take the block's rows and columns, A's column count, and the
// block's top-left row and column; join by rows places B's columns to the right of A's, while join
// by columns stacks B under A.
INSTANTIATE_TEST_SUITE_P(
   CopiesAndBlocks, StructureWrites,
   ::testing::Values(
      WriteCase{"CopyMatrixKeepsSignsOfZero", unset(6),
                [](double *A) {
                   // Signed zeros and extreme magnitudes: the copy must move the bits unchanged,
                   // so -0.0 stays -0.0 and 1e300 and -1e-300 pass through exactly.
                   const double B[6] = {-0.0, 1.5, 0.0, -2.0, 1e300, -1e-300};
                   Copy_Matrix(A, B, 2, 3);
                },
                {-0.0, 1.5, 0.0, -2.0, 1e300, -1e-300}},
      WriteCase{"CopyMatrixWithNoRowsWritesNothing", {}, [](double *A) { Copy_Matrix(A, A3x4, 0, 4); },
                {}},
      WriteCase{"GetSubmatrixTakesTheBlockAtItsCorner", unset(4),
                [](double *S) { Get_Submatrix(S, 2, 2, A3x4, 4, 1, 2); }, {6, 7, 10, 11}},
      WriteCase{"GetSubmatrixOfAWholeRow", unset(4),
                [](double *S) { Get_Submatrix(S, 1, 4, A3x4, 4, 2, 0); }, {8, 9, 10, 11}},
      WriteCase{"GetSubmatrixWithNoRowsWritesNothing", {},
                [](double *S) { Get_Submatrix(S, 0, 3, A3x4, 4, 1, 1); }, {}},
      WriteCase{"GetSubmatrixWithNoColumnsWritesNothing", {},
                [](double *S) { Get_Submatrix(S, 2, 0, A3x4, 4, 1, 1); }, {}},
      WriteCase{"SetSubmatrixAtItsCorner", std::vector<double>(A3x4, A3x4 + 12),
                [](double *A) {
                   const double S[4] = {-1, -2, -3, -0.0};
                   // The 2x2 block at row 1, column 2 of the 3x4 matrix covers indices 6, 7, 10
                   // and 11; the -0.0 written over 11 checks that the sign of zero is copied.
                   Set_Submatrix(A, 4, S, 2, 2, 1, 2);
                },
                {0, 1, 2, 3, 4, 5, -1, -2, 8, 9, -3, -0.0}},
      WriteCase{"SetSubmatrixOfOneColumn", M3x3,
                [](double *A) {
                   const double S[3] = {-1, -2, -3};
                   // A 3x1 block at row 0, column 2 of a 3x3 matrix lands at indices 2, 5 and 8,
                   // one per row.
                   Set_Submatrix(A, 3, S, 3, 1, 0, 2);
                },
                {1, 2, -1, 4, 5, -2, 7, 8, -3}},
      WriteCase{"SetSubmatrixWithNoRowsChangesNothing", M3x3,
                [](double *A) { Set_Submatrix(A, 3, B2x2, 0, 2, 1, 1); }, M3x3},
      WriteCase{"SetSubmatrixWithNoColumnsChangesNothing", M3x3,
                [](double *A) { Set_Submatrix(A, 3, B2x2, 2, 0, 1, 1); }, M3x3},
      WriteCase{"JoinByRowsPutsTheRowsSideBySide", unset(6),
                [](double *C) {
                   const double A[2] = {-1, -2};
                   // A is 2x1 and B2x2 is 2x2, so each row of the 2x3 result is A's entry followed
                   // by B's row: (-1, 1, 2) and (-2, 3, 4).
                   Join_Matrices_by_Rows(C, A, 2, 1, B2x2, 2);
                },
                {-1, 1, 2, -2, 3, 4}},
      WriteCase{"JoinByRowsWithAnEmptyLeftMatrix", unset(4),
                [](double *C) { Join_Matrices_by_Rows(C, A3x4, 2, 0, B2x2, 2); }, {1, 2, 3, 4}},
      WriteCase{"JoinByRowsOfNoRowsWritesNothing", {},
                [](double *C) { Join_Matrices_by_Rows(C, A3x4, 0, 2, B2x2, 2); }, {}},
      WriteCase{"JoinByColumnsPutsTheFirstOnTop", unset(6),
                [](double *C) {
                   const double A[2] = {-1, -2};
                   // A is 1x2 on top of the 2x2 B2x2, so the 3x2 result is A's elements followed
                   // by B's.
                   Join_Matrices_by_Columns(C, A, 1, 2, B2x2, 2);
                },
                {-1, -2, 1, 2, 3, 4}},
      WriteCase{"JoinByColumnsWithAnEmptyLowerMatrix", unset(4),
                [](double *C) { Join_Matrices_by_Columns(C, B2x2, 2, 2, A3x4, 0); }, {1, 2, 3, 4}},
      WriteCase{"JoinByColumnsOfNoColumnsWritesNothing", {},
                [](double *C) { Join_Matrices_by_Columns(C, B2x2, 2, 0, A3x4, 3); }, {}}),
   case_name<WriteCase>);

// Direct_Sum takes the result's rows and columns, the number of blocks, then each block with its
// rows and columns; in these calls the last block has no sizes and fills the rows and columns left
// over. Blocks go down the diagonal and every other element becomes zero, overwriting the unset
// values.
INSTANTIATE_TEST_SUITE_P(
   DirectSums, StructureWrites,
   ::testing::Values(
      WriteCase{"DirectSumOfOneByOneAndTwoByTwo", unset(9),
                [](double *C) {
                   const double a[1] = {9};
                   // The 1x1 block sits at (0, 0) and B2x2 fills rows and columns 1-2; the other
                   // four elements become 0.
                   Direct_Sum(C, 3, 3, 2, a, 1, 1, B2x2);
                },
                {9, 0, 0, 0, 1, 2, 0, 3, 4}},
      WriteCase{"DirectSumOfNonSquareBlocks", unset(16),
                [](double *C) {
                   const double row[2] = {1, 2}, column[2] = {3, 4}, last[1] = {5};
                   // Blocks 1x2, 2x1 and 1x1 take rows 0, 1-2 and 3 and columns 0-1, 2 and 3 of
                   // the 4x4 result.
                   Direct_Sum(C, 4, 4, 3, row, 1, 2, column, 2, 1, last);
                },
                {1, 2, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 5}},
      WriteCase{"DirectSumOfOneMatrixIsACopy", unset(4),
                [](double *C) { Direct_Sum(C, 2, 2, 1, B2x2); }, {1, 2, 3, 4}}),
   case_name<WriteCase>);

// Get_Column and Set_Column take the column index, then the row and column counts, so M2x3 is read
// as 3x2 here with rows (1, 2), (3, 4), (5, 6). The diagonal of an m x n matrix has min(m, n)
// elements, n + 1 apart.
INSTANTIATE_TEST_SUITE_P(
   ColumnsAndDiagonals, StructureWrites,
   ::testing::Values(
      WriteCase{"GetColumn", unset(3),
                [](double *v) { Get_Column(v, M2x3.data(), 1, 3, 2); }, {2, 4, 6}},
      WriteCase{"GetColumnOfNoRowsWritesNothing", {},
                [](double *v) { Get_Column(v, M2x3.data(), 1, 0, 2); }, {}},
      WriteCase{"SetColumn", M2x3,
                [](double *A) {
                   const double v[3] = {-1, -0.0, -3};
                   // Column 0 of the 3x2 view is indices 0, 2 and 4; the -0.0 checks that signed
                   // zeros are written as given.
                   Set_Column(A, v, 0, 3, 2);
                },
                {-1, 2, -0.0, 4, -3, 6}},
      WriteCase{"SetColumnOfNoRowsChangesNothing", M2x3,
                [](double *A) { Set_Column(A, B2x2, 0, 0, 2); }, M2x3},
      WriteCase{"GetDiagonalOfTwoByThreeYieldsTwo", unset(2),
                [](double *v) { Get_Diagonal(v, M2x3.data(), 2, 3); }, {1, 5}},
      WriteCase{"GetDiagonalOfThreeByTwoYieldsTwo", unset(2),
                [](double *v) { Get_Diagonal(v, M2x3.data(), 3, 2); }, {1, 4}},
      WriteCase{"GetDiagonalOfNoColumnsWritesNothing", {},
                [](double *v) { Get_Diagonal(v, M2x3.data(), 3, 0); }, {}},
      WriteCase{"SetDiagonalOfTwoByThree", M2x3,
                [](double *A) {
                   const double v[2] = {-1, -2};
                   // On the 2x3 view the diagonal is indices 0 and 4.
                   Set_Diagonal(A, v, 2, 3);
                },
                {-1, 2, 3, 4, -2, 6}},
      WriteCase{"SetDiagonalOfThreeByTwo", M2x3,
                [](double *A) {
                   const double v[2] = {-1, -2};
                   // On the 3x2 view only indices 0 and 3 are diagonal, so row 2 keeps its values.
                   Set_Diagonal(A, v, 3, 2);
                },
                {-1, 2, 3, -2, 5, 6}},
      WriteCase{"SetDiagonalOfNoRowsChangesNothing", M2x3,
                [](double *A) { Set_Diagonal(A, B2x2, 0, 3); }, M2x3}),
   case_name<WriteCase>);

// Interchange_Rows takes the two rows and the column count, and Interchange_Columns the two
// columns and then rows and columns. Signed zeros in the data show that elements are moved rather
// than recomputed; the two columns may be given in either order, and swapping one with itself must
// leave the array as it was.
INSTANTIATE_TEST_SUITE_P(
   InterchangesAndTranspose, StructureWrites,
   ::testing::Values(
      WriteCase{"InterchangeRowsOfThreeByTwo", {1, 2, -0.0, 4, 0.0, 6},
                [](double *A) { Interchange_Rows(A, 0, 2, 2); }, {0.0, 6, -0.0, 4, 1, 2}},
      WriteCase{"InterchangeRowWithItself", M2x3, [](double *A) { Interchange_Rows(A, 1, 1, 3); },
                M2x3},
      WriteCase{"InterchangeRowsOfNoColumns", {}, [](double *A) { Interchange_Rows(A, 0, 1, 0); },
                {}},
      WriteCase{"InterchangeColumnsOfTwoByThree", {-0.0, 2, 0.0, 4, 5, 6},
                [](double *A) { Interchange_Columns(A, 0, 2, 2, 3); }, {0.0, 2, -0.0, 6, 5, 4}},
      WriteCase{"InterchangeNeighbourColumnsBackwards", M2x3,
                [](double *A) { Interchange_Columns(A, 2, 1, 2, 3); }, {1, 3, 2, 4, 6, 5}},
      WriteCase{"InterchangeColumnWithItself", M2x3,
                [](double *A) { Interchange_Columns(A, 2, 2, 2, 3); }, M2x3},
      WriteCase{"InterchangeColumnsOfNoRows", {}, [](double *A) { Interchange_Columns(A, 0, 1, 0, 3); },
                {}},
      WriteCase{"TransposeThreeByThree", M3x3, [](double *A) { Transpose_Square_Matrix(A, 3); },
                {1, 4, 7, 2, 5, 8, 3, 6, 9}},
      WriteCase{"TransposeTwoByTwoMovesSignedZeros", {1, -0.0, 0.0, 2},
                [](double *A) { Transpose_Square_Matrix(A, 2); }, {1, 0.0, -0.0, 2}},
      WriteCase{"TransposeOneByOne", {-0.0}, [](double *A) { Transpose_Square_Matrix(A, 1); },
                {-0.0}},
      WriteCase{"TransposeOfOrderZero", {}, [](double *A) { Transpose_Square_Matrix(A, 0); }, {}}),
   case_name<WriteCase>);

// Both fills take the scalar and then rows and columns; -0.0 as the scalar shows it is stored bit
// for bit. On the 3x2 view only indices 0 and 3 lie on the diagonal, and with no columns nothing
// changes.
INSTANTIATE_TEST_SUITE_P(
   Fills, StructureWrites,
   ::testing::Values(
      WriteCase{"FillWithNegativeZero", M2x3,
                [](double *A) { Fill_Matrix_with_Scalar(A, -0.0, 2, 3); },
                {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0}},
      WriteCase{"FillOfNoRowsWritesNothing", {},
                [](double *A) { Fill_Matrix_with_Scalar(A, 1, 0, 3); }, {}},
      WriteCase{"DiagonalToScalarOfThreeByTwoChangesTwoElements", M2x3,
                [](double *A) { Set_Diagonal_to_Scalar(A, -0.0, 3, 2); }, {-0.0, 2, 3, -0.0, 5, 6}},
      WriteCase{"DiagonalToScalarOfTwoByThree", M2x3,
                [](double *A) { Set_Diagonal_to_Scalar(A, 0, 2, 3); }, {0, 2, 3, 4, 0, 6}},
      WriteCase{"DiagonalToScalarOfNoColumnsChangesNothing", M2x3,
                [](double *A) { Set_Diagonal_to_Scalar(A, 0, 2, 0); }, M2x3}),
   case_name<WriteCase>);

// Packed identities of orders 0 to 4, n * (n + 1) / 2 elements each.
INSTANTIATE_TEST_SUITE_P(
   PackedIdentities, StructureWrites,
   ::testing::Values(
      WriteCase{"UpperOfOrder0", {}, [](double *A) { Identity_Matrix_ut(A, 0); }, {}},
      WriteCase{"UpperOfOrder1", unset(1), [](double *A) { Identity_Matrix_ut(A, 1); }, {1}},
      WriteCase{"UpperOfOrder2", unset(3), [](double *A) { Identity_Matrix_ut(A, 2); }, {1, 0, 1}},
      WriteCase{"UpperOfOrder3", unset(6), [](double *A) { Identity_Matrix_ut(A, 3); },
                {1, 0, 0, 1, 0, 1}},
      WriteCase{"UpperOfOrder4", unset(10), [](double *A) { Identity_Matrix_ut(A, 4); },
                {1, 0, 0, 0, 1, 0, 0, 1, 0, 1}},
      WriteCase{"LowerOfOrder0", {}, [](double *A) { Identity_Matrix_lt(A, 0); }, {}},
      WriteCase{"LowerOfOrder1", unset(1), [](double *A) { Identity_Matrix_lt(A, 1); }, {1}},
      WriteCase{"LowerOfOrder2", unset(3), [](double *A) { Identity_Matrix_lt(A, 2); }, {1, 0, 1}},
      WriteCase{"LowerOfOrder3", unset(6), [](double *A) { Identity_Matrix_lt(A, 3); },
                {1, 0, 1, 0, 0, 1}},
      WriteCase{"LowerOfOrder4", unset(10), [](double *A) { Identity_Matrix_lt(A, 4); },
                {1, 0, 1, 0, 0, 1, 0, 0, 0, 1}}),
   case_name<WriteCase>);

}  // namespace
