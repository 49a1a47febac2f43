#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "matrix_routines.h"
#include "packed_storage.h"

namespace {

using Vec = std::vector<double>;
using PowerMethod = int (*)(const double *, int, double *, double *, double *, double, int);
const double sentinel = -99.0;

struct Storage {
   const char *name;
   PowerMethod method;
   Vec (*pack)(const Vec &, int);
};

const Storage storages[] = {
   {"packed upper", Eigenvalue_Rayleigh_Method_ut, Packed_Upper},
   {"packed lower", Eigenvalue_Rayleigh_Method_lt, Packed_Lower},
};

struct PowerRun {
   int result;
   double eigenvalue;
   Vec w, x;
};

PowerRun Power(const Storage &s, const Vec &full, const Vec &start, double tolerance, int limit)
{
   int n = (int) start.size();
   Vec A = s.pack(full, n);
   PowerRun run{0, sentinel, Vec(n, sentinel), start};
   run.result = s.method(A.data(), n, &run.eigenvalue, run.w.data(), run.x.data(), tolerance, limit);
   return run;
}

struct StatusCase {
   const char *name;
   Vec A, start;
   int limit;
   int result;
   double eigenvalue;
   Vec w, x;
};

// Which array holds what on each kind of return.
TEST(RayleighPowerMethod, ResultsAndWhatTheArraysHold)
{
   const StatusCase cases[] = {
      // The start is an eigenvector: unit iterate in w, A times it in x.
      {"converges in iteration 1", {2, 0, 0, 1}, {3, 0}, 100, 1, 2, {1, 0}, {2, 0}},
      {"no iteration allowed", {2, 1, 1, 3}, {0, 2}, 1, -1, 3, {1, 3}, {0, 1}},
      {"limit below one", {2, 1, 1, 3}, {0, 2}, -4, -1, 3, {1, 3}, {0, 1}},
      {"zero start vector", {2, 1, 1, 3}, {0, 0}, 100, -2, sentinel, {sentinel, sentinel}, {0, 0}},
      // A times the start is 0: w holds that zero vector, x the start.
      {"start in the null space", {0, 0, 0, 1}, {1, 0}, 100, -2, 0, {0, 0}, {1, 0}},
      {"quotient exactly zero", {0, 1, 1, 0}, {1, 0}, 100, -3, 0, {0, 1}, {1, 0}},
   };
   for (const Storage &s : storages)
      for (const StatusCase &c : cases) {
         SCOPED_TRACE(testing::Message() << s.name << ", " << c.name);
         PowerRun run = Power(s, c.A, c.start, 0.0, c.limit);
         EXPECT_EQ(run.result, c.result);
         EXPECT_EQ(run.eigenvalue, c.eigenvalue);
         EXPECT_EQ(run.w, c.w);
         EXPECT_EQ(run.x, c.x);
      }
}

// The returned count's parity tells where the eigenvector is: in w when odd,
// in x when even, with A times it in the other array.
TEST(RayleighPowerMethod, ConvergesToTheDominantEigenpair)
{
   const int n = 4;
   const Vec A = {4, 1, 0.5, 0,
                  1, 3, 0.25, 0.5,
                  0.5, 0.25, -2, 1,
                  0, 0.5, 1, 1};
   for (const Storage &s : storages) {
      SCOPED_TRACE(s.name);
      for (const Vec &start : {Vec{1, 1, 1, 1}, Vec{1, 0, 0, 0}, Vec{0, 0.5, -1, 2}}) {
         PowerRun run = Power(s, A, start, 1e-15, 1000);
         ASSERT_GE(run.result, 1);
         const Vec &v = run.result % 2 ? run.w : run.x;
         const Vec &Av = run.result % 2 ? run.x : run.w;
         double length = 0;
         for (int i = 0; i < n; i++) length += v[i] * v[i];
         EXPECT_NEAR(length, 1.0, 4 * DBL_EPSILON);
         for (int i = 0; i < n; i++) {
            double sum = 0;
            for (int j = 0; j < n; j++) sum += A[i * n + j] * v[j];
            EXPECT_NEAR(Av[i], sum, 8 * DBL_EPSILON);
            EXPECT_NEAR(Av[i], run.eigenvalue * v[i], 1e-6);
         }
         EXPECT_GT(run.eigenvalue, 4.0);
      }
   }
}

// The two storages sum their products in different orders, so they agree
// to rounding; within one storage a tolerance below DBL_EPSILON changes no bit.
TEST(RayleighPowerMethod, StoragesAgreeAndLowTolerancesActAsEpsilon)
{
   const Vec A = {5, -1, 2, -1, 3, 0.5, 2, 0.5, -4};
   const Vec start = {1, 2, 3};
   const PowerRun upper = Power(storages[0], A, start, DBL_EPSILON, 500);
   const PowerRun lower = Power(storages[1], A, start, DBL_EPSILON, 500);
   ASSERT_GE(upper.result, 1);
   ASSERT_GE(lower.result, 1);
   EXPECT_NEAR(upper.eigenvalue, lower.eigenvalue, 1e-13);
   for (const Storage &s : storages) {
      const PowerRun reference = Power(s, A, start, DBL_EPSILON, 500);
      for (double tolerance : {0.0, -1.0}) {
         SCOPED_TRACE(testing::Message() << s.name << ", tolerance " << tolerance);
         PowerRun run = Power(s, A, start, tolerance, 500);
         EXPECT_EQ(run.result, reference.result);
         EXPECT_EQ(run.eigenvalue, reference.eigenvalue);
         EXPECT_EQ(run.w, reference.w);
         EXPECT_EQ(run.x, reference.x);
      }
   }
}

TEST(RayleighPowerMethod, NaNToleranceRunsIntoTheLimit)
{
   for (const Storage &s : storages)
      EXPECT_EQ(Power(s, {2, 0, 0, 1}, {1, 0}, std::nan(""), 10).result, -1) << s.name;
}

}  // namespace
