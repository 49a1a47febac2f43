#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "failing_malloc.h"
#include "matrix_routines.h"

namespace {

using Vec = std::vector<double>;

// Runs the bisection on copies of the caller's arrays; off_diagonal[0] may
// hold anything.
Vec Bisect(const Vec &diagonal, Vec off_diagonal, double tolerance, int *status = nullptr)
{
   Vec eigenvalues(diagonal.size(), -99.0);
   int result = Givens_Bisection_Method(diagonal.data(), off_diagonal.data(), eigenvalues.data(),
                                        tolerance, (int) diagonal.size());
   if (status) *status = result;
   EXPECT_EQ(off_diagonal[0], 0.0);
   return eigenvalues;
}

struct Case {
   const char *name;
   Vec diagonal, off_diagonal;
   Vec eigenvalues;    // exact, ascending
   double accuracy;    // what the width test guarantees with tolerance 0
};

TEST(GivensBisection, FindsEveryEigenvalueInAscendingOrder)
{
   const double eps = DBL_EPSILON;
   const Case cases[] = {
      {"off-diagonal all zero", {3, -1, 2, -1}, {5, 0, 0, 0}, {-1, -1, 2, 3}, 16 * eps},
      // upper + lower <= 0: the floor comes from the lower bound.
      {"bounds -2 and 0", {-1, -1}, {0, 1}, {-2, 0}, 8 * eps},
      {"diagonal (2, 2)", {2, 2}, {0, 1}, {1, 3}, 16 * eps},
      {"3 by 3 with equal diagonal entries",
       {7.0 / 3, 7.0 / 3, 7.0 / 3}, {0, -std::sqrt(14.0) / 3, -std::sqrt(14.0) / 3},
       {7.0 / 3 - 2 * std::sqrt(7.0) / 3, 7.0 / 3, 7.0 / 3 + 2 * std::sqrt(7.0) / 3}, 32 * eps},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      int status = 1;
      Vec found = Bisect(c.diagonal, c.off_diagonal, 0.0, &status);
      EXPECT_EQ(status, 0);
      for (size_t k = 0; k < found.size(); k++) EXPECT_NEAR(found[k], c.eigenvalues[k], c.accuracy);
   }
}

TEST(GivensBisection, OneByOneTakesTheDiagonalEntry)
{
   EXPECT_EQ(Bisect({-3.75}, {123.0}, 0.0), (Vec{-3.75}));
}

// Bounds -2 and 0 give the floor 2 * DBL_EPSILON: any tolerance up to it,
// and a NaN one, must give the eigenvalues of the floor itself.
TEST(GivensBisection, ToleranceBelowTheFloorOrNaNActsAsTheFloor)
{
   const Vec d = {-1, -1, 0.5}, e = {0, 1, 0.25};
   const Vec at_floor = Bisect(d, e, 2 * DBL_EPSILON);
   for (double tolerance : {0.0, DBL_EPSILON, -1.0, std::nan("")}) {
      SCOPED_TRACE(tolerance);
      EXPECT_EQ(Bisect(d, e, tolerance), at_floor);
   }
   const Vec coarse = Bisect(d, e, 0.01);
   for (size_t k = 0; k < d.size(); k++) EXPECT_NEAR(coarse[k], at_floor[k], 0.01);
}

// Entries so small that no count can separate them: the interval of each
// eigenvalue shrinks to two neighbouring doubles, and the search must stop there.
TEST(GivensBisection, EndsOnSubnormalEntriesWithToleranceZero)
{
   const double tiny = std::ldexp(1.0, -1070);
   const Vec d = {3 * tiny, -5 * tiny, 8 * tiny, tiny};
   const Vec e = {0, 2 * tiny, 7 * tiny, 4 * tiny};
   Vec found = Bisect(d, e, 0.0);
   double lower = -5 * tiny - 9 * tiny, upper = 8 * tiny + 11 * tiny;
   for (size_t k = 0; k < found.size(); k++) {
      EXPECT_GE(found[k], lower);
      EXPECT_LE(found[k], upper);
      if (k > 0) {
         EXPECT_GE(found[k], found[k - 1]);
      }
   }
}

TEST(GivensBisection, ZeroMatrixEndsWhateverTheTolerance)
{
   for (double tolerance : {0.0, -1.0}) EXPECT_EQ(Bisect({0, 0, 0}, {0, 0, 0}, tolerance), (Vec{0, 0, 0}));
}

TEST(GivensBisection, FailedAllocationTouchesNothing)
{
   const double d[2] = {2, 2};
   double e[2] = {7, 1};
   double eigenvalues[2] = {-99, -99};
   {
      FailingMalloc failing(0);
      EXPECT_EQ(Givens_Bisection_Method(d, e, eigenvalues, 0.0, 2), -1);
   }
   EXPECT_EQ(e[0], 7);
   EXPECT_EQ(eigenvalues[0], -99);
   EXPECT_EQ(eigenvalues[1], -99);
}

TEST(GivensBisection, OrderBelowOneReturnsBeforeAllocating)
{
   for (int n : {0, -1}) {
      FailingMalloc failing(0);
      EXPECT_EQ(Givens_Bisection_Method(nullptr, nullptr, nullptr, 0.0, n), 0);
      EXPECT_EQ(failing.calls(), 0);
   }
}

}  // namespace
