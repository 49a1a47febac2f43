#include <gtest/gtest.h>

#include <cmath>

#include "triangular_routines.h"

using namespace solvers_testing;

namespace {

Dense in_shape(const Triangular &r, const Dense &upper)
{
   return r.shape == Shape::Upper ? upper : transposed(upper);
}

// Dyadic entries keep every result exact.
const Dense kUpper(3, {2, 1, 1,
                       0, 4, 2,
                       0, 0, 8});
const Dense kUpperInverse(3, {0.5, -0.125, -0.03125,
                              0, 0.25, -0.0625,
                              0, 0, 0.125});
const Dense kUnitUpperInverse(3, {1, -1, 1,
                                  0, 1, -2,
                                  0, 0, 1});

}  // namespace

TEST(TriangularRoutines, SolveAndInverseExactlyAndTouchOnlyTheirTriangle)
{
   const Vec solution{1, 2, 3};
   for (const Triangular &r : kRoutines) {
      SCOPED_TRACE(r.name);
      const Vec given = store(r, in_shape(r, kUpper));
      const Vec B = times(load(r, given, 3), solution);
      Vec stored = given;
      Vec x(3, -7.0);
      EXPECT_EQ(r.solve(stored.data(), B.data(), x.data(), 3), 0);
      EXPECT_EQ(x, solution);
      Vec in_place = B;
      EXPECT_EQ(r.solve(stored.data(), in_place.data(), in_place.data(), 3), 0);
      EXPECT_EQ(in_place, solution);
      EXPECT_EQ(bits(stored), bits(given));

      EXPECT_EQ(r.inverse(stored.data(), 3), 0);
      const Vec expected = store(r, in_shape(r, r.unit ? kUnitUpperInverse : kUpperInverse));
      EXPECT_EQ(bits(stored), bits(expected));
   }
}

TEST(TriangularRoutines, OrderOneAndOrderZero)
{
   for (const Triangular &r : kRoutines) {
      SCOPED_TRACE(r.name);
      // A Solve divides (5 / 3 differs from 5 * (1 / 3) in the last bit).
      const Vec given = store(r, Dense(1, {3.0}));
      Vec T = given;
      const double B = 5.0;
      double x = -7.0;
      EXPECT_EQ(r.solve(T.data(), &B, &x, 1), 0);
      EXPECT_EQ(x, r.unit ? 5.0 : 5.0 / 3.0);
      EXPECT_EQ(r.inverse(T.data(), 1), 0);
      EXPECT_EQ(bits(T), bits(r.unit ? given : Vec{1.0 / 3.0}));
      // Order 0 must not touch any array: null pointers prove it.
      EXPECT_EQ(r.solve(nullptr, nullptr, nullptr, 0), 0);
      EXPECT_EQ(r.inverse(nullptr, 0), 0);
   }
}

// A zero on the diagonal stops a Solve where its sweep meets it: the rows
// already passed hold their final values, the others are untouched. The
// Inverses test the whole diagonal before writing, so a failure leaves the
// matrix as it was.
TEST(TriangularRoutines, ZeroDiagonalFailsAndLeavesTheRestAlone)
{
   const int n = 4;
   const Dense base(n, {2, 1, -1, 3,
                        0, 3, 2, -2,
                        0, 0, 5, 1,
                        0, 0, 0, 7});
   const Vec B{1, -2, 3, 4};
   struct Case { const char *what; int row; double value; };
   const Case cases[] = {{"first row", 0, 0.0}, {"last row", n - 1, 0.0}, {"negative zero", 2, -0.0}};
   for (const Triangular &r : kRoutines) {
      if (r.unit) continue;
      for (const Case &c : cases) {
         SCOPED_TRACE(std::string(r.name) + ", " + c.what);
         Dense T = in_shape(r, base);
         T(c.row, c.row) = 1.0;
         const Vec repaired = store(r, T);
         Vec reference(n);
         ASSERT_EQ(r.solve(repaired.data(), B.data(), reference.data(), n), 0);

         T(c.row, c.row) = c.value;
         const Vec given = store(r, T);
         Vec stored = given;
         Vec x(n, -7.0);
         EXPECT_EQ(r.solve(stored.data(), B.data(), x.data(), n), -1);
         for (int i = 0; i < n; i++) {
            const bool passed = r.shape == Shape::Upper ? i > c.row : i < c.row;
            EXPECT_EQ(x[i], passed ? reference[i] : -7.0) << "row " << i;
         }
         EXPECT_EQ(r.inverse(stored.data(), n), -1);
         EXPECT_EQ(bits(stored), bits(given));
      }
   }
}

TEST(TriangularRoutines, NanOnTheDiagonalIsNoFailureAndSpreads)
{
   const int n = 4, row = 1;
   Dense base(n, {2, 1, -1, 3,
                  0, 3, 2, -2,
                  0, 0, 5, 1,
                  0, 0, 0, 7});
   base(row, row) = std::nan("");
   const Vec B{1, -2, 3, 4};
   for (const Triangular &r : kRoutines) {
      if (r.unit) continue;
      SCOPED_TRACE(r.name);
      Vec stored = store(r, in_shape(r, base));
      Vec x(n);
      EXPECT_EQ(r.solve(stored.data(), B.data(), x.data(), n), 0);
      for (int i = 0; i < n; i++) {
         const bool before_nan = r.shape == Shape::Upper ? i > row : i < row;
         EXPECT_EQ(std::isnan(x[i]), !before_nan) << "row " << i;
      }
      EXPECT_EQ(r.inverse(stored.data(), n), 0);
      EXPECT_TRUE(std::isnan(load(r, stored, n)(row, row)));
   }
}

// Ones on and beside the diagonal: the inverse has -1 next to the diagonal
// and cancels to zero further out.
TEST(TriangularRoutines, InverseOfAllOnesIsBidiagonal)
{
   const int n = 5;
   Dense ones(n);
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) ones(i, j) = 1.0;
   for (const Triangular &r : kRoutines) {
      SCOPED_TRACE(r.name);
      Vec stored = store(r, in_shape(r, ones));
      EXPECT_EQ(r.inverse(stored.data(), n), 0);
      const Dense inverse = load(r, stored, n);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) {
            if (!in_triangle(r, i, j)) continue;
            const int distance = std::abs(i - j);
            EXPECT_EQ(inverse(i, j), distance == 0 ? 1.0 : distance == 1 ? -1.0 : 0.0)
               << "(" << i << ", " << j << ")";
         }
   }
}

// On a larger matrix every routine solves and inverts to rounding level, and
// a full routine and its packed sister, doing the same arithmetic, agree to
// the bit.
TEST(TriangularRoutines, LargerMatricesAndFullPackedAgreement)
{
   const int n = 9;
   Random rng(17);
   Dense upper(n);
   for (int i = 0; i < n; i++) {
      upper(i, i) = (i % 2 ? -1.0 : 1.0) * rng.uniform(2.0, 4.0);
      for (int j = i + 1; j < n; j++) upper(i, j) = rng.uniform();
   }
   const Vec B = rng.vector(n);
   struct Outcome { Vec x, inverse; };
   std::vector<Outcome> outcomes;
   for (const Triangular &r : kRoutines) {
      SCOPED_TRACE(r.name);
      Vec stored = store(r, in_shape(r, upper));
      const Dense T = load(r, stored, n);
      Vec x(n);
      ASSERT_EQ(r.solve(stored.data(), B.data(), x.data(), n), 0);
      EXPECT_LT(max_abs_difference(times(T, x), B), 1e-14);
      ASSERT_EQ(r.inverse(stored.data(), n), 0);
      const Dense product = times(T, load(r, stored, n));
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-14);
      // Compare in the routine's own shape, whatever the storage.
      outcomes.push_back({x, load(r, stored, n).a});
   }
   auto same_bits = [&](int a, int b, bool inverse_too) {
      SCOPED_TRACE(std::string(kRoutines[a].name) + " against " + kRoutines[b].name);
      EXPECT_EQ(bits(outcomes[a].x), bits(outcomes[b].x));
      if (inverse_too) {
         EXPECT_EQ(bits(outcomes[a].inverse), bits(outcomes[b].inverse));
      }
   };
   same_bits(0, 1, true);    // Upper_Triangular and _ut
   same_bits(5, 6, true);    // Unit_Lower_Triangular and _lt
   same_bits(3, 4, false);   // unit upper: the Solves only, the Inverses sum differently
}
