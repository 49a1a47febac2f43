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
const double kTwo53 = 9007199254740992.0;
const cplx kGarbage = cx(-99.5, 42.25);

// ---- Hermitian inner products ----------------------------------------------

struct InnerProductCase {
   std::string name;
   CVec u, v;              // three elements each; the 2d form reads the first two
   cplx general, two, three;
};

TEST(HermitianInnerProduct, ConjugatesTheFirstArgumentAndSumsInItsOwnOrder)
{
   const CVec w = {cx(1, 2), cx(3, -1), cx(-2, 0.5)};
   const std::vector<InnerProductCase> cases = {
      {"i against 1 is -i", {cx(0, 1), 0.0, 0.0}, {cx(1), 0.0, 0.0}, cx(0, -1), cx(0, -1), cx(0, -1)},
      {"1 against i is +i", {cx(1), 0.0, 0.0}, {cx(0, 1), 0.0, 0.0}, cx(0, 1), cx(0, 1), cx(0, 1)},
      {"i in the last place", {0.0, 0.0, cx(0, 1)}, {0.0, 0.0, cx(1)}, cx(0, -1), cx(0, 0), cx(0, -1)},
      // |1+2i|^2 + |3-i|^2 (+ |-2+0.5i|^2): the imaginary parts cancel to +0.
      {"a vector with itself", w, w, cx(19.25, 0), cx(15, 0), cx(19.25, 0)},
      // From the last element down, -2^53 + 2^53 = 0 and then + 1; upwards
      // 1 + 2^53 rounds to 2^53 and the 1 is lost.
      {"summation order", {cx(1), cx(1), cx(1)}, {cx(1), cx(kTwo53), cx(-kTwo53)},
       cx(1), cx(kTwo53), cx(0)},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(same_complex(Hermitian_Inner_Product(c.u.data(), c.v.data(), 3), c.general));
      EXPECT_TRUE(same_complex(Hermitian_Inner_Product_2d(c.u.data(), c.v.data()), c.two));
      EXPECT_TRUE(same_complex(Hermitian_Inner_Product_3d(c.u.data(), c.v.data()), c.three));
   }
   EXPECT_TRUE(same_complex(Hermitian_Inner_Product(w.data(), w.data(), 0), cx(0, 0)));
}

// ---- Pairings ---------------------------------------------------------------

struct PairingCase {
   std::string name;
   int nrows, ncols;
   CVec x, A, y;
   cplx sesquilinear, bilinear;
};

TEST(Pairings, ConjugateOnlyXInTheSesquilinearPairing)
{
   const std::vector<PairingCase> cases = {
      {"1 by 1", 1, 1, {cx(0, 1)}, {cx(1)}, {cx(1)}, cx(0, -1), cx(0, 1)},
      {"1 by 2", 1, 2, {cx(1)}, {cx(1), cx(2)}, {cx(3), cx(4)}, cx(11), cx(11)},
      {"no rows", 0, 2, {}, {}, {cx(3), cx(4)}, cx(0, 0), cx(0, 0)},
      {"no columns", 2, 0, {cx(1, 1), cx(2)}, {}, {}, cx(0, 0), cx(0, 0)},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(same_complex(
         Sesquilinear_Pairing(c.x.data(), c.A.data(), c.y.data(), c.nrows, c.ncols), c.sesquilinear));
      EXPECT_TRUE(same_complex(
         CBilinear_Pairing(c.x.data(), c.A.data(), c.y.data(), c.nrows, c.ncols), c.bilinear));
   }
}

// On small integers every sum is exact, so x^H (A y) and x^T (A y) must come
// out of the inner product of x (or conj x) with the product A y.
TEST(Pairings, AgreeWithTheInnerProductOfXWithAy)
{
   const int nrows = 2, ncols = 3;
   const CVec x = {cx(1, -2), cx(3, 1)};
   const CVec A = {cx(2, 1), cx(0, -1), cx(4), cx(-1, 3), cx(5, 2), cx(1, 1)};
   const CVec y = {cx(1, 1), cx(-2), cx(0, 3)};
   CVec Ay(nrows);
   Multiply_CMatrix_by_CVector(Ay.data(), A.data(), nrows, ncols, y.data());
   const CVec conj_x = conjugated(x);
   EXPECT_TRUE(same_complex(Sesquilinear_Pairing(x.data(), A.data(), y.data(), nrows, ncols),
                            Hermitian_Inner_Product(x.data(), Ay.data(), nrows)));
   EXPECT_TRUE(same_complex(CBilinear_Pairing(x.data(), A.data(), y.data(), nrows, ncols),
                            Hermitian_Inner_Product(conj_x.data(), Ay.data(), nrows)));
}

// ---- Linear combinations ----------------------------------------------------

TEST(LinearCombinations, ClearOrKeepTheStartingVector)
{
   const CVec u = {cx(0, 1)};
   GuardedCArray fresh({cx(1, 1)}), added({cx(1, 1)});
   cLinear_Combination(fresh.data(), 1, 1, cx(2), u.data());
   Add_cLinear_Combination_to(added.data(), 1, 1, cx(2), u.data());
   EXPECT_TRUE(fresh.holds({cx(0, 2)}));
   EXPECT_TRUE(added.holds({cx(1, 3)}));

   GuardedCArray cleared(filled(3, kGarbage)), kept({cx(1, 2), cx(3), cx(0, -4)});
   cLinear_Combination(cleared.data(), 3, 0);
   Add_cLinear_Combination_to(kept.data(), 3, 0);
   EXPECT_TRUE(cleared.holds(filled(3, cx(0, 0))));
   EXPECT_TRUE(kept.holds({cx(1, 2), cx(3), cx(0, -4)}));

   GuardedCArray nothing(filled(2, kGarbage));
   cLinear_Combination(nothing.data(), 0, 1, cx(2), u.data());
   EXPECT_TRUE(nothing.holds(filled(2, kGarbage)));
}

// A term whose vector is v itself sees v as the earlier terms left it; the
// coefficients are complex and the products complex.
TEST(LinearCombinations, ATermOnVItselfSeesTheEarlierTerms)
{
   const CVec u1 = {cx(1), cx(0, 1)}, u2 = {cx(1, -1), cx(2, 2)};
   GuardedCArray v(filled(2, kGarbage));
   // 2·u1 = (2, 2i); + i·v = (2 + 2i, -2 + 2i); + (1 + i)·u2 = (4 + 2i, -2 + 6i)
   cLinear_Combination(v.data(), 2, 3, cx(2), u1.data(), cx(0, 1), v.data(), cx(1, 1), u2.data());
   EXPECT_TRUE(v.holds({cx(4, 2), cx(-2, 6)}));

   GuardedCArray w({cx(1), cx(0, 1)});
   // w + (-1)·w = (0, 0); then + 3·u1 = (3, 3i)
   Add_cLinear_Combination_to(w.data(), 2, 2, cx(-1), w.data(), cx(3), u1.data());
   EXPECT_TRUE(w.holds({cx(3, 0), cx(0, 3)}));
}

// ---- Scalar multiplication and division ---------------------------------------

TEST(ScalarOperations, MultiplyAndDivideByAComplexScalar)
{
   run_write_cases({
      {"(1+2i)(2-i) and (-3i)(2-i)", {cx(1, 2), cx(0, -3)},
       [](cplx *v) { Multiply_CVector_by_Scalar(v, cx(2, -1), 2); }, {cx(4, 3), cx(-3, -6)}},
      {"multiply n = 0", {kGarbage}, [](cplx *v) { Multiply_CVector_by_Scalar(v, cx(2), 0); },
       {kGarbage}},
      // Multiplying by the rounded reciprocal 1/49 misses 1 by one unit.
      {"49 / 49", {cx(49)}, [](cplx *v) { Divide_CVector_by_Scalar(v, cx(49), 1); },
       {cx(0.9999999999999999, 0)}},
      {"1 / 2i", {cx(1)}, [](cplx *v) { Divide_CVector_by_Scalar(v, cx(0, 2), 1); }, {cx(0, -0.5)}},
      // 1 / (2 - 2i) = 0.25 + 0.25i exactly.
      {"(3+4i, 5i) / (2-2i)", {cx(3, 4), cx(0, 5)},
       [](cplx *v) { Divide_CVector_by_Scalar(v, cx(2, -2), 2); }, {cx(-0.25, 1.75), cx(-1.25, 1.25)}},
      {"divide n = 0", {kGarbage}, [](cplx *v) { Divide_CVector_by_Scalar(v, cx(0, 2), 0); },
       {kGarbage}},
   });
}

// The platform's complex multiplication and division: an infinite operand
// gives an infinite result even where the textbook formula gives NaN in both
// parts, a nonzero number over zero is infinite, a finite one over an
// infinity is zero.
TEST(ScalarOperations, InfinitiesFollowThePlatformsComplexArithmetic)
{
   const cplx inf_nan = cx(kInf, kNaN);
   auto infinite = [](cplx z) { return std::isinf(re(z)) || std::isinf(im(z)); };

   CVec v = {inf_nan};
   Multiply_CVector_by_Scalar(v.data(), cx(1), 1);
   EXPECT_TRUE(infinite(v[0])) << show(v[0]);

   v = {cx(2, 1)};
   Multiply_CVector_by_Scalar(v.data(), inf_nan, 1);
   EXPECT_TRUE(infinite(v[0])) << show(v[0]);

   v = {cx(1)};
   Divide_CVector_by_Scalar(v.data(), cx(0, 0), 1);
   EXPECT_TRUE(infinite(v[0])) << show(v[0]);

   v = {cx(3, -1)};
   Divide_CVector_by_Scalar(v.data(), inf_nan, 1);
   EXPECT_EQ(re(v[0]), 0.0) << show(v[0]);
   EXPECT_EQ(im(v[0]), 0.0) << show(v[0]);
}

// ---- Rays, canonical basis vectors, sums and differences --------------------------

TEST(Rays, TheRealParameterScalesBothPartsOfTheDirection)
{
   const CVec p0 = {cx(1, 1), cx(-2, 0), cx(0, 3)};
   const CVec d = {cx(2, -1), cx(4, 4), cx(-1, 0)};
   const CVec want = {cx(2, 0.5), cx(0, 2), cx(-0.5, 3)};
   run_write_cases({
      {"2 elements", filled(2, kGarbage),
       [&](cplx *p) { Ray_in_2_CSpace(p, p0.data(), d.data(), 0.5); }, {want[0], want[1]}},
      {"3 elements", filled(3, kGarbage),
       [&](cplx *p) { Ray_in_3_CSpace(p, p0.data(), d.data(), 0.5); }, want},
      {"n elements", filled(3, kGarbage),
       [&](cplx *p) { Ray_in_n_CSpace(p, p0.data(), d.data(), 0.5, 3); }, want},
      {"n = 0", filled(1, kGarbage),
       [&](cplx *p) { Ray_in_n_CSpace(p, p0.data(), d.data(), 0.5, 0); }, {kGarbage}},
      // t = 0 times an infinite real part is NaN; the imaginary part is untouched by it.
      {"0 times infinity", filled(1, kGarbage),
       [&](cplx *p) {
          const CVec inf = {cx(kInf, 0)};
          Ray_in_n_CSpace(p, p0.data(), inf.data(), 0.0, 1);
       },
       {cx(kNaN, 1)}},
   });
}

TEST(CanonicalBasisCVector, OneInPlaceIOrAllZeros)
{
   const cplx o = cx(0, 0), e = cx(1, 0);
   run_write_cases({
      {"i = 2, n = 4", filled(4, kGarbage), [](cplx *v) { Canonical_Basis_CVector(v, 2, 4); },
       {o, o, e, o}},
      {"i = n", filled(4, kGarbage), [](cplx *v) { Canonical_Basis_CVector(v, 4, 4); },
       filled(4, o)},
      {"i = -1", filled(4, kGarbage), [](cplx *v) { Canonical_Basis_CVector(v, -1, 4); },
       filled(4, o)},
      {"n = 1 whatever i", {kGarbage}, [](cplx *v) { Canonical_Basis_CVector(v, 7, 1); }, {e}},
      {"n = 0", {kGarbage}, [](cplx *v) { Canonical_Basis_CVector(v, 0, 0); }, {kGarbage}},
   });
}

// Sums and differences act on the real and the imaginary parts on their own,
// signed zeros and non-finite values included.
TEST(SumsAndDifferences, PartByPartInEveryForm)
{
   const CVec u = {cx(1, 2), cx(-0.0, -0.0), cx(kInf, 1)};
   const CVec v = {cx(3, -5), cx(-0.0, 0.0), cx(1, kNaN)};
   const CVec sum = {cx(4, -3), cx(-0.0, 0.0), cx(kInf, kNaN)};
   const CVec difference = {cx(-2, 7), cx(0.0, -0.0), cx(kInf, kNaN)};
   const CVec sum2(sum.begin(), sum.begin() + 2), difference2(difference.begin(), difference.begin() + 2);
   run_write_cases({
      {"add n", filled(3, kGarbage), [&](cplx *w) { Add_CVectors(w, u.data(), v.data(), 3); }, sum},
      {"add 2d", filled(2, kGarbage), [&](cplx *w) { Add_CVectors_2d(w, u.data(), v.data()); }, sum2},
      {"add 3d", filled(3, kGarbage), [&](cplx *w) { Add_CVectors_3d(w, u.data(), v.data()); }, sum},
      {"subtract n", filled(3, kGarbage),
       [&](cplx *w) { Subtract_CVectors(w, u.data(), v.data(), 3); }, difference},
      {"subtract 2d", filled(2, kGarbage),
       [&](cplx *w) { Subtract_CVectors_2d(w, u.data(), v.data()); }, difference2},
      {"subtract 3d", filled(3, kGarbage),
       [&](cplx *w) { Subtract_CVectors_3d(w, u.data(), v.data()); }, difference},
      {"add n = 0", {kGarbage}, [&](cplx *w) { Add_CVectors(w, u.data(), v.data(), 0); }, {kGarbage}},
      {"subtract n = 0", {kGarbage},
       [&](cplx *w) { Subtract_CVectors(w, u.data(), v.data(), 0); }, {kGarbage}},
   });
}

// ---- Outer products ------------------------------------------------------------

TEST(OuterProducts, WorkedExamples)
{
   const CVec u = {cx(1), cx(0, 1)}, v = {cx(0, 1)};
   GuardedCArray C(filled(2, kGarbage));
   Multiply_CVector_by_CVector(C.data(), 2, 1, u.data(), v.data());
   EXPECT_TRUE(C.holds({cx(0, 1), cx(-1, 0)}));

   const std::vector<double> r = {2};
   const CVec w = {cx(1, 1), cx(0, -3)};
   GuardedCArray D(filled(2, kGarbage));
   Multiply_RVector_by_CVector(D.data(), 1, 2, r.data(), w.data());
   EXPECT_TRUE(D.holds({cx(2, 2), cx(0, -6)}));
}

// u·v^T is the matrix product of the column u and the row v; with no zero
// parts in the data the products agree to the bit, the real factors
// entering as r + 0i.
TEST(OuterProducts, AgreeWithTheProductOfAColumnAndARow)
{
   const int nrows = 3, ncols = 2;
   const CVec u = {cx(1, 2), cx(-3, 0.5), cx(0.25, -7)};
   const CVec v = {cx(2, -1), cx(-1.5, 3)};
   const std::vector<double> ru = {1.5, -2, 3}, rv = {-0.75, 4};
   struct Case {
      std::string name;
      std::function<void(cplx *)> routine;
      CVec column, row;
   };
   const std::vector<Case> cases = {
      {"complex by complex",
       [&](cplx *C) { Multiply_CVector_by_CVector(C, nrows, ncols, u.data(), v.data()); }, u, v},
      {"real by complex",
       [&](cplx *C) { Multiply_RVector_by_CVector(C, nrows, ncols, ru.data(), v.data()); },
       promoted(ru), v},
      {"complex by real",
       [&](cplx *C) { Multiply_CVector_by_RVector(C, nrows, ncols, u.data(), rv.data()); }, u,
       promoted(rv)},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      CVec want(nrows * ncols);
      Multiply_CMatrices(want.data(), c.column.data(), nrows, 1, c.row.data(), ncols);
      GuardedCArray C(filled(nrows * ncols, kGarbage));
      c.routine(C.data());
      EXPECT_TRUE(C.holds(want));
   }
   GuardedCArray empty({kGarbage});
   Multiply_CVector_by_CVector(empty.data(), 0, 2, u.data(), v.data());
   Multiply_RVector_by_CVector(empty.data(), 2, 0, ru.data(), v.data());
   Multiply_CVector_by_RVector(empty.data(), 0, 0, u.data(), rv.data());
   EXPECT_TRUE(empty.holds({kGarbage}));
}

// A real factor multiplies each part on its own: 0·(∞ + 0i) is NaN + 0i, not
// whatever a complex multiplication would make of it.
TEST(OuterProducts, ARealFactorScalesEachPartOnItsOwn)
{
   const std::vector<double> zero = {0.0};
   const CVec inf = {cx(kInf, 0)};
   GuardedCArray C({kGarbage}), D({kGarbage});
   Multiply_RVector_by_CVector(C.data(), 1, 1, zero.data(), inf.data());
   Multiply_CVector_by_RVector(D.data(), 1, 1, inf.data(), zero.data());
   EXPECT_TRUE(C.holds({cx(kNaN, 0)}));
   EXPECT_TRUE(D.holds({cx(kNaN, 0)}));
}

// ---- Reflection, zeroing and copying ---------------------------------------------

TEST(Reflection, NegatesBothPartsInEveryForm)
{
   const CVec v = {cx(0, 0), cx(1, -2), cx(-0.0, kNaN)};
   const CVec want = {cx(-0.0, -0.0), cx(-1, 2), cx(0, kNaN)};
   run_write_cases({
      {"n", v, [](cplx *w) { Reflect_through_the_cOrigin(w, 3); }, want},
      {"2d", {v[0], v[1]}, [](cplx *w) { Reflect_through_the_cOrigin_2d(w); }, {want[0], want[1]}},
      {"3d", v, [](cplx *w) { Reflect_through_the_cOrigin_3d(w); }, want},
      {"n = 0", v, [](cplx *w) { Reflect_through_the_cOrigin(w, 0); }, v},
   });
}

TEST(ZeroAndCopy, WriteExactlyNElements)
{
   const CVec src = {cx(1, -2), cx(-0.0, kInf), cx(kNaN, 3)};
   run_write_cases({
      {"zero", filled(3, kGarbage), [](cplx *v) { Zero_CVector(v, 3); }, filled(3, cx(0, 0))},
      {"zero n = 0", {kGarbage}, [](cplx *v) { Zero_CVector(v, 0); }, {kGarbage}},
      {"copy", filled(3, kGarbage), [&](cplx *v) { Copy_CVector(v, src.data(), 3); }, src},
      {"copy n = 0", {kGarbage}, [&](cplx *v) { Copy_CVector(v, src.data(), 0); }, {kGarbage}},
   });
}

}  // namespace
