#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "matrix_routines.h"
#include "solvers_testing.h"

using namespace solvers_testing;

namespace {

struct Decomposition {
   const char *name;
   bool crout;
   int (*decompose)(double *, int *, int);
   int (*solve)(const double *, double *, const int *, double *, int);
};

const Decomposition kDecompositions[] = {
   {"Doolittle", false, Doolittle_LU_Decomposition_with_Pivoting, Doolittle_LU_with_Pivoting_Solve},
   {"Crout", true, Crout_LU_Decomposition_with_Pivoting, Crout_LU_with_Pivoting_Solve},
};

// Both steps exchange rows, the second one moving the stored multipliers
// with its rows; every value stays dyadic, so all results are exact.
const Dense kA(3, {1, 1, 1,
                   2, 3, 5,
                   4, 6, 8});
const Vec kB{6, 23, 40};   // kA * (1, 2, 3)

typedef double _Complex Complex;

Complex complex(double re, double im)
{
   Complex z = re;
   __imag__ z = im;
   return z;
}

}  // namespace

TEST(PivotingSolvers, DecompositionsAndSolvesExactly)
{
   const Vec factors[] = {{4, 6, 8, 0.25, -0.5, -1, 0.5, -0.0, 1},   // Doolittle: L below, U on and above
                          {4, 1.5, 2, 1, -0.5, 2, 2, 0, 1}};         // Crout: L on and below, U above
   for (const Decomposition &d : kDecompositions) {
      SCOPED_TRACE(d.name);
      Vec LU = kA.a;
      int pivot[3] = {-5, -5, -5};
      ASSERT_EQ(d.decompose(LU.data(), pivot, 3), 0);
      EXPECT_EQ(bits(LU), bits(factors[d.crout]));
      EXPECT_EQ(std::vector<int>(pivot, pivot + 3), (std::vector<int>{2, 2, 2}));
      Vec B = kB, x(3);
      ASSERT_EQ(d.solve(LU.data(), B.data(), pivot, x.data(), 3), 0);
      EXPECT_EQ(x, (Vec{1, 2, 3}));
      EXPECT_EQ(B, kB);
   }
}

TEST(PivotingSolvers, AugmentedEliminationSolvesEveryColumn)
{
   // Two right-hand sides: kA * (1, 2, 3) and kA * (-1, 0, 2).
   Vec A{1, 1, 1, 6, 1,
         2, 3, 5, 23, 8,
         4, 6, 8, 40, 12};
   ASSERT_EQ(Gaussian_Elimination_Aux(A.data(), 3, 5), 0);
   for (int i = 0; i < 3; i++) {
      EXPECT_EQ(A[i * 5 + 3], i + 1.0) << "row " << i;
      EXPECT_EQ(A[i * 5 + 4], (Vec{-1, 0, 2})[i]) << "row " << i;
   }
   // Nothing to solve: the result only tells whether a zero pivot was met.
   Vec square = kA.a;
   EXPECT_EQ(Gaussian_Elimination_Aux(square.data(), 3, 3), 0);
   Vec singular{1, 2, 2, 4};
   EXPECT_EQ(Gaussian_Elimination_Aux(singular.data(), 2, 2), -1);
}

TEST(PivotingSolvers, ComplexEliminationSolvesWithExchange)
{
   // |2i| > |1| makes the second row the pivot row.
   Complex A[4] = {complex(1, 0), complex(1, 0), complex(0, 2), complex(0, 0)};
   Complex B[2] = {complex(3, 0), complex(-2, 2)};   // A * (1 + i, 2 - i)
   ASSERT_EQ(cGaussian_Elimination(A, 2, B), 0);
   EXPECT_EQ(std::complex<double>(__real__ B[0], __imag__ B[0]), std::complex<double>(1, 1));
   EXPECT_EQ(std::complex<double>(__real__ B[1], __imag__ B[1]), std::complex<double>(2, -1));
   EXPECT_EQ(__real__ A[2], 0.0);   // eliminated below the pivot
   EXPECT_EQ(__imag__ A[2], 0.0);
}

// Order 1: the one-call solvers multiply by the reciprocal of the pivot,
// the Solves divide (5 / 3 and 5 * (1 / 3) differ in the last bit).
TEST(PivotingSolvers, OrderOneAndOrderZero)
{
   ASSERT_NE(5.0 / 3.0, 5.0 * (1.0 / 3.0));
   Complex a = complex(3, 0), b = complex(5, 0);
   ASSERT_EQ(cGaussian_Elimination(&a, 1, &b), 0);
   EXPECT_EQ(__real__ b, 5.0 * (1.0 / 3.0));
   Vec aux{3, 5};
   ASSERT_EQ(Gaussian_Elimination_Aux(aux.data(), 1, 2), 0);
   EXPECT_EQ(aux, (Vec{3, 5.0 * (1.0 / 3.0)}));
   for (const Decomposition &d : kDecompositions) {
      SCOPED_TRACE(d.name);
      double A = 3.0, B = 5.0, x = 0.0;
      int pivot = -5;
      ASSERT_EQ(d.decompose(&A, &pivot, 1), 0);
      EXPECT_EQ(A, 3.0);
      EXPECT_EQ(pivot, 0);
      ASSERT_EQ(d.solve(&A, &B, &pivot, &x, 1), 0);
      EXPECT_EQ(x, 5.0 / 3.0);
      double zero = 0.0;
      EXPECT_EQ(d.decompose(&zero, &pivot, 1), -1);
      EXPECT_EQ(d.decompose(nullptr, nullptr, 0), 0);
      EXPECT_EQ(d.solve(nullptr, nullptr, nullptr, nullptr, 0), 0);
   }
   EXPECT_EQ(cGaussian_Elimination(nullptr, 0, nullptr), 0);
   EXPECT_EQ(Gaussian_Elimination_Aux(nullptr, 0, 2), 0);
}

// The pivot search: the first of equal magnitudes wins, a NaN never wins and
// a NaN on the diagonal is never replaced.
TEST(PivotingSolvers, PivotChoice)
{
   struct Case { const char *what; Dense A; int first_pivot; };
   const double nan = std::nan("");
   const Case cases[] = {
      {"tie below the diagonal", Dense(3, {1, 0, 0, -3, 1, 0, 3, 0, 1}), 1},
      {"NaN below the diagonal", Dense(3, {1, 0, 0, nan, 1, 0, 0.5, 0, 1}), 0},
      {"NaN on the diagonal", Dense(3, {nan, 0, 0, 2, 1, 0, 3, 0, 1}), 0},
   };
   for (const Decomposition &d : kDecompositions)
      for (const Case &c : cases) {
         SCOPED_TRACE(std::string(d.name) + ", " + c.what);
         Vec LU = c.A.a;
         int pivot[3];
         EXPECT_EQ(d.decompose(LU.data(), pivot, 3), 0);
         EXPECT_EQ(pivot[0], c.first_pivot);
      }
   for (const Case &c : cases) {
      SCOPED_TRACE(std::string("one-call solvers, ") + c.what);
      Vec aux = c.A.a;
      Complex z[9], b[3] = {};
      for (int k = 0; k < 9; k++) z[k] = c.A.a[k];
      Gaussian_Elimination_Aux(aux.data(), 3, 3);
      cGaussian_Elimination(z, 3, b);
      // The first pivot stays on the diagonal.
      EXPECT_EQ(bits({aux[0]}), bits({c.A(c.first_pivot, 0)}));
      EXPECT_EQ(bits({__real__ z[0]}), bits({c.A(c.first_pivot, 0)}));
   }
}

// A zero column at the first step stops everything before anything is
// written (the decompositions have set pivot[0] only); a zero pivot at the
// last step stops the decompositions there and the one-call solvers at the
// first test of their back substitution. NaN is no zero.
TEST(PivotingSolvers, ZeroPivots)
{
   struct Case { const char *what; Dense A; int status; int failing_step; };
   const double nan = std::nan("");
   const Case cases[] = {
      {"zero first column", Dense(3, {0, 1, 2, -0.0, 3, 4, 0, 5, 7}), -1, 0},
      {"zero last pivot", Dense(3, {1, 0, 0, 0, 1, 0, 1, 1, 0}), -1, 2},
      {"negative zero last pivot", Dense(3, {1, 0, 0, 0, 1, 0, 0, 0, -0.0}), -1, 2},
      {"NaN last pivot", Dense(3, {1, 0, 0, 0, 1, 0, 0, 0, nan}), 0, -1},
   };
   for (const Case &c : cases) {
      for (const Decomposition &d : kDecompositions) {
         SCOPED_TRACE(std::string(d.name) + ", " + c.what);
         Vec LU = c.A.a;
         int pivot[3] = {-5, -5, -5};
         EXPECT_EQ(d.decompose(LU.data(), pivot, 3), c.status);
         if (c.failing_step == 0) {
            EXPECT_EQ(bits(LU), bits(c.A.a));
            EXPECT_EQ(std::vector<int>(pivot, pivot + 3), (std::vector<int>{0, -5, -5}));
         }
         if (c.failing_step == 2) {
            EXPECT_EQ(std::vector<int>(pivot, pivot + 3), (std::vector<int>{0, 1, 2}));
         }
      }
      SCOPED_TRACE(std::string("one-call solvers, ") + c.what);
      Vec aux(12);
      Complex z[9], b[3];
      for (int i = 0; i < 3; i++) {
         for (int j = 0; j < 3; j++) {
            aux[i * 4 + j] = c.A(i, j);
            z[i * 3 + j] = c.A(i, j);
         }
         aux[i * 4 + 3] = i + 1.0;
         b[i] = i + 1.0;
      }
      const Vec aux_given = aux;
      EXPECT_EQ(Gaussian_Elimination_Aux(aux.data(), 3, 4), c.status);
      EXPECT_EQ(cGaussian_Elimination(z, 3, b), c.status);
      if (c.failing_step == 0) {
         EXPECT_EQ(bits(aux), bits(aux_given));
         for (int i = 0; i < 3; i++) EXPECT_EQ(__real__ b[i], i + 1.0);
      }
   }
}

// A Solve given a factor with a zero diagonal entry fails where its backward
// sweep meets it, and still hands B back as the caller passed it.
TEST(PivotingSolvers, FailingSolveRestoresTheRightHandSide)
{
   for (const Decomposition &d : kDecompositions)
      for (int row = 0; row < 3; row++) {
         SCOPED_TRACE(std::string(d.name) + ", zero in row " + std::to_string(row));
         Vec LU = kA.a;
         int pivot[3];
         ASSERT_EQ(d.decompose(LU.data(), pivot, 3), 0);
         LU[row * 3 + row] = row == 1 ? -0.0 : 0.0;
         Vec B = kB, x(3);
         EXPECT_EQ(d.solve(LU.data(), B.data(), pivot, x.data(), 3), -1);
         EXPECT_EQ(bits(B), bits(kB));
      }
}

// On larger matrices the factors reproduce P A and the solutions satisfy
// A x = B to rounding level, B coming back unchanged.
TEST(PivotingSolvers, LargerMatrices)
{
   Random rng(7);
   const int n = 9;
   const Dense A = general_matrix(rng, n, 1e4);
   const Vec B = rng.vector(n);
   for (const Decomposition &d : kDecompositions) {
      SCOPED_TRACE(d.name);
      Vec LU = A.a;
      int pivot[n];
      ASSERT_EQ(d.decompose(LU.data(), pivot, n), 0);
      Dense L(n), U(n), PA = A;
      for (int i = 0; i < n; i++) {
         for (int j = 0; j < n; j++) {
            const double v = LU[i * n + j];
            if (d.crout ? j <= i : j < i) L(i, j) = v; else U(i, j) = v;
         }
         (d.crout ? U : L)(i, i) = 1.0;
         for (int j = 0; j < n; j++) std::swap(PA(i, j), PA(pivot[i], j));
      }
      EXPECT_LT(max_abs_difference(times(L, U).a, PA.a), 1e-14);
      Vec b = B, x(n);
      ASSERT_EQ(d.solve(LU.data(), b.data(), pivot, x.data(), n), 0);
      EXPECT_EQ(bits(b), bits(B));
      EXPECT_LT(max_abs_difference(times(A, x), B), 1e-13 * (1 + max_abs(x)));
   }
}
