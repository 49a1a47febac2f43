/*
 * Checks the six band Cholesky modules, L * L^T and L * D * L^T in three layouts, through the
 * table kBand. The layouts are the full n by n array with half band m, band rows of width 2m + 1,
 * and lower band rows of width m + 1. store builds each layout's array with NaN in places the
 * factor must not touch. element and lower_factor read the factor back from that array. The tests
 * cover a worked tridiagonal case, diagonal and empty matrices, the failure statuses of both
 * calls, the upper half band being ignored, and bit-for-bit agreement with the packed lower
 * modules of kCholeski.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "choleski_routines.h"

using namespace solvers_testing;

namespace {

enum class Band { Full, Rows, LowerRows };

// One module of the table; ldu picks which factor the tests expect: unit L with D on the diagonal,
// or L with square roots on the diagonal.
struct BandCholeski {
   const char *name;
   bool ldu;
   Band layout;
   int (*decompose)(double *, int, int);
   int (*solve)(const double *, const double *, double *, int, int);
};

const BandCholeski kBand[] = {
   {"choleski_band", false, Band::Full, Choleski_LU_Decomposition_Band, Choleski_LU_Solve_Band},
   {"choleski_band_band", false, Band::Rows, Choleski_LU_Decomposition_Band_band,
    Choleski_LU_Solve_Band_band},
   {"choleski_band_sband", false, Band::LowerRows, Choleski_LU_Decomposition_Band_sband,
    Choleski_LU_Solve_Band_sband},
   {"choleski_ldu_band", true, Band::Full, Choleski_LDU_Decomposition_Band, Choleski_LDU_Solve_Band},
   {"choleski_ldu_band_band", true, Band::Rows, Choleski_LDU_Decomposition_Band_band,
    Choleski_LDU_Solve_Band_band},
   {"choleski_ldu_band_sband", true, Band::LowerRows, Choleski_LDU_Decomposition_Band_sband,
    Choleski_LDU_Solve_Band_sband},
};

// The third argument differs by layout. For m = 1 it is 1 for the full array, 3 for band rows and
// 2 for lower band rows, as in the hand-written calls further down.
int band_argument(const BandCholeski &b, int m)
{
   return b.layout == Band::Full ? m : b.layout == Band::Rows ? 2 * m + 1 : m + 1;
}

// Places that belong to no element of the band (and, in the full layout,
// the upper triangle outside the band) hold a NaN: reading one would poison
// the results, writing one would change its bits.
const double kOutside = std::nan("");

// For the full array, A's lower triangle is kept as it is, zeros beyond the band included. Only
// the upper places beyond the band are set to NaN.
Vec store(const BandCholeski &b, const Dense &A, int m)
{
   if (b.layout == Band::Rows) return band_rows(A, m, kOutside);
   if (b.layout == Band::LowerRows) return lower_band_rows(A, m, kOutside);
   Dense S = A;
   for (int i = 0; i < A.n; i++)
      for (int j = i + m + 1; j < A.n; j++) S(i, j) = kOutside;
   return S.a;
}

// Element (i, j), |i - j| <= m, of the matrix that layout b keeps.
double element(const BandCholeski &b, const Vec &s, int n, int m, int i, int j)
{
   // Band rows keep the diagonal at place m of each row. So with m = 1, element (1, 0) is at 1·3 +
   // 0 = 3 and element (1, 2) is at 5.
   if (b.layout == Band::Full) return s[size_t(i) * n + j];
   if (b.layout == Band::Rows) return s[size_t(i) * (2 * m + 1) + m + (j - i)];
   // Lower band rows keep the diagonal at place m, the last of the row. So with m = 1, element (1,
   // 0) is at 1·2 + 0 = 2.
   return s[size_t(i) * (m + 1) + m - (i - j)];
}

// The lower triangle of the factor (zeros outside the band).
Dense lower_factor(const BandCholeski &b, const Vec &s, int n, int m)
{
   Dense L(n);
   for (int i = 0; i < n; i++)
      for (int j = std::max(0, i - m); j <= i; j++) L(i, j) = element(b, s, n, m, i, j);
   return L;
}

// Every place that a factor must not change: outside the band and the
// matrix, and, where the layout keeps an upper half band, the mirror.
void expect_untouched_and_mirrored(const BandCholeski &b, const Vec &given, const Vec &s, int n, int m)
{
   // Every place given a NaN is compared by its bits, because NaN never compares equal to itself.
   for (size_t p = 0; p < given.size(); p++) {
      if (!std::isnan(given[p])) continue;
      EXPECT_EQ(bits({s[p]}), bits({given[p]})) << "place " << p;
   }
   // Lower band rows hold no upper half band, so there is no mirror to check.
   if (b.layout == Band::LowerRows) return;
   // After decomposition, each upper element (i, j) inside the band must carry the same bits as
   // the factor element (j, i).
   for (int i = 0; i < n; i++)
      for (int j = i + 1; j <= std::min(n - 1, i + m); j++)
         EXPECT_EQ(bits({element(b, s, n, m, i, j)}), bits({element(b, s, n, m, j, i)}))
            << "mirror (" << i << ", " << j << ")";
}

std::string trace(const BandCholeski &b, const std::string &what) { return std::string(b.name) + ", " + what; }

// Tridiagonal: 2 on the diagonal, -1 beside it.
Dense second_difference(int n)
{
   Dense A(n);
   for (int i = 0; i < n; i++) {
      A(i, i) = 2.0;
      if (i > 0) A(i, i - 1) = A(i - 1, i) = -1.0;
   }
   return A;
}

}  // namespace

// The LDU column traces as d0 = 2, l10 = −1/2, d1 = 2 − (1/4)·2 = 1.5, l21 = −1/1.5 = −2/3 and d2
// = 2 − (4/9)·1.5 = 4/3. The L * L^T factor has the square roots of these pivots on its diagonal,
// and each multiplier times the root of its column's pivot below it.
TEST(CholeskiBand, WorkedTridiagonalExample)
{
   const int n = 3, m = 1;
   const Dense A = second_difference(n);
   const Vec B{1, 0, 1};
   const double ldu_l[3][3] = {{2, 0, 0}, {-0.5, 1.5, 0}, {0, -2.0 / 3.0, 4.0 / 3.0}};
   const double lu_l[3][3] = {{std::sqrt(2.0), 0, 0},
                              {-1 / std::sqrt(2.0), std::sqrt(1.5), 0},
                              {0, -1 / std::sqrt(1.5), std::sqrt(4.0 / 3.0)}};
   for (const BandCholeski &b : kBand) {
      SCOPED_TRACE(b.name);
      const Vec given = store(b, A, m);
      Vec F = given;
      ASSERT_EQ(b.decompose(F.data(), n, band_argument(b, m)), 0);
      const Dense L = lower_factor(b, F, n, m);
      for (int i = 0; i < n; i++)
         for (int j = std::max(0, i - m); j <= i; j++)
            EXPECT_DOUBLE_EQ(L(i, j), b.ldu ? ldu_l[i][j] : lu_l[i][j]) << "(" << i << ", " << j << ")";
      expect_untouched_and_mirrored(b, given, F, n, m);
      const Vec factor = F;
      Vec x(n);
      ASSERT_EQ(b.solve(F.data(), B.data(), x.data(), n, band_argument(b, m)), 0);
      // A · (1, 1, 1) = (1, 0, 1) = B, so every component of x must come out as 1.
      for (double e : x) EXPECT_NEAR(e, 1.0, 4e-16);
      // The solve must leave the factor exactly as it was.
      EXPECT_EQ(bits(F), bits(factor));
   }
   // The layouts exactly as written out by hand, corners included.
   Vec rows{0, 2, -1, -1, 2, -1, -1, 2, 0};
   // Places 0 and 8 of the band rows lie outside the matrix and must stay 0.
   ASSERT_EQ(Choleski_LDU_Decomposition_Band_band(rows.data(), n, 3), 0);
   EXPECT_EQ(rows[0], 0.0);
   EXPECT_EQ(rows[8], 0.0);
   Vec lower_rows{0, 2, -1, 2, -1, 2};
   ASSERT_EQ(Choleski_LDU_Decomposition_Band_sband(lower_rows.data(), n, 2), 0);
   // The lower band rows must match the band rows. Place 4 holds l21, which band rows also mirror
   // into upper place 5, and place 5 holds d2, which is band rows' place 7.
   EXPECT_EQ(lower_rows, (Vec{0, 2, -0.5, 1.5, rows[5], rows[7]}));
}

TEST(CholeskiBand, DiagonalMatrixAndOrderZero)
{
   // With m = 0 the factor is only the diagonal, so each expected value is formed in the same
   // order of operations and compared exactly.
   const Dense A(4, {4, 0, 0, 0,
                     0, 9, 0, 0,
                     0, 0, 2, 0,
                     0, 0, 0, 5});
   const Vec B{1, 5, 3, -7};
   for (const BandCholeski &b : kBand) {
      SCOPED_TRACE(b.name);
      Vec F = store(b, A, 0);
      ASSERT_EQ(b.decompose(F.data(), 4, band_argument(b, 0)), 0);
      Vec x(4);
      ASSERT_EQ(b.solve(F.data(), B.data(), x.data(), 4, band_argument(b, 0)), 0);
      for (int i = 0; i < 4; i++) {
         const double d = A(i, i), l = std::sqrt(d);
         EXPECT_EQ(element(b, F, 4, 0, i, i), b.ldu ? d : l);
         // For L * L^T the solve divides by l twice, once in each triangle, and this rounds
         // differently from a single division by d.
         EXPECT_EQ(x[i], b.ldu ? B[i] / d : (B[i] / l) / l);
      }
      // Order zero must succeed even when every pointer is null.
      EXPECT_EQ(b.decompose(nullptr, 0, band_argument(b, 2)), 0);
      EXPECT_EQ(b.solve(nullptr, nullptr, nullptr, 0, band_argument(b, 2)), 0);
   }
}

// A pivot of +0, −0 or below zero gives −1. A NaN pivot passes, because comparisons with NaN are
// false, and spreads NaN down to the last diagonal.
TEST(CholeskiBand, DecompositionFailures)
{
   struct Case { const char *what; Dense A; int status; int row; };
   auto first = [](double a00) {
      Dense A = second_difference(4);
      A(0, 0) = a00;
      return A;
   };
   const Case cases[] = {
      {"first diagonal zero", first(0.0), -1, 0},
      {"first diagonal negative zero", first(-0.0), -1, 0},
      {"first diagonal negative", first(-1.0), -1, 0},
      {"first diagonal NaN", first(std::nan("")), 0, 0},
      {"singular [[1, 1], [1, 1]]", Dense(2, {1, 1, 1, 1}), -1, 1},
   };
   for (const BandCholeski &b : kBand)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(b, k.what));
         const int n = k.A.n, m = 1;
         const Vec given = store(b, k.A, m);
         Vec F = given;
         EXPECT_EQ(b.decompose(F.data(), n, band_argument(b, m)), k.status);
         if (k.status == 0) {
            EXPECT_TRUE(std::isnan(element(b, F, n, m, n - 1, n - 1)));
         } else if (k.row == 0) {
            EXPECT_EQ(bits(F), bits(given));
         } else {
            EXPECT_EQ(element(b, F, n, m, k.row, k.row), 0.0);
         }
      }
}

// The solve rejects a zero diagonal of either sign with −1. A NaN diagonal is accepted and yields
// NaN in the matching component of x.
TEST(CholeskiBand, SolveFailsOnAZeroDiagonal)
{
   struct Case { const char *what; int row; double value; int status; };
   const Case cases[] = {{"zero first", 0, 0.0, -1}, {"zero last", 3, 0.0, -1},
                         {"negative zero", 1, -0.0, -1}, {"NaN", 2, std::nan(""), 0}};
   const Vec B{1, 2, 3, 4};
   for (const BandCholeski &b : kBand)
      for (const Case &k : cases) {
         SCOPED_TRACE(trace(b, k.what));
         const int m = 1, w = band_argument(b, m);
         Vec F = store(b, second_difference(4), m);
         ASSERT_EQ(b.decompose(F.data(), 4, w), 0);
         // Both row layouts keep the diagonal at place m of its row.
         const size_t diagonal = b.layout == Band::Full ? size_t(k.row) * 4 + k.row : size_t(k.row) * w + m;
         F[diagonal] = k.value;
         Vec x(4);
         EXPECT_EQ(b.solve(F.data(), B.data(), x.data(), 4, w), k.status);
         if (k.status == 0) {
            EXPECT_TRUE(std::isnan(x[k.row]));
         }
      }
}

// Upper places inside the band are filled with 1e300. The factor must not depend on them, so both
// arrays must decompose to the same bits. Lower band rows are skipped because they have no upper
// half.
TEST(CholeskiBand, UpperHalfBandIsIgnoredOnInput)
{
   Random rng(3);
   const int n = 7, m = 2;
   const Dense A = spd_band_matrix(rng, n, m, 100.0);
   Dense scribbled = A;
   for (int i = 0; i < n; i++)
      for (int j = i + 1; j <= std::min(n - 1, i + m); j++) scribbled(i, j) = 1e300;
   for (const BandCholeski &b : kBand) {
      if (b.layout == Band::LowerRows) continue;
      SCOPED_TRACE(b.name);
      Vec F = store(b, A, m), G = store(b, scribbled, m);
      ASSERT_EQ(b.decompose(F.data(), n, band_argument(b, m)), 0);
      ASSERT_EQ(b.decompose(G.data(), n, band_argument(b, m)), 0);
      EXPECT_EQ(bits(F), bits(G));
   }
}

// One band matrix in all storages: the L * L^T factor and solution of the
// packed lower module and of the three band layouts agree to the bit, and so
// do the L * D * L^T ones of the full, packed lower and band modules. Places
// outside the band stay as they were and the mirror matches the factor.
TEST(CholeskiBand, AllStoragesAgreeToTheBit)
{
   Random rng(99);
   for (int n = 1; n <= 12; n++)
      for (int m : {0, 1, 2, n / 2, n - 1, n + 1}) {
         // For m above n − 1 the matrix is built with half band n − 1, while the band argument is
         // still given the larger m.
         const Dense A = spd_band_matrix(rng, n, std::min(m, std::max(n - 1, 0)), 1e6);
         const Vec B = rng.vector(n);
         for (const bool ldu : {false, true}) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", m = " + std::to_string(m) +
                         (ldu ? ", L D L^T" : ", L L^T"));
            // Place 1 is choleski_lt and place 4 is choleski_ldu_lt, the packed lower modules
            // whose factor is the reference.
            const Choleski &packed = kCholeski[ldu ? 4 : 1];
            Vec P = store(packed, A);
            ASSERT_EQ(packed.decompose(P.data(), n), 0);
            const Dense reference = unpack_lower(P, n);
            Vec x_ref(n);
            ASSERT_EQ(packed.solve(P.data(), B.data(), x_ref.data(), n), 0);
            EXPECT_LT(max_abs_difference(times(A, x_ref), B), 1e-9 * (1 + max_abs(x_ref)));
            // The full-array L * D * L^T module must leave a lower triangle that packs to the same
            // bits as the packed module's.
            if (ldu) {
               Vec F = A.a;
               ASSERT_EQ(Choleski_LDU_Decomposition(F.data(), n), 0);
               Dense full(n);
               full.a = F;
               EXPECT_EQ(bits(pack_lower(full)), bits(P));
            }
            for (const BandCholeski &b : kBand) {
               if (b.ldu != ldu) continue;
               SCOPED_TRACE(b.name);
               const int arg = band_argument(b, m);
               const Vec given = store(b, A, m);
               Vec F = given;
               ASSERT_EQ(b.decompose(F.data(), n, arg), 0);
               const Dense L = lower_factor(b, F, n, m);
               EXPECT_EQ(bits(pack_lower(L)), bits(pack_lower(reference)));
               expect_untouched_and_mirrored(b, given, F, n, m);
               Vec x(n);
               ASSERT_EQ(b.solve(F.data(), B.data(), x.data(), n, arg), 0);
               EXPECT_EQ(bits(x), bits(x_ref));
               // The right-hand side and the solution may share one array.
               Vec in_place = B;
               ASSERT_EQ(b.solve(F.data(), in_place.data(), in_place.data(), n, arg), 0);
               EXPECT_EQ(bits(in_place), bits(x_ref));
            }
         }
      }
}
