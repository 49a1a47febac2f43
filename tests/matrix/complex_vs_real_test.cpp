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
const RVec A = {0.1, -2.3, 3.7, 1.9, -0.45, 5.5, 0.33, -1.1, 2.25, -3.3, 0.7, 4.1};   // 3 by 4
const RVec B = {1.3, 0.2, -0.9, 2.7, -4.4, 0.6, 1.05, -2.2, 0.8, 3.9, -1.7, 0.15};   // 3 by 4
const RVec S = {2.1, -0.3, 1.7, 0.9, 3.3, -1.4, -2.6, 0.45, 1.2};                    // 3 by 3
const RVec u3 = {0.7, -1.9, 2.3}, v3 = {-0.6, 1.1, 3.1};
const RVec u4 = {1.5, -0.35, 2.2, -1.3}, v4 = {0.9, 2.9, -0.15, 1.7};
const double x = 0.7, t = -1.3;

// A case runs the real routine and the complex one on the same data and
// returns what each wrote (or returned).
struct Counterpart {
   std::string name;
   std::function<RVec()> real;
   std::function<CVec()> complex;
};

::testing::AssertionResult matches(const CVec &got, const RVec &want)
{
   if (got.size() != want.size())
      return ::testing::AssertionFailure() << got.size() << " elements, want " << want.size();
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
      EXPECT_TRUE(matches(c.complex(), c.real()));
   }
}

// Output arrays start as garbage, so that an element left unwritten shows.
RVec out(size_t n) { return RVec(n, -777.25); }
CVec c_out(size_t n) { return CVec(n, cx(-777.25, 0)); }

TEST(ComplexAgainstReal, VectorOperations)
{
   const CVec cu3 = promoted(u3), cv3 = promoted(v3), cu4 = promoted(u4), cv4 = promoted(v4);
   const RVec ints_u = {3, -1, 4}, ints_v = {-2, 5, 7};   // exact sums in any order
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
          CVec v = cu4;
          Add_cLinear_Combination_to(v.data(), 4, 3, cx(x), cv4.data(), cx(t), v.data(), cx(x), cu4.data());
          return v;
       }},
      // cLinear_Combination is the same sum started from zeros.
      {"linear combination",
       [&] { RVec v(4, 0.0); Add_Linear_Combination_to(v.data(), 4, 2, x, v4.data(), t, u4.data()); return v; },
       [&] {
          CVec v = c_out(4);
          cLinear_Combination(v.data(), 4, 2, cx(x), cv4.data(), cx(t), cu4.data());
          return v;
       }},
   });
}

TEST(ComplexAgainstReal, Pairings)
{
   const CVec cA = promoted(A), cu3 = promoted(u3), cv4 = promoted(v4);
   const double function = Bilinear_Function(u3.data(), A.data(), v4.data(), kRows, kCols);
   run({
      {"sesquilinear pairing", [&] { return RVec{function}; },
       [&] { return CVec{Sesquilinear_Pairing(cu3.data(), cA.data(), cv4.data(), kRows, kCols)}; }},
      {"bilinear pairing", [&] { return RVec{function}; },
       [&] { return CVec{CBilinear_Pairing(cu3.data(), cA.data(), cv4.data(), kRows, kCols)}; }},
   });
}

TEST(ComplexAgainstReal, MatrixElementsAndStructure)
{
   const CVec cA = promoted(A), cS = promoted(S);
   run({
      {"copy", [&] { RVec C = out(12); Copy_Matrix(C.data(), A.data(), kRows, kCols); return C; },
       [&] { CVec C = c_out(12); Copy_CMatrix(C.data(), cA.data(), kRows, kCols); return C; }},
      {"get submatrix", [&] { RVec T = out(6); Get_Submatrix(T.data(), 2, 3, A.data(), kCols, 1, 1); return T; },
       [&] { CVec T = c_out(6); Get_CSubmatrix(T.data(), 2, 3, cA.data(), kCols, 1, 1); return T; }},
      {"identity", [&] { RVec M = out(9); Identity_Matrix(M.data(), 3); return M; },
       [&] { CVec M = c_out(9); Identity_CMatrix(M.data(), 3); return M; }},
      {"transpose square", [&] { RVec M = S; Transpose_Square_Matrix(M.data(), 3); return M; },
       [&] { CVec M = cS; Transpose_Square_CMatrix(M.data(), 3); return M; }},
      {"interchange rows", [&] { RVec M = A; Interchange_Rows(M.data(), 0, 2, kCols); return M; },
       [&] { CVec M = cA; Interchange_CRows(M.data(), 0, 2, kCols); return M; }},
      {"interchange columns", [&] { RVec M = A; Interchange_Columns(M.data(), 3, 1, kRows, kCols); return M; },
       [&] { CVec M = cA; Interchange_CColumns(M.data(), 3, 1, kRows, kCols); return M; }},
   });
}

TEST(ComplexAgainstReal, Products)
{
   const CVec cA = promoted(A), cS = promoted(S);
   const RVec Bt = transposed(B, kRows, kCols);   // 4 by 3
   const CVec cBt = promoted(Bt);
   auto a_at = [&] { RVec C = out(9); Matrix_x_Its_Transpose(C.data(), A.data(), kRows, kCols); return C; };
   run({
      {"A·B", [&] { RVec C = out(9); Multiply_Matrices(C.data(), A.data(), kRows, kCols, Bt.data(), kRows); return C; },
       [&] { CVec C = c_out(9); Multiply_CMatrices(C.data(), cA.data(), kRows, kCols, cBt.data(), kRows); return C; }},
      {"A·A^T", a_at, [&] { CVec C = c_out(9); CMatrix_x_Its_Transpose(C.data(), cA.data(), kRows, kCols); return C; }},
      {"A·A^H", a_at, [&] { CVec C = c_out(9); CMatrix_x_Its_Dagger(C.data(), cA.data(), kRows, kCols); return C; }},
      {"square A·S", [&] { RVec C = out(9); Multiply_Matrices(C.data(), S.data(), 3, 3, S.data(), 3); return C; },
       [&] { CVec C = c_out(9); Multiply_CMatrices(C.data(), cS.data(), 3, 3, cS.data(), 3); return C; }},
   });
}

TEST(ComplexAgainstReal, Arithmetic)
{
   const CVec cA = promoted(A);
   run({
      {"scale a row", [&] { RVec M = A; Multiply_Row_by_Scalar(M.data(), x, 1, kCols); return M; },
       [&] { CVec M = cA; Mult_CMatrix_Row_by_Scalar(M.data(), cx(x), 1, kCols); return M; }},
   });
}

}  // namespace
