/*
 * Tests the complex matrix routines for element sums and differences, scalar scaling of a whole
 * matrix, a row or a column, diagonal shifts, row and column transformations, and sums over rows,
 * columns and diagonals. Most tests build a list of write cases whose output array is wrapped in
 * sentinels by run_write_cases and compared part by part, so a zero of the wrong sign, a missed
 * element or a write past the end fails. The real-valued results are checked with same_complex,
 * under the same signed-zero rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "complex_cases.h"
#include "matrix_routines.h"

using namespace complex_test;

namespace {

const double kInf = INFINITY;
const double kNaN = NAN;
// Output arrays start full of this value, so any element a routine fails to write stands out.
const cplx kGarbage = cx(-99.5, 42.25);

// ---- Sums and differences ------------------------------------------------------

// Part by part, signed zeros and non-finite values included; nine elements
// serve the 3 by 3 forms, the first four the 2 by 2 forms.
TEST(CMatrixSums, PartByPartInEveryForm)
{
   // Signed zeros, an infinity, 1e300 and a NaN are spread over the nine elements; for example -0
   // + -0 stays -0 while -0 + 0 becomes +0 in the sums.
   const CVec A = {cx(1, 2), cx(-0.0, -0.0), cx(kInf, 1), cx(0.5, -0.25), cx(3),
                   cx(0, 7), cx(-2, -2), cx(1e300, 1), cx(4, kNaN)};
   const CVec B = {cx(3, -5), cx(-0.0, 0.0), cx(1, kNaN), cx(0.5, 0.25), cx(-3),
                   cx(0, -7), cx(2, 2), cx(1e300, -1), cx(-4, 0)};
   const CVec sum = {cx(4, -3), cx(-0.0, 0.0), cx(kInf, kNaN), cx(1, 0), cx(0),
                     cx(0, 0), cx(0, 0), cx(2e300, 0), cx(0, kNaN)};
   const CVec difference = {cx(-2, 7), cx(0.0, -0.0), cx(kInf, kNaN), cx(0, -0.5), cx(6),
                            cx(0, 14), cx(-4, -4), cx(0, 2), cx(8, kNaN)};
   // The 2 by 2 forms read and write only the first four elements, so their expected results are
   // the first four of the 3 by 3 ones.
   const CVec sum4(sum.begin(), sum.begin() + 4), difference4(difference.begin(), difference.begin() + 4);
   // Shapes 1 by 9 and 9 by 1 have the same elements in the same order, so they must give the same
   // sum and difference as the 3 by 3 form.
   run_write_cases({
      {"add 3 by 3 as 1 by 9", filled(9, kGarbage),
       [&](cplx *C) { Add_CMatrices(C, A.data(), B.data(), 1, 9); }, sum},
      {"subtract 3 by 3 as 9 by 1", filled(9, kGarbage),
       [&](cplx *C) { Subtract_CMatrices(C, A.data(), B.data(), 9, 1); }, difference},
      {"add 2 by 2", filled(4, kGarbage), [&](cplx *C) { Add_CMatrices_2x2(C, A.data(), B.data()); },
       sum4},
      {"subtract 2 by 2", filled(4, kGarbage),
       [&](cplx *C) { Subtract_CMatrices_2x2(C, A.data(), B.data()); }, difference4},
      {"add 3 by 3", filled(9, kGarbage), [&](cplx *C) { Add_CMatrices_3x3(C, A.data(), B.data()); },
       sum},
      {"subtract 3 by 3", filled(9, kGarbage),
       [&](cplx *C) { Subtract_CMatrices_3x3(C, A.data(), B.data()); }, difference},
      {"no rows", {kGarbage}, [&](cplx *C) { Add_CMatrices(C, A.data(), B.data(), 0, 9); },
       {kGarbage}},
   });
}

// The result array may alias an operand, as in A += B and B := A - B.
TEST(CMatrixSums, TheResultMayBeEitherOperand)
{
   const CVec B = {cx(1, 1), cx(-2, 0.5), cx(0, -3), cx(4)};
   run_write_cases({
      {"A += B", {cx(1), cx(2), cx(3), cx(4)},
       [&](cplx *A) { Add_CMatrices(A, A, B.data(), 2, 2); }, {cx(2, 1), cx(0, 0.5), cx(3, -3), cx(8)}},
      {"B := A - B", {cx(1), cx(2), cx(3), cx(4)},
       [&](cplx *A) {
          CVec b = B;
          // Here the result aliases the second operand; copying it back into A lets the guarded
          // array check it.
          Subtract_CMatrices(b.data(), A, b.data(), 2, 2);
          Copy_CMatrix(A, b.data(), 2, 2);
       },
       {cx(0, -1), cx(4, -0.5), cx(3, 3), cx(0)}},
   });
}

// ---- Scalars -----------------------------------------------------------------------

TEST(CMatrixScalars, MultiplyAndDivideWholeMatricesRowsAndColumns)
{
   const CVec A = {cx(1, 2), cx(0, -3), cx(2), cx(-1, 1), cx(3, 3), cx(0, 1)};   // 2 by 3
   // Row 1 covers elements 3 to 5 and column 2 covers elements 2 and 5 of the 2 by 3 layout; all
   // other elements must keep A's values.
   const cplx x = cx(2, -1);
   // (1+2i)(2-i) = 4+3i, (-3i)(2-i) = -3-6i, 2(2-i) = 4-2i, (-1+i)(2-i) = -1+3i,
   // (3+3i)(2-i) = 9+3i, i(2-i) = 1+2i
   const CVec Ax = {cx(4, 3), cx(-3, -6), cx(4, -2), cx(-1, 3), cx(9, 3), cx(1, 2)};
   // Division is expected to multiply by the rounded reciprocal: elementwise division of 49 by 49
   // would give exactly 1, not 0.9999999999999999.
   run_write_cases({
      {"whole matrix", A, [&](cplx *M) { Multiply_CMatrix_by_Scalar(M, x, 2, 3); }, Ax},
      {"row 1", A, [&](cplx *M) { Mult_CMatrix_Row_by_Scalar(M, x, 1, 3); },
       {A[0], A[1], A[2], Ax[3], Ax[4], Ax[5]}},
      {"column 2", A, [&](cplx *M) { Mult_CMatrix_Column_by_Scalar(M, x, 2, 2, 3); },
       {A[0], A[1], Ax[2], A[3], A[4], Ax[5]}},
      // 1·w with w = 1/(2i) = -0.5i.
      {"1 / 2i", {cx(1), cx(2)}, [](cplx *M) { Divide_CMatrix_by_Scalar(M, cx(0, 2), 1, 2); },
       {cx(0, -0.5), cx(0, -1)}},
      // The rounded reciprocal of 49 times 49 misses 1 by one unit.
      {"49 / 49", {cx(49), cx(0, 49)}, [](cplx *M) { Divide_CMatrix_by_Scalar(M, cx(49), 2, 1); },
       {cx(0.9999999999999999, 0), cx(0, 0.9999999999999999)}},
      {"divide no rows", {kGarbage}, [](cplx *M) { Divide_CMatrix_by_Scalar(M, cx(49), 0, 1); },
       {kGarbage}},
   });
}

// The platform's complex multiplication and division: an infinite operand
// gives an infinite result where the textbook formula gives NaN in both
// parts; a nonzero number over zero is infinite; a finite one over an
// infinity is zero.
TEST(CMatrixScalars, InfinitiesFollowThePlatformsComplexArithmetic)
{
   // Either part may carry the infinity, depending on how the platform's arithmetic recovers from
   // NaN, so the predicate accepts both.
   auto infinite = [](cplx z) { return std::isinf(re(z)) || std::isinf(im(z)); };
   // A value counts as infinite when one part is infinite, even with a NaN in the other part.
   const cplx inf_nan = cx(kInf, kNaN);
   struct Case {
      std::string name;
      cplx element;
      std::function<void(cplx *)> call;
      std::function<bool(cplx)> expected;
   };
   // Each case acts on a one-element array and checks the result with a predicate, because exact
   // parts beyond "infinite" or "zero" are not fixed here.
   const std::vector<Case> cases = {
      {"(∞ + NaN i)·1", inf_nan, [](cplx *A) { Multiply_CMatrix_by_Scalar(A, cx(1), 1, 1); }, infinite},
      {"row: (2 + i)(∞ + NaN i)", cx(2, 1),
       [&](cplx *A) { Mult_CMatrix_Row_by_Scalar(A, inf_nan, 0, 1); }, infinite},
      {"column: (2 + i)(∞ + NaN i)", cx(2, 1),
       [&](cplx *A) { Mult_CMatrix_Column_by_Scalar(A, inf_nan, 0, 1, 1); }, infinite},
      {"1 / 0", cx(1), [](cplx *A) { Divide_CMatrix_by_Scalar(A, cx(0, 0), 1, 1); }, infinite},
      {"(3 - i) / (∞ + NaN i)", cx(3, -1),
       [&](cplx *A) { Divide_CMatrix_by_Scalar(A, inf_nan, 1, 1); },
       [](cplx z) { return re(z) == 0.0 && im(z) == 0.0; }},
   };
   for (const auto &c : cases) {
      CVec A = {c.element};
      c.call(A.data());
      EXPECT_TRUE(c.expected(A[0])) << c.name << ": " << show(A[0]);
   }
}

TEST(CMatrixScalars, DiagonalShiftsOfARectangularMatrix)
{
   // Read as 2 by 3, the diagonal elements are indices 0 and 4; read as 3 by 2 they are 0 and 3,
   // and in both layouts only two elements change.
   const CVec A = {cx(1, 1), cx(2), cx(3), cx(4), cx(5, -5), cx(6)};   // 2 by 3
   // 1 + i plus 0.5 - 2i gives 1.5 - i, and 5 - 5i minus 0.5 - 2i gives 4.5 - 3i.
   const cplx x = cx(0.5, -2);
   run_write_cases({
      {"add", A, [&](cplx *M) { Add_Scalar_to_CDiagonal(M, x, 2, 3); },
       {cx(1.5, -1), A[1], A[2], A[3], cx(5.5, -7), A[5]}},
      {"subtract", A, [&](cplx *M) { Subtract_Scalar_from_CDiagonal(M, x, 2, 3); },
       {cx(0.5, 3), A[1], A[2], A[3], cx(4.5, -3), A[5]}},
      {"add, read as 3 by 2", A, [&](cplx *M) { Add_Scalar_to_CDiagonal(M, x, 3, 2); },
       {cx(1.5, -1), A[1], A[2], cx(4.5, -2), A[4], A[5]}},
   });
}

// Adding x times the source row or column to the target row or column; when source and target
// coincide each element becomes (1 + x) times itself.
TEST(CMatrixTransformations, AddAMultipleOfOneRowOrColumnToAnother)
{
   const CVec A = {cx(1, 1), cx(0, 2), cx(3), cx(-1), cx(2, -2), cx(0, 1)};   // 2 by 3
   const cplx x = cx(0, 1);
   // i·(1+i) = -1+i, i·2i = -2, i·3 = 3i; i·a + a for a row with itself.
   run_write_cases({
      {"row 1 gains i·row 0", A, [&](cplx *M) { CMatrix_Row_Transformation(M, x, 0, 1, 3); },
       {A[0], A[1], A[2], cx(-2, 1), cx(0, -2), cx(0, 4)}},
      {"row 0 with itself", A, [&](cplx *M) { CMatrix_Row_Transformation(M, x, 0, 0, 3); },
       {cx(0, 2), cx(-2, 2), cx(3, 3), A[3], A[4], A[5]}},
      {"column 2 gains i·column 0", A,
       [&](cplx *M) { CMatrix_Column_Transformation(M, x, 0, 2, 2, 3); },
       {A[0], A[1], cx(2, 1), A[3], A[4], cx(0, 0)}},
      {"column 1 with itself", A,
       [&](cplx *M) { CMatrix_Column_Transformation(M, x, 1, 1, 2, 3); },
       {A[0], cx(-2, 2), A[2], A[3], cx(4, 0), A[5]}},
   });
}

// ---- Sums over rows and columns, traces ---------------------------------------------

TEST(CMatrixReductions, SumsOverRowsAndColumns)
{
   // Column 1 sums 2i + 4i = 6i and row 1 sums 3 + 4i; a zero-length sum gives 0 + 0i.
   const CVec A = {cx(1), cx(0, 2), cx(3), cx(0, 4)};   // ((1, 2i); (3, 4i))
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Column(A.data(), 2, 2, 1), cx(0, 6)));
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Row(A.data(), 2, 1), cx(3, 4)));
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Row(A.data(), 0, 1), cx(0, 0)));
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Column(A.data(), 0, 2, 1), cx(0, 0)));

   // Row 0 cancels to 0 + 0i; row 1 gives 0.5 + 0.5i + 4 + 2i - 7i = 4.5 - 4.5i.
   const CVec B = {cx(1, 1), cx(2, -1), cx(-3), cx(0.5, 0.5), cx(4, 2), cx(0, -7)};   // 2 by 3
   run_write_cases({
      {"every row", filled(2, kGarbage), [&](cplx *v) { Sum_over_CMatrix_Rows(v, B.data(), 2, 3); },
       {cx(0, 0), cx(4.5, -4.5)}},
      {"every column", filled(3, kGarbage),
       [&](cplx *v) { Sum_over_CMatrix_Columns(v, B.data(), 2, 3); },
       {cx(1.5, 1.5), cx(6, 1), cx(-3, -7)}},
      {"rows without columns", filled(2, kGarbage),
       [&](cplx *v) { Sum_over_CMatrix_Rows(v, B.data(), 2, 0); }, filled(2, cx(0, 0))},
      {"columns of one row", filled(3, kGarbage),
       [&](cplx *v) { Sum_over_CMatrix_Columns(v, B.data(), 1, 3); }, {B[0], B[1], B[2]}},
   });
}

// The sums over all rows start each row at 0 + 0i; the sums over all columns
// start from row 0 itself, so a column of -0 parts keeps them.
TEST(CMatrixReductions, WhereEachSumStarts)
{
   const CVec negative_zeros = filled(4, cx(-0.0, -0.0));   // 2 by 2
   CVec rows(2), cols(2);
   Sum_over_CMatrix_Rows(rows.data(), negative_zeros.data(), 2, 2);
   Sum_over_CMatrix_Columns(cols.data(), negative_zeros.data(), 2, 2);
   EXPECT_TRUE(same_elements(rows, filled(2, cx(0, 0))));
   EXPECT_TRUE(same_elements(cols, filled(2, cx(-0.0, -0.0))));
   // The single-row and single-column sums start from 0 + 0i too, so -0 parts come out as +0.
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Row(negative_zeros.data(), 2, 0), cx(0, 0)));
   EXPECT_TRUE(same_complex(Sum_over_CMatrix_Column(negative_zeros.data(), 2, 2, 0), cx(0, 0)));
   // The general trace starts from 0 + 0i, but the 2 by 2 form adds the two diagonal elements
   // directly, so -0 + -0 stays -0.
   EXPECT_TRUE(same_complex(Trace_of_CMatrix(negative_zeros.data(), 2), cx(0, 0)));
   EXPECT_TRUE(same_complex(Trace_of_CMatrix_2x2(negative_zeros.data()), cx(-0.0, -0.0)));
}

TEST(CMatrixReductions, Traces)
{
   // The off-diagonal 9s would show up in the sum if a trace read anything but the diagonal: 1 +
   // 2i, -0.5 + 4i and 3 - i give 3.5 + 5i.
   const CVec A = {cx(1, 2), cx(9), cx(9), cx(9), cx(-0.5, 4), cx(9), cx(9), cx(9), cx(3, -1)};
   const CVec B = {cx(1, 2), cx(9), cx(9), cx(-0.5, 4)};
   EXPECT_TRUE(same_complex(Trace_of_CMatrix(A.data(), 3), cx(3.5, 5)));
   EXPECT_TRUE(same_complex(Trace_of_CMatrix_3x3(A.data()), cx(3.5, 5)));
   EXPECT_TRUE(same_complex(Trace_of_CMatrix(B.data(), 2), cx(0.5, 6)));
   EXPECT_TRUE(same_complex(Trace_of_CMatrix_2x2(B.data()), cx(0.5, 6)));
   // Order 0 reads no element and returns 0 + 0i.
   EXPECT_TRUE(same_complex(Trace_of_CMatrix(A.data(), 0), cx(0, 0)));
}

}  // namespace
