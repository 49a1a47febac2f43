/*
 * Exercises the complex element-access and structural matrix routines on row-major buffers through
 * run_write_cases, where each case gives a starting buffer, a lambda that writes into it, and the
 * buffer expected afterwards. Starting buffers are either filled with kGarbage or are the sample
 * matrix, so an element that a routine should write but skips keeps a value that no expected
 * result holds. Expected results are built with sample_with, whose keys are flat indices i * kCols
 * + j, so each case spells out exactly which positions a routine may change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "complex_cases.h"
#include "matrix_routines.h"

using namespace complex_test;

namespace {

// Differs in both parts from every sample element and from a to f, so it can never match an
// expected value by chance.
const cplx kGarbage = cx(-99.5, 42.25);

// A 3 by 4 matrix whose element (i, j) is (10i + j) - (10i + j + 0.5)i, so
// that every element tells where it came from, and no two share a part.
const int kRows = 3, kCols = 4;

// For example element(1, 2) is 12 - 12.5i; the real parts lie in 0..3, 10..13 and 20..23, and each
// imaginary part is the real part plus one half, negated.
cplx element(int i, int j) { return cx(10 * i + j, -(10 * i + j + 0.5)); }

CVec sample()
{
   CVec A;
   // Rows outer and columns inner, so A[i * kCols + j] is element(i, j); element(2, 1) lands at
   // index 9.
   for (int i = 0; i < kRows; i++)
      for (int j = 0; j < kCols; j++) A.push_back(element(i, j));
   return A;
}

// The sample with some elements replaced.
CVec sample_with(std::initializer_list<std::pair<int, cplx>> changes)
{
   CVec A = sample();
   // Keys are flat row-major indices into the 12 elements; a later pair with the same key
   // overwrites an earlier one.
   for (const auto &change : changes) A[change.first] = change.second;
   return A;
}

// Replacement values; each differs from every sample element and from kGarbage, so a written value
// is told apart from one left in place.
const cplx a = cx(1, 2), b = cx(-3, 4), c = cx(5, -6), d = cx(-7, -8), e = cx(9, 0.5),
           f = cx(-0.25, 11);

TEST(CMatrixElements, RowsColumnsAndCopies)
{
   const CVec A = sample();
   // Copying zero rows must leave the one-element buffer as it was; the reads take row 1 from flat
   // indices 4 to 7 and column 2 from indices 2, 6 and 10.
   run_write_cases({
      {"copy", filled(12, kGarbage), [&](cplx *C) { Copy_CMatrix(C, A.data(), kRows, kCols); }, A},
      {"copy of nothing", {kGarbage}, [&](cplx *C) { Copy_CMatrix(C, A.data(), 0, kCols); },
       {kGarbage}},
      {"get row 1", filled(4, kGarbage), [&](cplx *v) { Get_CRow(v, A.data(), 1, kCols); },
       {element(1, 0), element(1, 1), element(1, 2), element(1, 3)}},
      {"get column 2", filled(3, kGarbage),
       [&](cplx *v) { Get_CColumn(v, A.data(), 2, kRows, kCols); },
       {element(0, 2), element(1, 2), element(2, 2)}},
      {"set row 2", sample(),
       [&](cplx *M) {
          const CVec v = {a, b, c, d};
          // Row 2 starts at flat index 2 * kCols = 8, so indices 8 to 11 change.
          Set_CRow(M, v.data(), 2, kCols);
       },
       sample_with({{8, a}, {9, b}, {10, c}, {11, d}})},
      {"set column 1", sample(),
       [&](cplx *M) {
          const CVec v = {a, b, c};
          // Column 1 sits at i * kCols + 1, the flat indices 1, 5 and 9.
          Set_CColumn(M, v.data(), 1, kRows, kCols);
       },
       sample_with({{1, a}, {5, b}, {9, c}})},
   });
}

TEST(CMatrixElements, DiagonalsOfRectangularMatrices)
{
   const CVec A = sample();
   const CVec diagonal = {a, b, c};
   // The diagonal has min(nrows, ncols) elements spaced ncols + 1 apart: 4 by 3 writes indices 0,
   // 4 and 8, 6 by 2 writes 0 and 3 and uses only the first two values of diagonal, and the scalar
   // case on 3 by 4 writes 0, 5 and 10.
   run_write_cases({
      {"get of 3 by 4", filled(3, kGarbage), [&](cplx *v) { Get_CDiagonal(v, A.data(), 3, 4); },
       {element(0, 0), element(1, 1), element(2, 2)}},
      // The same 12 elements read as 2 by 6: the diagonal steps by 7.
      {"get of 2 by 6", filled(2, kGarbage), [&](cplx *v) { Get_CDiagonal(v, A.data(), 2, 6); },
       {A[0], A[7]}},
      {"set of 4 by 3", sample(), [&](cplx *M) { Set_CDiagonal(M, diagonal.data(), 4, 3); },
       sample_with({{0, a}, {4, b}, {8, c}})},
      {"set of 6 by 2", sample(), [&](cplx *M) { Set_CDiagonal(M, diagonal.data(), 6, 2); },
       sample_with({{0, a}, {3, b}})},
      // Only the diagonal changes: not x times the identity.
      {"set to a scalar", sample(), [&](cplx *M) { Set_CDiagonal_to_Scalar(M, e, 3, 4); },
       sample_with({{0, e}, {5, e}, {10, e}})},
   });
}

TEST(CMatrixElements, Submatrices)
{
   const CVec A = sample();
   // S is read with row length 3 whatever row count a case passes.
   const CVec S = {a, b, c, d, e, f};   // 2 by 3
   // Get copies rows 1 and 2, columns 1 to 3; set writes S into rows 1 and 2, columns 0 to 2, that
   // is flat indices 4 to 6 and 8 to 10; with zero rows neither direction changes anything.
   run_write_cases({
      {"get 2 by 3 at (1, 1)", filled(6, kGarbage),
       [&](cplx *T) { Get_CSubmatrix(T, 2, 3, A.data(), kCols, 1, 1); },
       {element(1, 1), element(1, 2), element(1, 3), element(2, 1), element(2, 2), element(2, 3)}},
      {"get no rows", {kGarbage}, [&](cplx *T) { Get_CSubmatrix(T, 0, 3, A.data(), kCols, 1, 1); },
       {kGarbage}},
      {"set 2 by 3 at (1, 0)", sample(),
       [&](cplx *M) { Set_CSubmatrix(M, kCols, S.data(), 2, 3, 1, 0); },
       sample_with({{4, a}, {5, b}, {6, c}, {8, d}, {9, e}, {10, f}})},
      {"set no rows", sample(), [&](cplx *M) { Set_CSubmatrix(M, kCols, S.data(), 0, 3, 1, 0); },
       sample()},
   });
}

TEST(CMatrixStructure, ConstantAndIdentityMatrices)
{
   // The packed forms hold n(n+1)/2 = 6 elements row by row: upper as (0,0) (0,1) (0,2) (1,1)
   // (1,2) (2,2), so the ones fall at 0, 3 and 5; lower as (0,0) (1,0) (1,1) (2,0) (2,1) (2,2), so
   // at 0, 2 and 5.
   const cplx o = cx(0, 0), l = cx(1, 0);
   run_write_cases({
      {"zero", filled(6, kGarbage), [](cplx *A) { Zero_CMatrix(A, 2, 3); }, filled(6, o)},
      {"fill", filled(6, kGarbage), [](cplx *A) { Fill_CMatrix_with_Scalar(A, b, 3, 2); },
       filled(6, b)},
      {"identity", filled(9, kGarbage), [](cplx *A) { Identity_CMatrix(A, 3); },
       {l, o, o, o, l, o, o, o, l}},
      {"identity upper packed", filled(6, kGarbage), [](cplx *A) { Identity_CMatrix_ut(A, 3); },
       {l, o, o, l, o, l}},
      {"identity lower packed", filled(6, kGarbage), [](cplx *A) { Identity_CMatrix_lt(A, 3); },
       {l, o, l, o, o, l}},
      {"upper packed n = 0", {kGarbage}, [](cplx *A) { Identity_CMatrix_ut(A, 0); }, {kGarbage}},
      {"lower packed n = 0", {kGarbage}, [](cplx *A) { Identity_CMatrix_lt(A, 0); }, {kGarbage}},
   });
}

// A transpose moves elements and never conjugates them.
TEST(CMatrixStructure, TransposesDoNotConjugate)
{
   // A 1 by 2 row and its 2 by 1 transpose share one flat order, so the row is its own expected
   // result.
   const CVec row = {cx(1, 2), cx(3, -4)};
   const CVec A = sample();
   CVec At;
   // Columns outer, so At[j * kRows + i] is element(i, j), the expected 4 by 3 transpose.
   for (int j = 0; j < kCols; j++)
      for (int i = 0; i < kRows; i++) At.push_back(element(i, j));
   // The purely imaginary i and -i move across the diagonal unchanged, so a conjugating transpose
   // would show them with flipped signs; 2 on the diagonal stays put.
   const CVec square = {a, b, c, d, e, f, cx(0, 1), cx(0, -1), cx(2)};
   run_write_cases({
      {"1 by 2", filled(2, kGarbage), [&](cplx *T) { Transpose_CMatrix(T, row.data(), 1, 2); }, row},
      {"3 by 4", filled(12, kGarbage),
       [&](cplx *T) { Transpose_CMatrix(T, A.data(), kRows, kCols); }, At},
      {"square in place", square, [](cplx *M) { Transpose_Square_CMatrix(M, 3); },
       {a, d, cx(0, 1), b, e, cx(0, -1), c, f, cx(2)}},
   });
}

TEST(CMatrixStructure, Interchanges)
{
   // Swapping rows 0 and 2 exchanges flat indices 0 to 3 with 8 to 11; the columns case passes the
   // larger index first and swaps i * 4 + 1 with i * 4 + 3 in every row.
   run_write_cases({
      {"rows 0 and 2", sample(), [](cplx *M) { Interchange_CRows(M, 0, 2, kCols); },
       sample_with({{0, element(2, 0)}, {1, element(2, 1)}, {2, element(2, 2)}, {3, element(2, 3)},
                    {8, element(0, 0)}, {9, element(0, 1)}, {10, element(0, 2)}, {11, element(0, 3)}})},
      {"a row with itself", sample(), [](cplx *M) { Interchange_CRows(M, 1, 1, kCols); }, sample()},
      {"columns 3 and 1", sample(), [](cplx *M) { Interchange_CColumns(M, 3, 1, kRows, kCols); },
       sample_with({{1, element(0, 3)}, {3, element(0, 1)}, {5, element(1, 3)}, {7, element(1, 1)},
                    {9, element(2, 3)}, {11, element(2, 1)}})},
   });
}

TEST(CMatrixStructure, Joins)
{
   const CVec column = {a, b}, square = {c, d, e, f};
   const CVec left = {a, b}, right = {c, d};
   // Joining by rows sets matrices side by side: the 2 by 1 column and the 2 by 2 square give a 2
   // by 3 result whose row 0 is a, c, d. Joining by columns stacks them, which in row-major order
   // is plain concatenation of the two buffers.
   run_write_cases({
      {"by rows: 2 by 1 beside 2 by 2", filled(6, kGarbage),
       [&](cplx *C) { Join_CMatrices_by_Rows(C, column.data(), 2, 1, square.data(), 2); },
       {a, c, d, b, e, f}},
      {"by columns: 1 by 2 above 1 by 2", filled(4, kGarbage),
       [&](cplx *C) { Join_CMatrices_by_Columns(C, left.data(), 1, 2, right.data(), 1); },
       {a, b, c, d}},
      {"by columns: 1 by 2 above 2 by 2", filled(6, kGarbage),
       [&](cplx *C) { Join_CMatrices_by_Columns(C, left.data(), 1, 2, square.data(), 2); },
       {a, b, c, d, e, f}},
   });
}

TEST(CDirectSum, BlocksDownTheDiagonalAndZerosElsewhere)
{
   const cplx o = cx(0, 0);
   // The last block has no dimensions passed: it takes what is left, 3 - 1 = 2 rows by 3 - 1 = 2
   // columns.
   const CVec p = {a}, last = {c, d, e, f};
   // Here the last block is 4 - 1 - 2 = 1 row by 4 - 2 - 1 = 1 column.
   const CVec wide = {a, b}, tall = {c, d}, corner = {e};
   // With a count of 1 the only block spans the whole 2 by 3 result, so the sum is a copy.
   const CVec whole = {a, b, c, d, e, f};
   run_write_cases({
      {"1 by 1, then 2 by 2", filled(9, kGarbage),
       [&](cplx *C) { CDirect_Sum(C, 3, 3, 2, p.data(), 1, 1, last.data()); },
       {a, o, o, o, c, d, o, e, f}},
      // A 1 by 2 block, a 2 by 1 block, and the last one 1 by 1: each block is
      // read with its own row length and placed below and right of the last.
      {"blocks that are not square", filled(16, kGarbage),
       [&](cplx *C) { CDirect_Sum(C, 4, 4, 3, wide.data(), 1, 2, tall.data(), 2, 1, corner.data()); },
       {a, b, o, o,
        o, o, c, o,
        o, o, d, o,
        o, o, o, e}},
      {"one matrix is copied whole", filled(6, kGarbage),
       [&](cplx *C) { CDirect_Sum(C, 2, 3, 1, whole.data()); }, whole},
   });
}

}  // namespace
