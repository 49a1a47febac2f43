#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "matrix_routines.h"

namespace {

using Vec = std::vector<double>;
using CVec = std::vector<double _Complex>;

double _Complex C(double re, double im)
{
   double _Complex z;
   __real__ z = re;
   __imag__ z = im;
   return z;
}

double P2(int e) { return ldexp(1.0, e); }

bool Is_Power_of_Two(double x)
{
   int e;
   return isfinite(x) && frexp(x, &e) == 0.5;
}

struct RealCase {
   const char *name;
   int nrows, ncols;
   Vec A, scaled, r, c;
   int result;
};

void PrintTo(const RealCase &c, std::ostream *os) { *os << c.name; }

class EquilibrateReal : public ::testing::TestWithParam<RealCase> {};

}  // namespace

TEST_P(EquilibrateReal, FactorsScaledMatrixAndFlags)
{
   const RealCase &t = GetParam();
   Vec A = t.A, r(t.nrows, -9.0), c(t.ncols, -9.0);
   EXPECT_EQ(Equilibrate_Matrix(A.data(), t.nrows, t.ncols, r.data(), c.data()), t.result);
   EXPECT_EQ(A, t.scaled);
   EXPECT_EQ(r, t.r);
   EXPECT_EQ(c, t.c);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, EquilibrateReal,
   ::testing::Values(
      // Exponents 2 and -1: row factor 1/4; the column pass lifts 1/16 to 1/2.
      RealCase{"row_3_quarter", 1, 2, {3, 0.25}, {0.75, 0.5}, {0.25}, {1, 8}, 0},
      // Exponents 1 and -1021 are 1022 apart: the small one may underflow.
      RealCase{"underflow_risk", 1, 2, {1.0, P2(-1022)}, {0.5, 0.25}, {0.5}, {1, P2(1021)}, 1},
      // A row of tiny elements gets at most 2^1021.
      RealCase{"tiny_row", 1, 2, {P2(-1040), -P2(-1050)}, {0.5, -0.5}, {P2(1021)},
               {P2(18), P2(28)}, 0},
      RealCase{"zero_row_and_column", 2, 2, {0, 0, 0, 5}, {0, 0, 0, 0.625}, {1, 0.125}, {1, 1},
               0},
      // The column pass sees the row-scaled values.
      RealCase{"column_pass_after_rows", 2, 2, {4, 1, 1, 4}, {0.5, 0.125, 0.125, 0.5},
               {0.125, 0.125}, {1, 1}, 0}),
   [](const auto &info) { return std::string(info.param.name); });

TEST(EquilibrateReal, RandomMatricesScaleByPowersOfTwoOnly)
{
   std::mt19937 gen(3);
   std::uniform_real_distribution<double> mant(-1.0, 1.0);
   std::uniform_int_distribution<int> expo(-300, 300);
   const int nrows = 7, ncols = 5;
   Vec A(nrows * ncols);
   for (double &x : A) x = ldexp(mant(gen), expo(gen));
   Vec S = A, r(nrows), c(ncols);
   EXPECT_EQ(Equilibrate_Matrix(S.data(), nrows, ncols, r.data(), c.data()), 0);
   for (double f : r) EXPECT_TRUE(Is_Power_of_Two(f)) << f;
   for (double f : c) EXPECT_TRUE(Is_Power_of_Two(f)) << f;
   for (int j = 0; j < ncols; j++) {
      double biggest = 0.0;
      for (int i = 0; i < nrows; i++) {
         EXPECT_EQ(S[i * ncols + j], A[i * ncols + j] * r[i] * c[j]);
         biggest = std::max(biggest, fabs(S[i * ncols + j]));
      }
      EXPECT_GE(biggest, 0.5);
      EXPECT_LT(biggest, 1.0);
   }
}

struct FactorCase {
   const char *name;
   Vec v, factors, expected;
   int result;
};

void PrintTo(const FactorCase &c, std::ostream *os) { *os << c.name; }

class ApplyFactors : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ApplyFactors, RealAndComplexTwinsAgree)
{
   const FactorCase &t = GetParam();
   const int n = (int)t.v.size();
   using Routine = int (*)(double[], const double[], int);
   for (Routine apply : {Equilibrate_Right_Hand_Side, Unequilibrate_Solution}) {
      Vec v = t.v;
      EXPECT_EQ(apply(v.data(), t.factors.data(), n), t.result);
      EXPECT_EQ(v, t.expected);
   }
   // The same values as real parts, and as imaginary parts, of complex elements.
   using CRoutine = int (*)(double _Complex[], const double[], int);
   for (CRoutine apply : {Equilibrate_CRight_Hand_Side, Unequilibrate_CSolution}) {
      for (bool imaginary : {false, true}) {
         CVec z(n);
         for (int i = 0; i < n; i++) z[i] = imaginary ? C(0.0, t.v[i]) : C(t.v[i], 0.0);
         EXPECT_EQ(apply(z.data(), t.factors.data(), n), t.result);
         for (int i = 0; i < n; i++) {
            EXPECT_EQ(imaginary ? __imag__ z[i] : __real__ z[i], t.expected[i]);
            EXPECT_EQ(imaginary ? __real__ z[i] : __imag__ z[i], 0.0);
         }
      }
   }
}

INSTANTIATE_TEST_SUITE_P(
   Cases, ApplyFactors,
   ::testing::Values(
      FactorCase{"plain", {3, -0.5, 0}, {0.25, 8, 2}, {0.75, -4, 0}, 0},
      // Exponents 1001 + 101 overflow: stop at once, nothing changed.
      FactorCase{"overflow_first", {P2(1000), 3}, {P2(100), 2}, {P2(1000), 3}, 2},
      // Exponents 1001 + 23 = 1024 are still in range: scaled, no flag.
      FactorCase{"exponent_sum_1024", {P2(1000)}, {P2(22)}, {P2(1022)}, 0},
      // The elements before the overflow are scaled, the rest untouched.
      FactorCase{"overflow_tail", {1, P2(1000), 3}, {0.5, P2(100), 0.5}, {0.5, P2(1000), 3}, 2},
      // A zero element counts with exponent 0 and can raise the underflow flag.
      FactorCase{"zero_underflow", {0, 1}, {P2(-1024), 1}, {0, 1}, 1},
      FactorCase{"underflow_then_overflow", {0, P2(1000), 3}, {P2(-1024), P2(100), 0.5},
                 {0, P2(1000), 3}, 3}),
   [](const auto &info) { return std::string(info.param.name); });

TEST(EquilibrateComplex, ScalesByTheModulusExponent)
{
   // |3 + 4i| = 5 has exponent 3; 0.25i has exponent -1.
   CVec A = {C(3, 4), C(0, 0.25), C(0, 0), C(0, 0)};
   Vec r(2, -9.0), c(2, -9.0);
   EXPECT_EQ(Equilibrate_CMatrix(A.data(), 2, 2, r.data(), c.data()), 0);
   EXPECT_EQ(r, (Vec{0.125, 1}));
   EXPECT_EQ(c, (Vec{1, 16}));
   EXPECT_EQ(__real__ A[0], 0.375);
   EXPECT_EQ(__imag__ A[0], 0.5);
   EXPECT_EQ(__imag__ A[1], 0.5);
}

TEST(EquilibrateComplex, TinyPurelyRealOrImaginaryElementsKeepTheirExponent)
{
   for (bool imaginary : {false, true}) {
      double tiny = P2(-1000);
      CVec A = {imaginary ? C(0, tiny) : C(tiny, 0)};
      Vec r(1), c(1);
      EXPECT_EQ(Equilibrate_CMatrix(A.data(), 1, 1, r.data(), c.data()), 0);
      EXPECT_EQ(r[0], P2(999));
      EXPECT_EQ(c[0], 1.0);
      EXPECT_EQ(imaginary ? __imag__ A[0] : __real__ A[0], 0.5);
   }
   // Beside an element of modulus 1 the tiny one raises the underflow flag.
   CVec A = {C(1, 0), C(0, P2(-1060))};
   Vec r(1), c(2);
   EXPECT_EQ(Equilibrate_CMatrix(A.data(), 1, 2, r.data(), c.data()) & 1, 1);
}

TEST(EquilibrateComplex, OverflowStopsBeforeScalingTheRow)
{
   const double big = 1.5 * P2(1023);
   {
      CVec A = {C(big, big), C(1, 0)};
      CVec A0 = A;
      Vec r = {-9}, c = {-9, -9};
      EXPECT_EQ(Equilibrate_CMatrix(A.data(), 1, 2, r.data(), c.data()), 2);
      EXPECT_EQ(r, (Vec{1.0}));
      EXPECT_EQ(c, (Vec{-9, -9}));
      EXPECT_EQ(memcmp(A.data(), A0.data(), sizeof(double _Complex) * A.size()), 0);
   }
   {
      // Row 0 sets the underflow flag and is scaled; row 1 overflows; row 2
      // is not looked at.
      CVec A = {C(1, 0), C(P2(-1030), 0), C(big, big), C(1, 0), C(5, 0), C(0, 0)};
      Vec r = {-9, -9, -9}, c = {-9, -9};
      EXPECT_EQ(Equilibrate_CMatrix(A.data(), 3, 2, r.data(), c.data()), 3);
      EXPECT_EQ(r, (Vec{0.5, 1.0, -9}));
      EXPECT_EQ(c, (Vec{-9, -9}));
      EXPECT_EQ(__real__ A[0], 0.5);
      EXPECT_EQ(__real__ A[3], 1.0);
      EXPECT_EQ(__real__ A[4], 5.0);
   }
}

TEST(EquilibrateComplex, ModulusExponent1024IsStillScaled)
{
   // |1.5·2¹⁰²²·(1 + i)| ≈ 1.06·2¹⁰²³ and 1.5·2¹⁰²³ both have exponent 1024,
   // the largest in range: the row is scaled by 2⁻¹⁰²⁴, not stopped.
   const double big = 1.5 * P2(1022);
   CVec A = {C(big, big), C(2 * big, 0)};
   Vec r = {-9}, c = {-9, -9};
   EXPECT_EQ(Equilibrate_CMatrix(A.data(), 1, 2, r.data(), c.data()), 0);
   EXPECT_EQ(r, (Vec{P2(-1024)}));
   EXPECT_EQ(c, (Vec{1, 1}));
   EXPECT_EQ(__real__ A[0], 0.375);
   EXPECT_EQ(__imag__ A[0], 0.375);
   EXPECT_EQ(__real__ A[1], 0.75);
}

TEST(EquilibrateComplex, RightHandSideTestsBothParts)
{
   // The real part passes, the imaginary part overflows: unchanged, 2.
   CVec B = {C(1, P2(1000))};
   Vec r = {P2(100)};
   EXPECT_EQ(Equilibrate_CRight_Hand_Side(B.data(), r.data(), 1), 2);
   EXPECT_EQ(__real__ B[0], 1.0);
   EXPECT_EQ(__imag__ B[0], P2(1000));
   // An underflowing real part is flagged and the element still scaled; the
   // next element overflows and stays.
   B = {C(P2(-1000), 1), C(1, P2(1000))};
   r = {P2(-100), P2(100)};
   EXPECT_EQ(Unequilibrate_CSolution(B.data(), r.data(), 2), 3);
   EXPECT_EQ(__imag__ B[0], P2(-100));
   EXPECT_EQ(__real__ B[1], 1.0);
   EXPECT_EQ(__imag__ B[1], P2(1000));
}
