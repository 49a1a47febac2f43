/*
 * Compares the Cholesky modules with reference LAPACK routines. Full and packed modules are
 * checked against dpptrf, dpptrs and dpptri on a lower triangle packed column by column. Band
 * modules are checked against dpbtrf and dpbtrs in lower band storage. An L * D * L^T factor is
 * first turned into L * L^T form. Every difference is bounded by 4 n eps times the infinity-norm
 * condition number, which is computed from A and the reference inverse.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "choleski_routines.h"
#include "reference_lapack.h"

using namespace solvers_testing;

namespace {

// Reference packing of a lower triangle: column by column, a[j..n-1][j].
Vec reference_packed_lower(const Dense &A)
{
   // This is LAPACK's lower packed order, so for n = 3 it is a00, a10, a20, a11, a21, a22.
   Vec p;
   for (int j = 0; j < A.n; j++)
      for (int i = j; i < A.n; i++) p.push_back(A(i, j));
   return p;
}

Dense reference_unpacked_lower(const Vec &p, int n)
{
   Dense L(n);
   size_t at = 0;
   for (int j = 0; j < n; j++)
      for (int i = j; i < n; i++) L(i, j) = p[at++];
   return L;
}

Dense symmetric_from_lower(Dense L)
{
   for (int i = 0; i < L.n; i++)
      for (int j = 0; j < i; j++) L(j, i) = L(i, j);
   return L;
}

// The Cholesky factor L, the solution and the inverse from the reference.
struct Reference { Dense L; Vec x; Dense inverse; double condition; };

// dpptrs solves in place, so r.x starts as a copy of B. dpptri overwrites p with the inverse's
// lower triangle, so L has to be unpacked before that call. The trailing 1 passes the length of
// the character argument "L".
Reference reference(const Dense &A, const Vec &B)
{
   const int n = A.n, one = 1;
   int info = 0;
   Vec p = reference_packed_lower(A);
   dpptrf_("L", &n, p.data(), &info, 1);
   EXPECT_EQ(info, 0);
   Reference r{reference_unpacked_lower(p, n), B, Dense(n), 0.0};
   dpptrs_("L", &n, &one, p.data(), r.x.data(), &n, &info, 1);
   dpptri_("L", &n, p.data(), &info, 1);
   r.inverse = symmetric_from_lower(reference_unpacked_lower(p, n));
   // The infinity norm is the largest row sum of absolute values, taken for both A and its
   // inverse. Their product is the condition number that scales the tolerance.
   double norm = 0.0, inverse_norm = 0.0;
   for (int i = 0; i < n; i++) {
      double row = 0.0, inverse_row = 0.0;
      for (int j = 0; j < n; j++) {
         row += std::fabs(A(i, j));
         inverse_row += std::fabs(r.inverse(i, j));
      }
      norm = std::fmax(norm, row);
      inverse_norm = std::fmax(inverse_norm, inverse_row);
   }
   r.condition = norm * inverse_norm;
   return r;
}

// The L * L^T factor that module c leaves, as a dense lower triangle; an
// L * D * L^T factor is turned into it with l_ij * sqrt(d[j]).
Dense cholesky_factor(const Choleski &c, const Vec &F, int n)
{
   // Upper storage holds L^T, so it is transposed. The full array's factor is read from its lower
   // triangle just below.
   Dense L = c.storage == Storage::Upper ? transposed(unpack_upper(F, n))
             : c.storage == Storage::Lower ? unpack_lower(F, n)
                                           : Dense(n);
   if (c.storage == Storage::Full)
      for (int i = 0; i < n; i++)
         for (int j = 0; j <= i; j++) L(i, j) = F[size_t(i) * n + j];
   // The diagonal of an L * D * L^T factor holds d_j. It is set to 1 and then the whole column is
   // scaled by sqrt(d_j). For example, d = 4 and l = 0.5 become 2 and 1.
   if (c.ldu)
      for (int j = 0; j < n; j++) {
         const double root = std::sqrt(L(j, j));
         L(j, j) = 1.0;
         for (int i = j; i < n; i++) L(i, j) *= root;
      }
   return L;
}

std::string trace(const char *name, int n, double condition)
{
   return std::string(name) + ", n = " + std::to_string(n) + ", condition " + std::to_string(condition);
}

}  // namespace

// Factor, solution and inverse of every full and packed module against the
// reference, on well- and ill-conditioned matrices of orders 1 to 12, within
// first-order bounds of n eps cond(A).
TEST(CholeskiAgainstReference, FullAndPackedStorage)
{
   Random rng(31);
   for (const double condition : {10.0, 1e9})
      for (int n = 1; n <= 12; n++) {
         const Dense A = spd_matrix(rng, n, condition);
         const Vec B = rng.vector(n);
         const Reference ref = reference(A, B);
         // For n = 12 and condition 1e9 the bound is 4·12·2.2e-16·1e9, about 1.1e-5, relative to
         // the largest entry.
         const double tolerance = 4.0 * n * DBL_EPSILON * ref.condition;
         for (const Choleski &c : kCholeski) {
            SCOPED_TRACE(trace(c.name, n, condition));
            Vec F = store(c, A);
            ASSERT_EQ(c.decompose(F.data(), n), 0);
            EXPECT_LE(max_abs_difference(cholesky_factor(c, F, n).a, ref.L.a),
                      tolerance * max_abs(ref.L.a));
            Vec x(n);
            ASSERT_EQ(c.solve(F.data(), B.data(), x.data(), n), 0);
            EXPECT_LE(max_abs_difference(x, ref.x), tolerance * max_abs(ref.x));
            // The inverse replaces the factor in F, in the module's own storage, so it is read
            // back as a full symmetric matrix.
            ASSERT_EQ(c.inverse(F.data(), n), 0);
            EXPECT_LE(max_abs_difference(load_symmetric(c, F, n).a, ref.inverse.a),
                      tolerance * max_abs(ref.inverse.a));
         }
      }
}

// The band modules against the reference band factorisation and solve, for
// every half band width from 0 to n - 1.
TEST(CholeskiAgainstReference, BandStorage)
{
   struct BandModule {
      const char *name;
      bool ldu;
      int layout;   // 0: full array, 1: band rows, 2: lower band rows
      int (*decompose)(double *, int, int);
      int (*solve)(const double *, const double *, double *, int, int);
   };
   const BandModule modules[] = {
      {"choleski_band", false, 0, Choleski_LU_Decomposition_Band, Choleski_LU_Solve_Band},
      {"choleski_band_band", false, 1, Choleski_LU_Decomposition_Band_band, Choleski_LU_Solve_Band_band},
      {"choleski_band_sband", false, 2, Choleski_LU_Decomposition_Band_sband, Choleski_LU_Solve_Band_sband},
      {"choleski_ldu_band", true, 0, Choleski_LDU_Decomposition_Band, Choleski_LDU_Solve_Band},
      {"choleski_ldu_band_band", true, 1, Choleski_LDU_Decomposition_Band_band, Choleski_LDU_Solve_Band_band},
      {"choleski_ldu_band_sband", true, 2, Choleski_LDU_Decomposition_Band_sband,
       Choleski_LDU_Solve_Band_sband},
   };
   Random rng(37);
   for (const double condition : {10.0, 1e9})
      for (int n = 1; n <= 12; n++)
         for (int m = 0; m < n; m++) {
            const Dense A = spd_band_matrix(rng, n, m, condition);
            const Vec B = rng.vector(n);
            // In lower band storage, column j of AB holds a[j][j] through a[j + m][j] at rows 0 to
            // m. So the leading dimension is m + 1.
            const int ldab = m + 1, one = 1;
            int info = 0;
            Vec AB(size_t(ldab) * n, 0.0);   // column j holds a[j..j+m][j]
            for (int j = 0; j < n; j++)
               for (int i = j; i <= std::min(n - 1, j + m); i++) AB[size_t(j) * ldab + (i - j)] = A(i, j);
            dpbtrf_("L", &n, &m, AB.data(), &ldab, &info, 1);
            ASSERT_EQ(info, 0);
            Vec x_ref = B;
            dpbtrs_("L", &n, &m, &one, AB.data(), &ldab, x_ref.data(), &n, &info, 1);
            const Reference dense = reference(A, B);
            const double tolerance = 4.0 * n * DBL_EPSILON * dense.condition;
            for (const BandModule &b : modules) {
               SCOPED_TRACE(trace(b.name, n, condition) + ", m = " + std::to_string(m));
               // The full array takes m, band rows take 2m + 1 and lower band rows take m + 1, as
               // in band_argument of the band tests.
               const int w = b.layout == 0 ? m : b.layout == 1 ? 2 * m + 1 : m + 1;
               Vec F = b.layout == 0 ? A.a : b.layout == 1 ? band_rows(A, m) : lower_band_rows(A, m);
               ASSERT_EQ(b.decompose(F.data(), n, w), 0);
               for (int j = 0; j < n; j++) {
                  const auto at = [&](int i, int k) {
                     return b.layout == 0 ? F[size_t(i) * n + k]
                            : b.layout == 1 ? F[size_t(i) * w + m + (k - i)]
                                            : F[size_t(i) * w + m - (i - k)];
                  };
                  // An L * D * L^T entry is compared as l_ij·sqrt(d_j), and its diagonal as
                  // sqrt(d_j), which is dpbtrf's L.
                  const double root = b.ldu ? std::sqrt(at(j, j)) : 1.0;
                  for (int i = j; i <= std::min(n - 1, j + m); i++) {
                     const double l = b.ldu ? (i == j ? root : at(i, j) * root) : at(i, j);
                     // The tolerance is scaled by the largest entry of the dense reference factor.
                     EXPECT_NEAR(l, AB[size_t(j) * ldab + (i - j)], tolerance * max_abs(dense.L.a))
                        << "(" << i << ", " << j << ")";
                  }
               }
               Vec x(n);
               ASSERT_EQ(b.solve(F.data(), B.data(), x.data(), n, w), 0);
               EXPECT_LE(max_abs_difference(x, x_ref), tolerance * max_abs(x_ref));
            }
         }
}
