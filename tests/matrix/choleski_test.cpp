#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "choleski_routines.h"

using namespace solvers_testing;

namespace {

std::string trace(const Choleski &c, const std::string &what) { return std::string(c.name) + ", " + what; }

const Dense kSmall(3, {4, 2, 1,
                       2, 5, 1,
                       1, 1, 6});

}  // namespace

TEST(CholeskiRoutines, WorkedExample)
{
   const Dense A(2, {4, 2, 2, 3});
   const double root2 = std::sqrt(2.0);
   const Vec factors[] = {{2, 1, root2}, {2, 1, root2}, {4, 0.5, 0.5, 2}, {4, 0.5, 2}, {4, 0.5, 2}};
   const Vec B{2, -1};   // A * (1, -1)
   for (size_t m = 0; m < std::size(kCholeski); m++) {
      const Choleski &c = kCholeski[m];
      SCOPED_TRACE(c.name);
      Vec F = store(c, A);
      ASSERT_EQ(c.decompose(F.data(), 2), 0);
      EXPECT_EQ(bits(F), bits(factors[m]));
      Vec x(2);
      ASSERT_EQ(c.solve(F.data(), B.data(), x.data(), 2), 0);
      ASSERT_EQ(c.inverse(F.data(), 2), 0);
      const Dense inverse = load_symmetric(c, F, 2);
      if (c.ldu) {
         EXPECT_EQ(x, (Vec{1, -1}));
         EXPECT_EQ(inverse.a, (Vec{0.375, -0.25, -0.25, 0.5}));
      } else {
         EXPECT_DOUBLE_EQ(x[0], 1.0);
         EXPECT_DOUBLE_EQ(x[1], -1.0);
         EXPECT_DOUBLE_EQ(inverse(0, 0), 0.375);
         EXPECT_DOUBLE_EQ(inverse(0, 1), -0.25);
         EXPECT_DOUBLE_EQ(inverse(1, 0), -0.25);
         EXPECT_DOUBLE_EQ(inverse(1, 1), 0.5);
      }
   }
}

// The packed lower L * L^T factorisation (like the band ones) scales a column
// by the reciprocal of its diagonal element, the packed upper one divides,
// and every L * D * L^T factorisation divides by the pivot: 5 / 3 and
// 5 * (1 / 3) differ in the last bit.
TEST(CholeskiRoutines, DivisionOrReciprocal)
{
   ASSERT_NE(5.0 / 3.0, 5.0 * (1.0 / 3.0));
   for (const Choleski &c : kCholeski) {
      SCOPED_TRACE(c.name);
      Vec F = store(c, c.ldu ? Dense(2, {3, 5, 5, 30}) : Dense(2, {9, 5, 5, 30}));
      ASSERT_EQ(c.decompose(F.data(), 2), 0);
      const double l10 = F[c.storage == Storage::Full ? 2 : 1];
      EXPECT_EQ(l10, c.ldu || c.storage == Storage::Upper ? 5.0 / 3.0 : 5.0 * (1.0 / 3.0));
   }
}

TEST(CholeskiRoutines, OrderOneAndOrderZero)
{
   for (const Choleski &c : kCholeski) {
      SCOPED_TRACE(c.name);
      double a = 9.0, x = 0.0;
      const double B = 5.0;
      ASSERT_EQ(c.decompose(&a, 1), 0);
      EXPECT_EQ(a, c.ldu ? 9.0 : 3.0);
      ASSERT_EQ(c.solve(&a, &B, &x, 1), 0);
      EXPECT_EQ(x, c.ldu ? 5.0 / 9.0 : (5.0 / 3.0) / 3.0);
      ASSERT_EQ(c.inverse(&a, 1), 0);
      EXPECT_EQ(a, c.ldu ? 1.0 / 9.0 : (1.0 / 3.0) * (1.0 / 3.0));
      // Order 0 must not touch any array: null pointers prove it.
      EXPECT_EQ(c.decompose(nullptr, 0), 0);
      EXPECT_EQ(c.solve(nullptr, nullptr, nullptr, 0), 0);
      EXPECT_EQ(c.inverse(nullptr, 0), 0);
   }
}

// A first diagonal element <= 0 fails before anything is written; a NaN
// passes the ordered test and spreads instead.
TEST(CholeskiRoutines, DecompositionFailsAtTheFirstPivot)
{
   struct Case { const char *what; double a00; int status; };
   const Case cases[] = {{"negative", -1.0, -1}, {"zero", 0.0, -1}, {"negative zero", -0.0, -1},
                         {"NaN", std::nan(""), 0}};
   for (const Choleski &c : kCholeski)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(c, k.what));
         Dense A = kSmall;
         A(0, 0) = k.a00;
         const Vec given = store(c, A);
         Vec F = given;
         EXPECT_EQ(c.decompose(F.data(), 3), k.status);
         if (k.status < 0) {
            EXPECT_EQ(bits(F), bits(given));
         } else {
            EXPECT_TRUE(std::isnan(F[diagonal_index(c, 2, 3)]));
         }
      }
}

// A failure at a later row leaves that row's reduced diagonal value in its
// place and everything else as a successful factorisation would have it.
// The matrices are L D L^T with integer L and D = diag(1, 4, 16, d), so every
// step is exact; the last pivot d decides.
TEST(CholeskiRoutines, DecompositionFailsAtALaterPivot)
{
   const Dense L(4, {1, 0, 0, 0,
                     1, 1, 0, 0,
                     -1, 2, 1, 0,
                     2, -1, 1, 1});
   auto ldlt = [&](double d) {
      const double D[4] = {1, 4, 16, d};
      Dense A(4);
      for (int i = 0; i < 4; i++)
         for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++) A(i, j) += L(i, k) * D[k] * L(j, k);
      return A;
   };
   struct Case { const char *what; Dense A; Dense good; int row; double reduced; };
   const Case cases[] = {
      {"last pivot -1", ldlt(-1.0), ldlt(1.0), 3, -1.0},
      {"last pivot 0", ldlt(0.0), ldlt(1.0), 3, 0.0},
      {"singular [[1, 1], [1, 1]]", Dense(2, {1, 1, 1, 1}), Dense(2, {1, 1, 1, 2}), 1, 0.0},
   };
   for (const Choleski &c : kCholeski)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(c, k.what));
         const int n = k.A.n;
         Vec expected = store(c, k.good);
         ASSERT_EQ(c.decompose(expected.data(), n), 0);
         expected[diagonal_index(c, k.row, n)] = k.reduced;
         Vec F = store(c, k.A);
         EXPECT_EQ(c.decompose(F.data(), n), -1);
         EXPECT_EQ(bits(F), bits(expected));
      }
}

// A zero diagonal element of the factor (a zero pivot) makes every Solve
// fail, at the first and at the last position alike; NaN is no failure.
TEST(CholeskiRoutines, SolveFailsOnAZeroDiagonal)
{
   struct Case { const char *what; int row; double value; int status; };
   const Case cases[] = {{"zero first", 0, 0.0, -1}, {"zero last", 2, 0.0, -1},
                         {"negative zero", 1, -0.0, -1}, {"NaN", 1, std::nan(""), 0}};
   const Vec B{1, 2, 3};
   for (const Choleski &c : kCholeski)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(c, k.what));
         Vec F = store(c, kSmall);
         ASSERT_EQ(c.decompose(F.data(), 3), 0);
         F[diagonal_index(c, k.row, 3)] = k.value;
         const Vec factor = F;
         Vec x(3);
         EXPECT_EQ(c.solve(F.data(), B.data(), x.data(), 3), k.status);
         if (k.status == 0) {
            EXPECT_TRUE(std::isnan(x[k.row]));
         }
         EXPECT_EQ(bits(F), bits(factor));
      }
}

// The L * L^T inverses fail on a zero diagonal element, the packed upper
// L * D * L^T inverse on a pivot <= 0, and all of them leave the factor as it
// was. The other two L * D * L^T inverses test nothing: the elements that
// use a zero pivot come out infinite or NaN.
TEST(CholeskiRoutines, InverseFailuresLeaveTheFactorAlone)
{
   struct Case { const char *what; int row; double value; };
   const Case cases[] = {{"zero first", 0, 0.0}, {"zero last", 2, 0.0}, {"negative zero", 1, -0.0},
                         {"negative last", 2, -2.0}};
   for (const Choleski &c : kCholeski)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(c, k.what));
         const bool tests_sign = c.ldu && c.storage == Storage::Upper;
         const bool tests_zero = !c.ldu || tests_sign;
         if (k.value < 0.0 && !tests_sign) continue;   // an L * L^T factor has no sign to test
         Vec F = store(c, kSmall);
         ASSERT_EQ(c.decompose(F.data(), 3), 0);
         F[diagonal_index(c, k.row, 3)] = k.value;
         const Vec factor = F;
         if (tests_zero) {
            EXPECT_EQ(c.inverse(F.data(), 3), -1);
            EXPECT_EQ(bits(F), bits(factor));
            continue;
         }
         EXPECT_EQ(c.inverse(F.data(), 3), 0);
         const Dense inverse = load_symmetric(c, F, 3);
         for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
               // Element (i, j) uses the pivots from max(i, j) on.
               const bool uses_zero = std::max(i, j) <= k.row;
               EXPECT_EQ(std::isfinite(inverse(i, j)), !uses_zero) << "(" << i << ", " << j << ")";
            }
      }
}

TEST(CholeskiRoutines, FullStorageIgnoresTheUpperTriangleOnInput)
{
   Random rng(5);
   const Dense A = spd_matrix(rng, 6, 100.0);
   Dense scribbled = A;
   for (int i = 0; i < 6; i++)
      for (int j = i + 1; j < 6; j++) scribbled(i, j) = j % 2 ? std::nan("") : 1e300;
   Vec F = A.a, G = scribbled.a;
   ASSERT_EQ(Choleski_LDU_Decomposition(F.data(), 6), 0);
   ASSERT_EQ(Choleski_LDU_Decomposition(G.data(), 6), 0);
   EXPECT_EQ(bits(F), bits(G));
}

// Every module solves and inverts to rounding level; a Solve leaves the
// factor alone and gives the same bits in place as into a separate array;
// and modules whose steps are the same arithmetic in another storage agree to
// the bit.
TEST(CholeskiRoutines, SolvesAndInversesAndStorageAgreement)
{
   const int n = 7;
   Random rng(11);
   const Dense A = spd_matrix(rng, n, 1e3);
   const Vec B = rng.vector(n);
   struct Outcome { Vec factor, x; Dense inverse; };
   std::vector<Outcome> out;
   for (const Choleski &c : kCholeski) {
      SCOPED_TRACE(c.name);
      Vec F = store(c, A);
      ASSERT_EQ(c.decompose(F.data(), n), 0);
      const Vec factor = F;
      Vec x(n);
      ASSERT_EQ(c.solve(F.data(), B.data(), x.data(), n), 0);
      EXPECT_LT(max_abs_difference(times(A, x), B), 1e-12);
      Vec in_place = B;
      ASSERT_EQ(c.solve(F.data(), in_place.data(), in_place.data(), n), 0);
      EXPECT_EQ(bits(in_place), bits(x));
      EXPECT_EQ(bits(F), bits(factor));
      ASSERT_EQ(c.inverse(F.data(), n), 0);
      const Dense inverse = load_symmetric(c, F, n);
      const Dense product = times(A, inverse);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-12);
      out.push_back({factor, x, inverse});
   }
   // choleski_ldu and choleski_ldu_lt: the same steps, full and packed lower.
   Dense full_factor(n);
   full_factor.a = out[2].factor;
   EXPECT_EQ(bits(pack_lower(full_factor)), bits(out[4].factor));
   EXPECT_EQ(bits(out[2].x), bits(out[4].x));
   EXPECT_EQ(bits(out[2].inverse.a), bits(out[4].inverse.a));

   // The two L * L^T Solves do the same arithmetic on one factor, once kept
   // as L and once as L^T.
   const Vec as_upper = pack_upper(transposed(unpack_lower(out[1].factor, n)));
   Vec x(n);
   ASSERT_EQ(Choleski_LU_Solve_ut(as_upper.data(), B.data(), x.data(), n), 0);
   EXPECT_EQ(bits(x), bits(out[1].x));
   const Vec ldu_as_upper = pack_upper(transposed(unpack_lower(out[4].factor, n)));
   ASSERT_EQ(Choleski_LDU_Solve_ut(ldu_as_upper.data(), B.data(), x.data(), n), 0);
   EXPECT_EQ(bits(x), bits(out[4].x));
}
