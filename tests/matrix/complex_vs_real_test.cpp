/*
 * Checks complex matrix and vector routines against their real counterparts on inputs whose
 * imaginary parts are zero, where the complex result must carry the real result's bits with zero
 * imaginary parts. Each Counterpart pairs a lambda calling the real routine with one calling the
 * complex routine on promoted copies of the same arrays. run evaluates both and passes them to
 * matches, which compares real parts with same_part and requires every imaginary part to equal
 * zero. Routines returning a scalar are wrapped as one-element vectors, so every case compares the
 * same way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "complex_cases.h"
#include "matrix_routines.h"

using namespace complex_test;

namespace {

using RVec = std::vector<double>;

// On data whose imaginary parts are all 0 every complex routine must do what
// its real counterpart does: the same real parts to the bit and imaginary
// parts 0. The data have no zero elements and are not exact binary fractions,
// so that a different order of operations shows in the last bits.
const int kRows = 3, kCols = 4;
// The fixed 2 by 2 and 3 by 3 routines read A, B and S from their starts as matrices of that size;
// S is 3 by 3 and feeds the forms, traces, the square transpose and the square product.
const RVec A = {0.1, -2.3, 3.7, 1.9, -0.45, 5.5, 0.33, -1.1, 2.25, -3.3, 0.7, 4.1};   // 3 by 4
const RVec B = {1.3, 0.2, -0.9, 2.7, -4.4, 0.6, 1.05, -2.2, 0.8, 3.9, -1.7, 0.15};   // 3 by 4
const RVec S = {2.1, -0.3, 1.7, 0.9, 3.3, -1.4, -2.6, 0.45, 1.2};                    // 3 by 3
// u3 and v3 are 3-vectors whose first two elements serve the 2d routines; u4 and v4 match the 4
// columns of A, so u3 against v4 gives a 3 by 4 outer product.
const RVec u3 = {0.7, -1.9, 2.3}, v3 = {-0.6, 1.1, 3.1};
const RVec u4 = {1.5, -0.35, 2.2, -1.3}, v4 = {0.9, 2.9, -0.15, 1.7};
// x scales, divides, fills and shifts diagonals; t is the ray parameter, a linear-combination
// coefficient and the row and column transformation factor.
const double x = 0.7, t = -1.3;

// A case runs the real routine and the complex one on the same data and
// returns what each wrote (or returned).
struct Counterpart {
   std::string name;
   // Each lambda builds its own buffers from the shared constants, so no case sees another's
   // writes and the two calls can run in either order.
   std::function<RVec()> real;
   std::function<CVec()> complex;
};

::testing::AssertionResult matches(const CVec &got, const RVec &want)
{
   // A length mismatch is reported before the element loop, which indexes both vectors by the size
   // of got.
   if (got.size() != want.size())
      return ::testing::AssertionFailure() << got.size() << " elements, want " << want.size();
   // Stops at the first bad element and reports its index. The imaginary test uses !=, so -0.0
   // passes as zero: negating or conjugating real-valued data may flip the sign of a zero
   // imaginary part without failing.
   for (size_t k = 0; k < got.size(); k++)
      if (!same_part(re(got[k]), want[k]) || im(got[k]) != 0.0)
         return ::testing::AssertionFailure()
                << "element " << k << ": got " << show(got[k]) << ", want " << want[k];
   return ::testing::AssertionSuccess();
}

void run(const std::vector<Counterpart> &cases)
{
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      // EXPECT_TRUE carries on after a failure and SCOPED_TRACE tags it with the case name, so one
      // run reports every failing case.
      EXPECT_TRUE(matches(c.complex(), c.real()));
   }
}

// Output arrays start as garbage, so that an element left unwritten shows.
RVec out(size_t n) { return RVec(n, -777.25); }
// Both sides start at -777.25, so an element that only one of the two routines writes shows as a
// mismatch, while one that both leave alone would still match.
CVec c_out(size_t n) { return CVec(n, cx(-777.25, 0)); }

TEST(ComplexAgainstReal, VectorOperations)
{
   // Promoted once and only read; cases that work in place copy them first.
   const CVec cu3 = promoted(u3), cv3 = promoted(v3), cu4 = promoted(u4), cv4 = promoted(v4);
   // The n-element inner product is compared only on integers, where the sum is exact whatever
   // order each routine adds in: 3·(-2) + (-1)·5 + 4·7 = 17.
   const RVec ints_u = {3, -1, 4}, ints_v = {-2, 5, 7};   // exact sums in any order
   // In-place cases start from a local copy of u4 or u3; the 2d cases read the first two entries
   // of the 3-vectors; the three outer products all compare against Multiply_Vector_by_Vector on
   // u3 and v4, 12 elements each.
   run({
      {"inner product 2d", [&] { return RVec{Inner_Product_2d(u3.data(), v3.data())}; },
       [&] { return CVec{Hermitian_Inner_Product_2d(cu3.data(), cv3.data())}; }},
      {"inner product 3d", [&] { return RVec{Inner_Product_3d(u3.data(), v3.data())}; },
       [&] { return CVec{Hermitian_Inner_Product_3d(cu3.data(), cv3.data())}; }},
      {"inner product on integers", [&] { return RVec{Inner_Product(ints_u.data(), ints_v.data(), 3)}; },
       [&] {
          const CVec cu = promoted(ints_u), cv = promoted(ints_v);
          return CVec{Hermitian_Inner_Product(cu.data(), cv.data(), 3)};
       }},
      {"scale", [&] { RVec v = u4; Multiply_Vector_by_Scalar(v.data(), x, 4); return v; },
       [&] { CVec v = cu4; Multiply_CVector_by_Scalar(v.data(), cx(x), 4); return v; }},
      {"divide", [&] { RVec v = u4; Divide_Vector_by_Scalar(v.data(), x, 4); return v; },
       [&] { CVec v = cu4; Divide_CVector_by_Scalar(v.data(), cx(x), 4); return v; }},
      {"ray 2", [&] { RVec p = out(2); Ray_in_2_Space(p.data(), u3.data(), v3.data(), t); return p; },
       [&] { CVec p = c_out(2); Ray_in_2_CSpace(p.data(), cu3.data(), cv3.data(), t); return p; }},
      {"ray 3", [&] { RVec p = out(3); Ray_in_3_Space(p.data(), u3.data(), v3.data(), t); return p; },
       [&] { CVec p = c_out(3); Ray_in_3_CSpace(p.data(), cu3.data(), cv3.data(), t); return p; }},
      {"ray n", [&] { RVec p = out(4); Ray_in_n_Space(p.data(), u4.data(), v4.data(), t, 4); return p; },
       [&] { CVec p = c_out(4); Ray_in_n_CSpace(p.data(), cu4.data(), cv4.data(), t, 4); return p; }},
      {"canonical basis", [&] { RVec v = out(4); Canonical_Basis_Vector(v.data(), 2, 4); return v; },
       [&] { CVec v = c_out(4); Canonical_Basis_CVector(v.data(), 2, 4); return v; }},
      {"add 2d", [&] { RVec w = out(2); Add_Vectors_2d(w.data(), u3.data(), v3.data()); return w; },
       [&] { CVec w = c_out(2); Add_CVectors_2d(w.data(), cu3.data(), cv3.data()); return w; }},
      {"add 3d", [&] { RVec w = out(3); Add_Vectors_3d(w.data(), u3.data(), v3.data()); return w; },
       [&] { CVec w = c_out(3); Add_CVectors_3d(w.data(), cu3.data(), cv3.data()); return w; }},
      {"subtract 2d", [&] { RVec w = out(2); Subtract_Vectors_2d(w.data(), u3.data(), v3.data()); return w; },
       [&] { CVec w = c_out(2); Subtract_CVectors_2d(w.data(), cu3.data(), cv3.data()); return w; }},
      {"subtract 3d", [&] { RVec w = out(3); Subtract_Vectors_3d(w.data(), u3.data(), v3.data()); return w; },
       [&] { CVec w = c_out(3); Subtract_CVectors_3d(w.data(), cu3.data(), cv3.data()); return w; }},
      {"reflect", [&] { RVec v = u4; Reflect_through_the_Origin(v.data(), 4); return v; },
       [&] { CVec v = cu4; Reflect_through_the_cOrigin(v.data(), 4); return v; }},
      {"reflect 2d", [&] { RVec v = {u3[0], u3[1]}; Reflect_through_the_Origin_2d(v.data()); return v; },
       [&] { CVec v = {cu3[0], cu3[1]}; Reflect_through_the_cOrigin_2d(v.data()); return v; }},
      {"reflect 3d", [&] { RVec v = u3; Reflect_through_the_Origin_3d(v.data()); return v; },
       [&] { CVec v = cu3; Reflect_through_the_cOrigin_3d(v.data()); return v; }},
      {"zero", [&] { RVec v = out(4); Zero_Vector(v.data(), 4); return v; },
       [&] { CVec v = c_out(4); Zero_CVector(v.data(), 4); return v; }},
      {"copy", [&] { RVec v = out(4); Copy_Vector(v.data(), u4.data(), 4); return v; },
       [&] { CVec v = c_out(4); Copy_CVector(v.data(), cu4.data(), 4); return v; }},
      {"outer product", [&] { RVec C = out(12); Multiply_Vector_by_Vector(C.data(), 3, 4, u3.data(), v4.data()); return C; },
       [&] { CVec C = c_out(12); Multiply_CVector_by_CVector(C.data(), 3, 4, cu3.data(), cv4.data()); return C; }},
      {"outer product, real u", [&] { RVec C = out(12); Multiply_Vector_by_Vector(C.data(), 3, 4, u3.data(), v4.data()); return C; },
       [&] { CVec C = c_out(12); Multiply_RVector_by_CVector(C.data(), 3, 4, u3.data(), cv4.data()); return C; }},
      {"outer product, real v", [&] { RVec C = out(12); Multiply_Vector_by_Vector(C.data(), 3, 4, u3.data(), v4.data()); return C; },
       [&] { CVec C = c_out(12); Multiply_CVector_by_RVector(C.data(), 3, 4, cu3.data(), v4.data()); return C; }},
      // A term on v itself included; the complex coefficients are x + 0i and t + 0i.
      {"add linear combination",
       [&] { RVec v = u4; Add_Linear_Combination_to(v.data(), 4, 3, x, v4.data(), t, v.data(), x, u4.data()); return v; },
       [&] {
          // v is both the destination and the vector of the middle term, so that term reads v as
          // the first term left it, and the two routines agree only if they update in the same
          // sequence.
          CVec v = cu4;
          Add_cLinear_Combination_to(v.data(), 4, 3, cx(x), cv4.data(), cx(t), v.data(), cx(x), cu4.data());
          return v;
       }},
      // cLinear_Combination is the same sum started from zeros.
      {"linear combination",
       [&] { RVec v(4, 0.0); Add_Linear_Combination_to(v.data(), 4, 2, x, v4.data(), t, u4.data()); return v; },
       [&] {
          // The complex side starts from the marker while the real side starts from zeros, so a
          // match shows that cLinear_Combination overwrites every element rather than adding to
          // what was there.
          CVec v = c_out(4);
          cLinear_Combination(v.data(), 4, 2, cx(x), cv4.data(), cx(t), cu4.data());
          return v;
       }},
   });
}

TEST(ComplexAgainstReal, Forms)
{
   const CVec cA = promoted(A), cS = promoted(S);
   const CVec cu3 = promoted(u3), cv3 = promoted(v3), cv4 = promoted(v4);
   // Bilinear_Function pairs u3 with the 3 rows of A and v4 with its 4 columns; each real value is
   // computed once and is the expected result for two complex routines.
   const double function = Bilinear_Function(u3.data(), A.data(), v4.data(), kRows, kCols);
   // The sesquilinear and the bilinear complex forms must both equal this one value, since
   // conjugating x + 0i changes only the sign of its zero imaginary part.
   const double form = Bilinear_Form(u3.data(), S.data(), v3.data(), 3);
   run({
      {"sesquilinear pairing", [&] { return RVec{function}; },
       [&] { return CVec{Sesquilinear_Pairing(cu3.data(), cA.data(), cv4.data(), kRows, kCols)}; }},
      {"bilinear pairing", [&] { return RVec{function}; },
       [&] { return CVec{CBilinear_Pairing(cu3.data(), cA.data(), cv4.data(), kRows, kCols)}; }},
      {"sesquilinear form", [&] { return RVec{form}; },
       [&] { return CVec{Sesquilinear_Form(cu3.data(), cS.data(), cv3.data(), 3)}; }},
      {"bilinear form", [&] { return RVec{form}; },
       [&] { return CVec{CBilinear_Form(cu3.data(), cS.data(), cv3.data(), 3)}; }},
   });
}

TEST(ComplexAgainstReal, MatrixElementsAndStructure)
{
   const CVec cA = promoted(A), cB = promoted(B), cS = promoted(S), cu3 = promoted(u3);
   // corner is written into A at row 1, column 2, covering rows 1 and 2 and columns 2 and 3, and
   // is also the last block of the direct sum.
   const RVec corner = {0.3, -0.7, 1.1, 2.9};   // 2 by 2
   const CVec ccorner = promoted(corner);
   // Join by rows puts B beside A for a 3 by 8 result and join by columns puts B below A for 6 by
   // 4, both 24 elements.
   run({
      {"copy", [&] { RVec C = out(12); Copy_Matrix(C.data(), A.data(), kRows, kCols); return C; },
       [&] { CVec C = c_out(12); Copy_CMatrix(C.data(), cA.data(), kRows, kCols); return C; }},
      {"get column", [&] { RVec v = out(3); Get_Column(v.data(), A.data(), 2, kRows, kCols); return v; },
       [&] { CVec v = c_out(3); Get_CColumn(v.data(), cA.data(), 2, kRows, kCols); return v; }},
      {"set column", [&] { RVec M = A; Set_Column(M.data(), u3.data(), 1, kRows, kCols); return M; },
       [&] { CVec M = cA; Set_CColumn(M.data(), cu3.data(), 1, kRows, kCols); return M; }},
      {"get diagonal", [&] { RVec v = out(3); Get_Diagonal(v.data(), A.data(), kRows, kCols); return v; },
       [&] { CVec v = c_out(3); Get_CDiagonal(v.data(), cA.data(), kRows, kCols); return v; }},
      {"set diagonal", [&] { RVec M = A; Set_Diagonal(M.data(), u3.data(), kRows, kCols); return M; },
       [&] { CVec M = cA; Set_CDiagonal(M.data(), cu3.data(), kRows, kCols); return M; }},
      {"set diagonal to a scalar", [&] { RVec M = A; Set_Diagonal_to_Scalar(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = cA; Set_CDiagonal_to_Scalar(M.data(), cx(x), kRows, kCols); return M; }},
      {"get submatrix", [&] { RVec T = out(6); Get_Submatrix(T.data(), 2, 3, A.data(), kCols, 1, 1); return T; },
       [&] { CVec T = c_out(6); Get_CSubmatrix(T.data(), 2, 3, cA.data(), kCols, 1, 1); return T; }},
      {"set submatrix", [&] { RVec M = A; Set_Submatrix(M.data(), kCols, corner.data(), 2, 2, 1, 2); return M; },
       [&] { CVec M = cA; Set_CSubmatrix(M.data(), kCols, ccorner.data(), 2, 2, 1, 2); return M; }},
      {"fill", [&] { RVec M = out(12); Fill_Matrix_with_Scalar(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = c_out(12); Fill_CMatrix_with_Scalar(M.data(), cx(x), kRows, kCols); return M; }},
      {"identity", [&] { RVec M = out(9); Identity_Matrix(M.data(), 3); return M; },
       [&] { CVec M = c_out(9); Identity_CMatrix(M.data(), 3); return M; }},
      {"identity upper packed", [&] { RVec M = out(6); Identity_Matrix_ut(M.data(), 3); return M; },
       [&] { CVec M = c_out(6); Identity_CMatrix_ut(M.data(), 3); return M; }},
      {"identity lower packed", [&] { RVec M = out(6); Identity_Matrix_lt(M.data(), 3); return M; },
       [&] { CVec M = c_out(6); Identity_CMatrix_lt(M.data(), 3); return M; }},
      {"transpose square", [&] { RVec M = S; Transpose_Square_Matrix(M.data(), 3); return M; },
       [&] { CVec M = cS; Transpose_Square_CMatrix(M.data(), 3); return M; }},
      {"interchange rows", [&] { RVec M = A; Interchange_Rows(M.data(), 0, 2, kCols); return M; },
       [&] { CVec M = cA; Interchange_CRows(M.data(), 0, 2, kCols); return M; }},
      {"interchange columns", [&] { RVec M = A; Interchange_Columns(M.data(), 3, 1, kRows, kCols); return M; },
       [&] { CVec M = cA; Interchange_CColumns(M.data(), 3, 1, kRows, kCols); return M; }},
      {"join by rows", [&] { RVec C = out(24); Join_Matrices_by_Rows(C.data(), A.data(), kRows, kCols, B.data(), kCols); return C; },
       [&] { CVec C = c_out(24); Join_CMatrices_by_Rows(C.data(), cA.data(), kRows, kCols, cB.data(), kCols); return C; }},
      {"join by columns", [&] { RVec C = out(24); Join_Matrices_by_Columns(C.data(), A.data(), kRows, kCols, B.data(), kRows); return C; },
       [&] { CVec C = c_out(24); Join_CMatrices_by_Columns(C.data(), cA.data(), kRows, kCols, cB.data(), kRows); return C; }},
      {"direct sum",
       [&] {
          RVec C = out(30), first = A, last = corner;
          // A 5 by 6 sum of two blocks: A fills the top-left 3 by 4, leaving 5 - 3 = 2 rows and 6
          // - 4 = 2 columns for the last block, which corner exactly fills; the buffer holds 5 · 6
          // = 30 elements.
          Direct_Sum(C.data(), 5, 6, 2, first.data(), kRows, kCols, last.data());
          return C;
       },
       [&] {
          CVec C = c_out(30), first = cA, last = ccorner;
          // Same shapes as the real call, with the promoted blocks.
          CDirect_Sum(C.data(), 5, 6, 2, first.data(), kRows, kCols, last.data());
          return C;
       }},
   });
}

TEST(ComplexAgainstReal, Products)
{
   const CVec cA = promoted(A), cB = promoted(B), cS = promoted(S), cv3 = promoted(v3), cv4 = promoted(v4);
   // B transposed to 4 by 3 so that A·Bt is a 3 by 3 product through Multiply_Matrices; the
   // transposed and daggered routines take B itself instead.
   const RVec Bt = transposed(B, kRows, kCols);   // 4 by 3
   const CVec cBt = promoted(Bt);
   // A 2 by 2 factor for the Kronecker product: 3 by 4 times 2 by 2 gives 6 by 8, the 48-element
   // buffer.
   const RVec small = {1.7, -0.2, 0.55, 2.4};      // 2 by 2
   const CVec csmall = promoted(small);
   // A·B^T (3 by 3), A^T·B (4 by 4), A·A^T (3 by 3), A^T·A (4 by 4)
   auto a_bt = [&] { RVec C = out(9); Matrix_x_a_Matrix_Transposed(C.data(), A.data(), kRows, kCols, B.data(), kRows); return C; };
   // A^T·B is 4 by 4, 16 elements, with B given by its column count.
   auto at_b = [&] { RVec C = out(16); Matrix_Transposed_x_a_Matrix(C.data(), A.data(), kRows, kCols, B.data(), kCols); return C; };
   auto a_at = [&] { RVec C = out(9); Matrix_x_Its_Transpose(C.data(), A.data(), kRows, kCols); return C; };
   auto at_a = [&] { RVec C = out(16); Matrix_Transposed_x_the_Matrix(C.data(), A.data(), kRows, kCols); return C; };
   // Transposed and daggered, complex and mixed real-complex variants compare against one real
   // lambda each, since on zero imaginary parts conjugation touches only the sign of those zeros,
   // which matches accepts.
   run({
      {"A·B", [&] { RVec C = out(9); Multiply_Matrices(C.data(), A.data(), kRows, kCols, Bt.data(), kRows); return C; },
       [&] { CVec C = c_out(9); Multiply_CMatrices(C.data(), cA.data(), kRows, kCols, cBt.data(), kRows); return C; }},
      {"A·B^T", a_bt,
       [&] { CVec C = c_out(9); CMatrix_x_a_CMatrix_Transposed(C.data(), cA.data(), kRows, kCols, cB.data(), kRows); return C; }},
      {"A·B^H", a_bt,
       [&] { CVec C = c_out(9); CMatrix_x_a_CMatrix_Daggered(C.data(), cA.data(), kRows, kCols, cB.data(), kRows); return C; }},
      {"real A·B^T", a_bt,
       [&] { CVec C = c_out(9); RMatrix_x_a_CMatrix_Transposed(C.data(), A.data(), kRows, kCols, cB.data(), kRows); return C; }},
      {"real A·B^H", a_bt,
       [&] { CVec C = c_out(9); RMatrix_x_a_CMatrix_Daggered(C.data(), A.data(), kRows, kCols, cB.data(), kRows); return C; }},
      {"A·(real B)^T", a_bt,
       [&] { CVec C = c_out(9); CMatrix_x_an_RMatrix_Transposed(C.data(), cA.data(), kRows, kCols, B.data(), kRows); return C; }},
      {"A^T·B", at_b,
       [&] { CVec C = c_out(16); CMatrix_Transposed_x_a_CMatrix(C.data(), cA.data(), kRows, kCols, cB.data(), kCols); return C; }},
      {"A^H·B", at_b,
       [&] { CVec C = c_out(16); CMatrix_Daggered_x_a_CMatrix(C.data(), cA.data(), kRows, kCols, cB.data(), kCols); return C; }},
      {"real A^T·B", at_b,
       [&] { CVec C = c_out(16); RMatrix_Transposed_x_a_CMatrix(C.data(), A.data(), kRows, kCols, cB.data(), kCols); return C; }},
      {"A^T·real B", at_b,
       [&] { CVec C = c_out(16); CMatrix_Transposed_x_an_RMatrix(C.data(), cA.data(), kRows, kCols, B.data(), kCols); return C; }},
      {"A^H·real B", at_b,
       [&] { CVec C = c_out(16); CMatrix_Daggered_x_an_RMatrix(C.data(), cA.data(), kRows, kCols, B.data(), kCols); return C; }},
      {"A·A^T", a_at, [&] { CVec C = c_out(9); CMatrix_x_Its_Transpose(C.data(), cA.data(), kRows, kCols); return C; }},
      {"A·A^H", a_at, [&] { CVec C = c_out(9); CMatrix_x_Its_Dagger(C.data(), cA.data(), kRows, kCols); return C; }},
      {"A^T·A", at_a, [&] { CVec C = c_out(16); CMatrix_Transposed_x_the_CMatrix(C.data(), cA.data(), kRows, kCols); return C; }},
      {"A^H·A", at_a, [&] { CVec C = c_out(16); CMatrix_Daggered_x_the_CMatrix(C.data(), cA.data(), kRows, kCols); return C; }},
      {"A·v", [&] { RVec u = out(3); Multiply_Matrix_by_Vector(u.data(), A.data(), kRows, kCols, v4.data()); return u; },
       [&] { CVec u = c_out(3); Multiply_CMatrix_by_CVector(u.data(), cA.data(), kRows, kCols, cv4.data()); return u; }},
      {"v^T·A", [&] { RVec u = out(4); Multiply_Vector_by_Matrix(u.data(), v3.data(), A.data(), kRows, kCols); return u; },
       [&] { CVec u = c_out(4); Multiply_CVector_by_CMatrix(u.data(), cv3.data(), cA.data(), kRows, kCols); return u; }},
      {"Kronecker", [&] { RVec C = out(48); Kronecker_Product(C.data(), A.data(), kRows, kCols, small.data(), 2, 2); return C; },
       [&] { CVec C = c_out(48); Kronecker_CProduct(C.data(), cA.data(), kRows, kCols, csmall.data(), 2, 2); return C; }},
      {"square A·S", [&] { RVec C = out(9); Multiply_Matrices(C.data(), S.data(), 3, 3, S.data(), 3); return C; },
       [&] { CVec C = c_out(9); Multiply_CMatrices(C.data(), cS.data(), 3, 3, cS.data(), 3); return C; }},
   });
}

TEST(ComplexAgainstReal, ArithmeticSumsAndTraces)
{
   // The fixed-size adds, subtracts and traces read A, B and S from their starts, so their
   // operands are the same numbers on both sides whatever layout they take.
   const CVec cA = promoted(A), cB = promoted(B), cS = promoted(S);
   // Transformations use rows 0 and 2 and columns 3 and 1 with factor t; sums over rows give one
   // value per row, 3 in all, and over columns one per column, 4 in all; single-row and
   // single-column sums and traces return scalars wrapped as one-element vectors.
   run({
      {"subtract", [&] { RVec C = out(12); Subtract_Matrices(C.data(), A.data(), B.data(), kRows, kCols); return C; },
       [&] { CVec C = c_out(12); Subtract_CMatrices(C.data(), cA.data(), cB.data(), kRows, kCols); return C; }},
      {"add 2 by 2", [&] { RVec C = out(4); Add_Matrices_2x2(C.data(), A.data(), B.data()); return C; },
       [&] { CVec C = c_out(4); Add_CMatrices_2x2(C.data(), cA.data(), cB.data()); return C; }},
      {"subtract 2 by 2", [&] { RVec C = out(4); Subtract_Matrices_2x2(C.data(), A.data(), B.data()); return C; },
       [&] { CVec C = c_out(4); Subtract_CMatrices_2x2(C.data(), cA.data(), cB.data()); return C; }},
      {"add 3 by 3", [&] { RVec C = out(9); Add_Matrices_3x3(C.data(), A.data(), B.data()); return C; },
       [&] { CVec C = c_out(9); Add_CMatrices_3x3(C.data(), cA.data(), cB.data()); return C; }},
      {"subtract 3 by 3", [&] { RVec C = out(9); Subtract_Matrices_3x3(C.data(), A.data(), B.data()); return C; },
       [&] { CVec C = c_out(9); Subtract_CMatrices_3x3(C.data(), cA.data(), cB.data()); return C; }},
      {"scale", [&] { RVec M = A; Multiply_Matrix_by_Scalar(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = cA; Multiply_CMatrix_by_Scalar(M.data(), cx(x), kRows, kCols); return M; }},
      {"divide", [&] { RVec M = A; Divide_Matrix_by_Scalar(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = cA; Divide_CMatrix_by_Scalar(M.data(), cx(x), kRows, kCols); return M; }},
      {"scale a row", [&] { RVec M = A; Multiply_Row_by_Scalar(M.data(), x, 1, kCols); return M; },
       [&] { CVec M = cA; Mult_CMatrix_Row_by_Scalar(M.data(), cx(x), 1, kCols); return M; }},
      {"scale a column", [&] { RVec M = A; Multiply_Column_by_Scalar(M.data(), x, 2, kRows, kCols); return M; },
       [&] { CVec M = cA; Mult_CMatrix_Column_by_Scalar(M.data(), cx(x), 2, kRows, kCols); return M; }},
      {"add to the diagonal", [&] { RVec M = A; Add_Scalar_to_Diagonal(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = cA; Add_Scalar_to_CDiagonal(M.data(), cx(x), kRows, kCols); return M; }},
      {"subtract from the diagonal", [&] { RVec M = A; Subtract_Scalar_from_Diagonal(M.data(), x, kRows, kCols); return M; },
       [&] { CVec M = cA; Subtract_Scalar_from_CDiagonal(M.data(), cx(x), kRows, kCols); return M; }},
      {"row transformation", [&] { RVec M = A; Row_Transformation(M.data(), t, 0, 2, kCols); return M; },
       [&] { CVec M = cA; CMatrix_Row_Transformation(M.data(), cx(t), 0, 2, kCols); return M; }},
      {"column transformation", [&] { RVec M = A; Column_Transformation(M.data(), t, 3, 1, kRows, kCols); return M; },
       [&] { CVec M = cA; CMatrix_Column_Transformation(M.data(), cx(t), 3, 1, kRows, kCols); return M; }},
      {"sums over rows", [&] { RVec v = out(3); Sum_over_Rows(v.data(), A.data(), kRows, kCols); return v; },
       [&] { CVec v = c_out(3); Sum_over_CMatrix_Rows(v.data(), cA.data(), kRows, kCols); return v; }},
      {"sums over columns", [&] { RVec v = out(4); Sum_over_Columns(v.data(), A.data(), kRows, kCols); return v; },
       [&] { CVec v = c_out(4); Sum_over_CMatrix_Columns(v.data(), cA.data(), kRows, kCols); return v; }},
      {"sum over a row", [&] { return RVec{Sum_over_Row(A.data(), kCols, 1)}; },
       [&] { return CVec{Sum_over_CMatrix_Row(cA.data(), kCols, 1)}; }},
      {"sum over a column", [&] { return RVec{Sum_over_Column(A.data(), kRows, kCols, 2)}; },
       [&] { return CVec{Sum_over_CMatrix_Column(cA.data(), kRows, kCols, 2)}; }},
      {"trace", [&] { return RVec{Trace_of_Matrix(S.data(), 3)}; },
       [&] { return CVec{Trace_of_CMatrix(cS.data(), 3)}; }},
      {"trace 2 by 2", [&] { return RVec{Trace_of_Matrix_2x2(S.data())}; },
       [&] { return CVec{Trace_of_CMatrix_2x2(cS.data())}; }},
      {"trace 3 by 3", [&] { return RVec{Trace_of_Matrix_3x3(S.data())}; },
       [&] { return CVec{Trace_of_CMatrix_3x3(cS.data())}; }},
   });
}

}  // namespace
