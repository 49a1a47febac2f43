// Copies, blocks, rows, columns, diagonals, interchanges, the square
// transpose and the fills of real row-major matrices.
#include "matrix_routines.h"
#include "real_matrix_cases.h"

using namespace real_matrix_test;

namespace {

const double A3x4[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::vector<double> M2x3 = {1, 2, 3, 4, 5, 6};
const std::vector<double> M3x3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};

class StructureWrites : public ::testing::TestWithParam<WriteCase> {};
TEST_P(StructureWrites, LeavesExactlyTheseElements) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
   CopiesAndBlocks, StructureWrites,
   ::testing::Values(
      WriteCase{"CopyMatrixKeepsSignsOfZero", {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset},
                [](double *A) {
                   const double B[6] = {-0.0, 1.5, 0.0, -2.0, 1e300, -1e-300};
                   Copy_Matrix(A, B, 2, 3);
                },
                {-0.0, 1.5, 0.0, -2.0, 1e300, -1e-300}},
      WriteCase{"CopyMatrixWithNoRowsWritesNothing", {}, [](double *A) { Copy_Matrix(A, A3x4, 0, 4); },
                {}},
      WriteCase{"GetSubmatrixTakesTheBlockAtItsCorner", {kUnset, kUnset, kUnset, kUnset},
                [](double *S) { Get_Submatrix(S, 2, 2, A3x4, 4, 1, 2); }, {6, 7, 10, 11}},
      WriteCase{"GetSubmatrixOfAWholeRow", {kUnset, kUnset, kUnset, kUnset},
                [](double *S) { Get_Submatrix(S, 1, 4, A3x4, 4, 2, 0); }, {8, 9, 10, 11}},
      WriteCase{"GetSubmatrixWithNoRowsWritesNothing", {},
                [](double *S) { Get_Submatrix(S, 0, 3, A3x4, 4, 1, 1); }, {}},
      WriteCase{"GetSubmatrixWithNoColumnsWritesNothing", {},
                [](double *S) { Get_Submatrix(S, 2, 0, A3x4, 4, 1, 1); }, {}}),
   case_name<WriteCase>);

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

}  // namespace
