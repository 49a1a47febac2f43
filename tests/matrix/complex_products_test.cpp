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
const cplx kGarbage = cx(-99.5, 42.25);

// ---- Worked examples -----------------------------------------------------------

TEST(CMatrixProducts, WorkedExamples)
{
   const CVec i = {cx(0, 1)};
   const CVec row = {cx(1, 2), cx(3, -1)};
   const CVec column = {cx(1), cx(2)}, pair = {cx(1), cx(0, 1)};
   struct Case {
      std::string name;
      size_t size;
      std::function<void(cplx *)> call;
      CVec want;
   };
   const std::vector<Case> cases = {
      {"A·B with nothing to sum", 6, [](cplx *C) { Multiply_CMatrices(C, nullptr, 2, 0, nullptr, 3); },
       filled(6, cx(0, 0))},
      {"(i)(i)^T", 1, [&](cplx *C) { CMatrix_x_Its_Transpose(C, i.data(), 1, 1); }, {cx(-1, 0)}},
      // The diagonal is stored conjugated: i·conj(i) = 1 + 0i becomes 1 - 0i.
      {"(i)(i)^H", 1, [&](cplx *C) { CMatrix_x_Its_Dagger(C, i.data(), 1, 1); }, {cx(1, -0.0)}},
      {"(i)^T(i)", 1, [&](cplx *C) { CMatrix_Transposed_x_the_CMatrix(C, i.data(), 1, 1); },
       {cx(-1, 0)}},
      {"(i)^H(i)", 1, [&](cplx *C) { CMatrix_Daggered_x_the_CMatrix(C, i.data(), 1, 1); },
       {cx(1, -0.0)}},
      {"(1+2i, 3-i) times its dagger", 1,
       [&](cplx *C) { CMatrix_x_Its_Dagger(C, row.data(), 1, 2); }, {cx(15, -0.0)}},
      {"v^T A does not conjugate v", 1,
       [&](cplx *u) { Multiply_CVector_by_CMatrix(u, i.data(), i.data(), 1, 1); }, {cx(-1, 0)}},
      {"(1, i) ⊗ (1; 2)", 4,
       [&](cplx *C) { Kronecker_CProduct(C, pair.data(), 1, 2, column.data(), 2, 1); },
       {cx(1), cx(0, 1), cx(2), cx(0, 2)}},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      GuardedCArray C(filled(c.size, kGarbage));
      c.call(C.data());
      EXPECT_TRUE(C.holds(c.want));
   }
}

TEST(CMatrixForms, ConjugateOnlyXInTheSesquilinearForm)
{
   const CVec i = {cx(0, 1)}, one = {cx(1)};
   EXPECT_TRUE(same_complex(Sesquilinear_Form(i.data(), one.data(), i.data(), 1), cx(1, 0)));
   EXPECT_TRUE(same_complex(CBilinear_Form(i.data(), one.data(), i.data(), 1), cx(-1, 0)));
   EXPECT_TRUE(same_complex(Sesquilinear_Form(i.data(), one.data(), i.data(), 0), cx(0, 0)));
   EXPECT_TRUE(same_complex(CBilinear_Form(i.data(), one.data(), i.data(), 0), cx(0, 0)));
}

// The forms of a square matrix are the pairings with nrows = ncols, and on
// small integers, where every sum is exact, x^H (A y) and x^T (A y).
TEST(CMatrixForms, AgreeWithThePairingsAndTheInnerProduct)
{
   const int n = 3;
   const CVec x = {cx(1, -2), cx(3, 1), cx(0, 2)};
   const CVec A = {cx(2, 1), cx(0, -1), cx(4), cx(-1, 3), cx(5, 2), cx(1, 1),
                   cx(0, 0), cx(2, -2), cx(-3, 1)};
   const CVec y = {cx(1, 1), cx(-2), cx(0, 3)};
   CVec Ay(n);
   Multiply_CMatrix_by_CVector(Ay.data(), A.data(), n, n, y.data());
   const CVec conj_x = conjugated(x);
   const cplx sesquilinear = Sesquilinear_Form(x.data(), A.data(), y.data(), n);
   const cplx bilinear = CBilinear_Form(x.data(), A.data(), y.data(), n);
   EXPECT_TRUE(same_complex(sesquilinear, Sesquilinear_Pairing(x.data(), A.data(), y.data(), n, n)));
   EXPECT_TRUE(same_complex(bilinear, CBilinear_Pairing(x.data(), A.data(), y.data(), n, n)));
   EXPECT_TRUE(same_complex(sesquilinear, Hermitian_Inner_Product(x.data(), Ay.data(), n)));
   EXPECT_TRUE(same_complex(bilinear, Hermitian_Inner_Product(conj_x.data(), Ay.data(), n)));
}

// ---- Every product against the general product -----------------------------------
//
// Each product sums its terms for k ascending from 0 + 0i, as Multiply_CMatrices
// does, so given explicitly transposed, conjugated or promoted operands (a
// real r entering as r + 0i) the general product must agree to the bit. The
// data have no zero parts, so that r·0 terms cannot flip the sign of a zero.

const int kN = 3, kM = 2, kP = 4;   // A is kN by kM; the other operand has kP rows or columns

CVec complex_data(int count, double seed)
{
   CVec z;
   for (int k = 0; k < count; k++) z.push_back(cx(seed + 0.75 * k - 2.5 * (k % 3), 1.25 - seed * (k + 1) / 7.0));
   return z;
}

std::vector<double> real_data(int count, double seed)
{
   std::vector<double> r;
   for (int k = 0; k < count; k++) r.push_back(seed - 1.5 * k + 0.125 * (k % 4));
   return r;
}

struct ProductCase {
   std::string name;
   int rows, cols;                        // of the result
   std::function<void(cplx *)> routine;
   CVec left;                             // rows by inner
   int inner;
   CVec right;                            // inner by cols
};

TEST(CMatrixProducts, EachProductIsTheGeneralProductOfPreparedOperands)
{
   const CVec A = complex_data(kN * kM, 0.5);        // kN by kM
   const CVec B_rows = complex_data(kP * kM, -1.75); // kP by kM
   const CVec B_cols = complex_data(kN * kP, 2.25);  // kN by kP
   const std::vector<double> R = real_data(kN * kM, 3.5);        // kN by kM
   const std::vector<double> R_rows = real_data(kP * kM, -2.0);  // kP by kM
   const std::vector<double> R_cols = real_data(kN * kP, 1.0);   // kN by kP
   const CVec v_cols = complex_data(kM, -0.25), v_rows = complex_data(kN, 4.5);

   const std::vector<ProductCase> cases = {
      {"A·B^T", kN, kP,
       [&](cplx *C) { CMatrix_x_a_CMatrix_Transposed(C, A.data(), kN, kM, B_rows.data(), kP); },
       A, kM, transposed(B_rows, kP, kM)},
      {"A·B^H", kN, kP,
       [&](cplx *C) { CMatrix_x_a_CMatrix_Daggered(C, A.data(), kN, kM, B_rows.data(), kP); },
       A, kM, conjugated(transposed(B_rows, kP, kM))},
      {"A^T·B", kM, kP,
       [&](cplx *C) { CMatrix_Transposed_x_a_CMatrix(C, A.data(), kN, kM, B_cols.data(), kP); },
       transposed(A, kN, kM), kN, B_cols},
      {"A^H·B", kM, kP,
       [&](cplx *C) { CMatrix_Daggered_x_a_CMatrix(C, A.data(), kN, kM, B_cols.data(), kP); },
       conjugated(transposed(A, kN, kM)), kN, B_cols},
      {"A·A^T", kN, kN, [&](cplx *C) { CMatrix_x_Its_Transpose(C, A.data(), kN, kM); },
       A, kM, transposed(A, kN, kM)},
      {"A^T·A", kM, kM, [&](cplx *C) { CMatrix_Transposed_x_the_CMatrix(C, A.data(), kN, kM); },
       transposed(A, kN, kM), kN, A},
      {"real A^T·B", kM, kP,
       [&](cplx *C) { RMatrix_Transposed_x_a_CMatrix(C, R.data(), kN, kM, B_cols.data(), kP); },
       promoted(transposed(R, kN, kM)), kN, B_cols},
      {"A^T·real B", kM, kP,
       [&](cplx *C) { CMatrix_Transposed_x_an_RMatrix(C, A.data(), kN, kM, R_cols.data(), kP); },
       transposed(A, kN, kM), kN, promoted(R_cols)},
      {"A^H·real B", kM, kP,
       [&](cplx *C) { CMatrix_Daggered_x_an_RMatrix(C, A.data(), kN, kM, R_cols.data(), kP); },
       conjugated(transposed(A, kN, kM)), kN, promoted(R_cols)},
      {"real A·B^T", kN, kP,
       [&](cplx *C) { RMatrix_x_a_CMatrix_Transposed(C, R.data(), kN, kM, B_rows.data(), kP); },
       promoted(R), kM, transposed(B_rows, kP, kM)},
      {"real A·B^H", kN, kP,
       [&](cplx *C) { RMatrix_x_a_CMatrix_Daggered(C, R.data(), kN, kM, B_rows.data(), kP); },
       promoted(R), kM, conjugated(transposed(B_rows, kP, kM))},
      {"A·(real B)^T", kN, kP,
       [&](cplx *C) { CMatrix_x_an_RMatrix_Transposed(C, A.data(), kN, kM, R_rows.data(), kP); },
       A, kM, promoted(transposed(R_rows, kP, kM))},
      {"A·v", kN, 1,
       [&](cplx *u) { Multiply_CMatrix_by_CVector(u, A.data(), kN, kM, v_cols.data()); },
       A, kM, v_cols},
      {"v^T·A", 1, kM,
       [&](cplx *u) { Multiply_CVector_by_CMatrix(u, v_rows.data(), A.data(), kN, kM); },
       v_rows, kN, A},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      CVec want(c.rows * c.cols);
      Multiply_CMatrices(want.data(), c.left.data(), c.rows, c.inner, c.right.data(), c.cols);
      GuardedCArray C(filled(c.rows * c.cols, kGarbage));
      c.routine(C.data());
      EXPECT_TRUE(C.holds(want));
   }
}

// The daggered self-products compute the upper triangle and mirror it
// conjugated, the diagonal included: above the diagonal they are the general
// daggered products to the bit, below it and on it equal in value, and each
// diagonal element has the imaginary part -0.
void expect_hermitian_copy(const CVec &got, const CVec &full, int n)
{
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         SCOPED_TRACE("element (" + std::to_string(i) + ", " + std::to_string(j) + ")");
         const cplx g = got[i * n + j], f = full[i * n + j];
         if (j > i) {
            EXPECT_TRUE(same_complex(g, f));
         } else {
            EXPECT_EQ(re(g), re(f));
            EXPECT_EQ(im(g), im(f));
         }
         if (j == i) {
            EXPECT_TRUE(same_complex(g, cx(re(f), -0.0)));
         }
      }
}

TEST(CMatrixProducts, DaggeredSelfProductsMirrorConjugated)
{
   const CVec A = complex_data(kN * kM, 0.5);   // kN by kM

   CVec AAh(kN * kN), full(kN * kN);
   CMatrix_x_Its_Dagger(AAh.data(), A.data(), kN, kM);
   CMatrix_x_a_CMatrix_Daggered(full.data(), A.data(), kN, kM, A.data(), kN);
   {
      SCOPED_TRACE("A·A^H");
      expect_hermitian_copy(AAh, full, kN);
   }

   CVec AhA(kM * kM), full_t(kM * kM);
   CMatrix_Daggered_x_the_CMatrix(AhA.data(), A.data(), kN, kM);
   CMatrix_Daggered_x_a_CMatrix(full_t.data(), A.data(), kN, kM, A.data(), kM);
   {
      SCOPED_TRACE("A^H·A");
      expect_hermitian_copy(AhA, full_t, kM);
   }
}

// Each block (i, j) of A ⊗ B is a_ij·B.
TEST(CMatrixProducts, KroneckerBlocksAreScaledCopiesOfB)
{
   const int nrows = 2, ncols = 3, mrows = 3, mcols = 2;
   const CVec A = complex_data(nrows * ncols, 1.5), B = complex_data(mrows * mcols, -0.5);
   const int width = ncols * mcols;
   GuardedCArray C(filled(nrows * mrows * width, kGarbage));
   Kronecker_CProduct(C.data(), A.data(), nrows, ncols, B.data(), mrows, mcols);
   const CVec got = C.elements();
   EXPECT_TRUE(C.holds(got));   // the sentinels
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) {
         SCOPED_TRACE("block (" + std::to_string(i) + ", " + std::to_string(j) + ")");
         CVec block(mrows * mcols), scaled = B;
         Get_CSubmatrix(block.data(), mrows, mcols, got.data(), width, i * mrows, j * mcols);
         Multiply_CMatrix_by_Scalar(scaled.data(), A[i * ncols + j], mrows, mcols);
         EXPECT_TRUE(same_elements(block, scaled));
      }
}

// A real factor multiplies each part of a complex one on its own, so
// 0·(∞ + 0i) is NaN + 0i in every mixed product; a complex multiplication of
// (0 + 0i)(∞ + 0i) would not leave the imaginary part 0.
TEST(CMatrixProducts, RealFactorsScaleEachPartOnTheirOwn)
{
   const std::vector<double> zero = {0.0};
   const CVec inf = {cx(kInf, 0)};
   const std::vector<std::pair<std::string, std::function<void(cplx *)>>> cases = {
      {"real A^T·B", [&](cplx *C) { RMatrix_Transposed_x_a_CMatrix(C, zero.data(), 1, 1, inf.data(), 1); }},
      {"A^T·real B", [&](cplx *C) { CMatrix_Transposed_x_an_RMatrix(C, inf.data(), 1, 1, zero.data(), 1); }},
      {"A^H·real B", [&](cplx *C) { CMatrix_Daggered_x_an_RMatrix(C, inf.data(), 1, 1, zero.data(), 1); }},
      {"real A·B^T", [&](cplx *C) { RMatrix_x_a_CMatrix_Transposed(C, zero.data(), 1, 1, inf.data(), 1); }},
      {"real A·B^H", [&](cplx *C) { RMatrix_x_a_CMatrix_Daggered(C, zero.data(), 1, 1, inf.data(), 1); }},
      {"A·(real B)^T", [&](cplx *C) { CMatrix_x_an_RMatrix_Transposed(C, inf.data(), 1, 1, zero.data(), 1); }},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.first);
      GuardedCArray C({kGarbage});
      c.second(C.data());
      EXPECT_TRUE(C.holds({cx(NAN, 0)}));
   }
   CVec complex_product(1);
   const CVec complex_zero = promoted(zero);
   Multiply_CMatrices(complex_product.data(), complex_zero.data(), 1, 1, inf.data(), 1);
   EXPECT_TRUE(std::isnan(im(complex_product[0]))) << show(complex_product[0]);
}

}  // namespace
