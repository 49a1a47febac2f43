/*
 * Checks Eigenvalue_Rayleigh_Quotient_Method. It iterates in place on the start vector in x and
 * returns the step count on convergence, or a negative code: -1 when the limit is reached, -2 for
 * a vector of length 0, -3 for a zero quotient, and -4 when a work array cannot be allocated. The
 * tests fix what the eigenvalue and x hold for each code. They also count allocations through
 * FailingMalloc, check convergence to the eigenpair nearest the start, and check how tolerances at
 * or below DBL_EPSILON behave.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "eigen_residuals.h"
#include "failing_malloc.h"
#include "matrix_routines.h"

namespace {

using Vec = std::vector<double>;
// Preset into the eigenvalue, so a return that never writes it leaves -99.
const double sentinel = -99.0;

struct QuotientRun {
   int result;
   double eigenvalue;
   Vec x;
};

QuotientRun Iterate(const Vec &A, const Vec &start, double tolerance, int limit)
{
   // x starts as a copy of start and is overwritten in place, so run.x shows what the routine left
   // there.
   QuotientRun run{0, sentinel, start};
   run.result = Eigenvalue_Rayleigh_Quotient_Method(A.data(), (int) start.size(), &run.eigenvalue,
                                                    run.x.data(), tolerance, limit);
   return run;
}

struct StatusCase {
   const char *name;
   Vec A, start;
   int limit;
   int result;
   double eigenvalue;
   Vec x;
};

TEST(RayleighQuotientMethod, ResultsAndWhatTheArraysHold)
{
   const StatusCase cases[] = {
      // The quotient of (0, 1) equals that of the start, which counts as converged.
      {"unchanged quotient", {2, 1, 1, 2}, {1, 0}, 100, 1, 2, {0, 1}},
      {"no iteration allowed", {2, 1, 1, 2}, {0, 2}, 1, -1, 2, {0, 1}},
      {"limit below one", {2, 1, 1, 2}, {0, 2}, -3, -1, 2, {0, 1}},
      {"zero start vector", {2, 1, 1, 2}, {0, 0}, 100, -2, sentinel, {0, 0}},
      // The solution (0, about 1e-200) squares to 0: its length is 0, and x
      // keeps the previous iterate.
      {"solution of length 0", {0, 1e200, 1e200, 0}, {1, 0}, 100, -2, 0, {1, 0}},
      {"quotient exactly zero", {0, 1, 1, 0}, {1, 0}, 100, -3, 0, {0, 1}},
   };
   for (const StatusCase &c : cases) {
      SCOPED_TRACE(c.name);
      QuotientRun run = Iterate(c.A, c.start, 0.0, c.limit);
      EXPECT_EQ(run.result, c.result);
      EXPECT_EQ(run.eigenvalue, c.eigenvalue);
      EXPECT_EQ(run.x, c.x);
   }
}

TEST(RayleighQuotientMethod, ZeroStartVectorAllocatesNothing)
{
   // No allocation may succeed. The zero start is rejected before any is attempted, so the call
   // count stays 0.
   FailingMalloc failing(0);
   EXPECT_EQ(Iterate({1}, {0}, 0.0, 10).result, -2);
   EXPECT_EQ(failing.calls(), 0);
}

// Whichever of the four work arrays cannot be had, nothing is written and
// the ones obtained are released (the sanitizer build checks for leaks).
TEST(RayleighQuotientMethod, FailedAllocationWritesNothing)
{
   // With 0 to 3 allocations allowed to succeed, each of the four work arrays in turn is the one
   // that fails.
   for (int succeeding = 0; succeeding < 4; succeeding++) {
      SCOPED_TRACE(succeeding);
      FailingMalloc failing(succeeding);
      QuotientRun run = Iterate({2, 1, 1, 2}, {0, 2}, 0.0, 10);
      EXPECT_EQ(run.result, -4);
      EXPECT_EQ(run.eigenvalue, sentinel);
      EXPECT_EQ(run.x, (Vec{0, 2}));
   }
}

// From a start near an eigenvector the iteration settles on that eigenpair.
TEST(RayleighQuotientMethod, ConvergesToTheEigenpairNearTheStart)
{
   const int n = 3;
   const Vec A = {2, -1, 0, -1, 2, -1, 0, -1, 2};   // eigenvalues 2 - sqrt 2, 2, 2 + sqrt 2
   const double r = std::sqrt(0.5);
   struct Start {
      Vec x;
      double eigenvalue;
   };
   // Each start is an eigenvector pushed slightly off it. For example, (0.5, r, 0.5) belongs to 2
   // - √2, since A·(0.5, r, 0.5) = (1 - r, 2r - 1, 1 - r) = (2 - √2)·(0.5, r, 0.5).
   const Start starts[] = {
      {{0.5, r + 0.05, 0.5}, 2 - std::sqrt(2.0)},
      {{r, 0.1, -r}, 2},
      {{0.5, -r, 0.45}, 2 + std::sqrt(2.0)},
   };
   for (const Start &s : starts) {
      QuotientRun run = Iterate(A, s.x, 1e-14, 50);
      ASSERT_GE(run.result, 1);
      // Both the eigenvalue and the unit length of x are held to a few DBL_EPSILON, while the
      // vector residual gets a looser 1e-10.
      EXPECT_NEAR(run.eigenvalue, s.eigenvalue, 4 * DBL_EPSILON);
      EXPECT_LT(Eigenvector_Residual(A, run.x, run.eigenvalue, n), 1e-10);
      EXPECT_NEAR(run.x[0] * run.x[0] + run.x[1] * run.x[1] + run.x[2] * run.x[2], 1.0,
                  4 * DBL_EPSILON);
   }
}

TEST(RayleighQuotientMethod, ToleranceBelowEpsilonActsAsEpsilon)
{
   const Vec A = {4, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, -2};
   const Vec start = {1, 0.2, 0.1};
   const QuotientRun reference = Iterate(A, start, DBL_EPSILON, 50);
   ASSERT_GE(reference.result, 1);
   for (double tolerance : {0.0, -1.0}) {
      QuotientRun run = Iterate(A, start, tolerance, 50);
      EXPECT_EQ(run.result, reference.result);
      EXPECT_EQ(run.eigenvalue, reference.eigenvalue);
      EXPECT_EQ(run.x, reference.x);
   }
   // Every comparison with a NaN tolerance is false, so no step counts as converged and the run
   // ends at the limit with -1.
   EXPECT_EQ(Iterate(A, start, std::nan(""), 50).result, -1);
}

}  // namespace
