/*
 * Checks the pivoting LU decompositions, their solves and the two one-call eliminations against
 * reference LAPACK routines on random matrices of orders 1 to 12, at condition 10 and 1e9.
 * Row-major matrices are transposed into LAPACK's column-major layout before each reference call
 * and back after. LAPACK's one-based pivot records are compared after shifting them down by one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <complex>
#include <string>

#include "matrix_routines.h"
#include "reference_lapack.h"
#include "solvers_testing.h"

using namespace solvers_testing;

namespace {

// cond(A) in the row-sum norm, with the reference inverse.
double condition_of(const Dense &A)
{
   const int n = A.n;
   // Transposing gives LAPACK the column-major form of A. With the identity as right-hand side,
   // dgesv overwrites inverse with A's inverse in column-major order.
   Dense columns = transposed(A), inverse(n);
   for (int i = 0; i < n; i++) inverse(i, i) = 1.0;
   std::vector<int> ipiv(n);
   int info = 0;
   dgesv_(&n, &n, columns.a.data(), &n, ipiv.data(), inverse.a.data(), &n, &info);
   return row_sum_norm(A) * row_sum_norm(inverse);   // the inverse is transposed: same norm pair
}

// Label for SCOPED_TRACE, so a failure names the order and condition it came from.
std::string trace(int n, double condition)
{
   return "n = " + std::to_string(n) + ", condition " + std::to_string(condition);
}

}  // namespace

// Pivot records exactly as the reference's, factors and solutions within
// first-order bounds, on well- and ill-conditioned matrices of orders 1 to 12.
TEST(PivotingAgainstReference, DecompositionsAndSolves)
{
   Random rng(41);
   for (const double condition : {10.0, 1e9})
      for (int n = 1; n <= 12; n++) {
         SCOPED_TRACE(trace(n, condition));
         const Dense A = general_matrix(rng, n, condition);
         const Vec B = rng.vector(n);
         Dense columns = transposed(A);
         std::vector<int> ipiv(n);
         int info = 0;
         // dgetrf_ factors in place; ipiv[i] is the one-based row exchanged with row i at step i.
         dgetrf_(&n, &n, columns.a.data(), &n, ipiv.data(), &info);
         ASSERT_EQ(info, 0);
         const Dense reference = transposed(columns);   // unit L below, U on and above
         Dense solve_columns = transposed(A);
         Vec x_ref = B;
         const int one = 1;
         // Factoring the same matrix refills ipiv with the same records and leaves the solution in
         // x_ref.
         dgesv_(&n, &one, solve_columns.a.data(), &n, ipiv.data(), x_ref.data(), &n, &info);
         // First-order bound from the measured condition: for n = 4 and a measured condition of 10
         // it is 8 * 4 * 2.2e-16 * 10, about 7e-14.
         const double tolerance = 8.0 * n * DBL_EPSILON * condition_of(A);

         for (const bool crout : {false, true}) {
            SCOPED_TRACE(crout ? "Crout" : "Doolittle");
            Vec LU = A.a;
            std::vector<int> pivot(n);
            ASSERT_EQ((crout ? Crout_LU_Decomposition_with_Pivoting : Doolittle_LU_Decomposition_with_Pivoting)(
                         LU.data(), pivot.data(), n), 0);
            for (int i = 0; i < n; i++) EXPECT_EQ(pivot[i], ipiv[i] - 1) << "step " << i;
            // A Crout factor is the Doolittle one with U's diagonal moved into L.
            for (int i = 0; i < n; i++)
               for (int j = 0; j < n; j++) {
                  double expected = reference(i, j);
                  // Crout's L is Doolittle's L times U's diagonal, so entry (i, j) is L(i, j) *
                  // U(j, j), and the unit diagonal gives U(i, i). A Doolittle multiplier 0.5 under
                  // pivot 4 becomes 2.
                  if (crout && j <= i) expected = (j < i ? reference(i, j) : 1.0) * reference(j, j);
                  // Crout's unit-diagonal U is Doolittle's row divided by that row's pivot.
                  if (crout && j > i) expected = reference(i, j) / reference(i, i);
                  // Partial pivoting keeps Doolittle's multipliers at most 1 in magnitude, so they
                  // are judged on scale 1. Every other entry scales with A's largest entry.
                  const double scale = j < i && !crout ? 1.0 : max_abs(A.a);
                  EXPECT_NEAR(LU[i * n + j], expected, tolerance * std::fmax(scale, std::fabs(expected)))
                     << "(" << i << ", " << j << ")";
               }
            Vec b = B, x(n);
            ASSERT_EQ((crout ? Crout_LU_with_Pivoting_Solve : Doolittle_LU_with_Pivoting_Solve)(
                         LU.data(), b.data(), pivot.data(), x.data(), n), 0);
            EXPECT_LE(max_abs_difference(x, x_ref), tolerance * max_abs(x_ref));
         }

         // The augmented elimination with the right-hand side twice, once
         // scaled by -2: both columns against the reference.
         Vec aux(size_t(n) * (n + 2));
         // Row stride is n + 2: A's n columns, then B, then -2B.
         for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) aux[i * (n + 2) + j] = A(i, j);
            aux[i * (n + 2) + n] = B[i];
            aux[i * (n + 2) + n + 1] = -2.0 * B[i];
         }
         ASSERT_EQ(Gaussian_Elimination_Aux(aux.data(), n, n + 2), 0);
         for (int i = 0; i < n; i++) {
            EXPECT_NEAR(aux[i * (n + 2) + n], x_ref[i], tolerance * max_abs(x_ref)) << "row " << i;
            EXPECT_NEAR(aux[i * (n + 2) + n + 1], -2.0 * x_ref[i], 2.0 * tolerance * max_abs(x_ref));
         }
      }
}

// The complex solver against the reference complex solver: A = P + i Q with
// P of the given condition and Q a random perturbation.
TEST(PivotingAgainstReference, ComplexElimination)
{
   Random rng(43);
   for (const double condition : {10.0, 1e9})
      for (int n = 1; n <= 12; n++) {
         SCOPED_TRACE(trace(n, condition));
         const Dense P = general_matrix(rng, n, condition);
         // columns is column-major for zgesv_, with element (i, j) at j * n + i; A is row-major
         // for cGaussian_Elimination.
         std::vector<std::complex<double>> columns(size_t(n) * n), x_ref(n);
         std::vector<double _Complex> A(size_t(n) * n), B(n);
         for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
               const std::complex<double> a(P(i, j), 1e-3 * rng.uniform());
               columns[size_t(j) * n + i] = a;
               A[size_t(i) * n + j] = a.real();
               __imag__ A[size_t(i) * n + j] = a.imag();
            }
            // x_ref starts as the right-hand side and zgesv_ overwrites it with the solution.
            // cGaussian_Elimination leaves its solution in B instead.
            x_ref[i] = std::complex<double>(rng.uniform(), rng.uniform());
            B[i] = x_ref[i].real();
            __imag__ B[i] = x_ref[i].imag();
         }
         std::vector<int> ipiv(n);
         int info = 0;
         const int one = 1;
         zgesv_(&n, &one, columns.data(), &n, ipiv.data(), x_ref.data(), &n, &info);
         ASSERT_EQ(info, 0);
         ASSERT_EQ(cGaussian_Elimination(A.data(), n, B.data()), 0);
         double largest = 0.0, difference = 0.0;
         for (int i = 0; i < n; i++) {
            const std::complex<double> x(__real__ B[i], __imag__ B[i]);
            largest = std::fmax(largest, std::abs(x_ref[i]));
            difference = std::fmax(difference, std::abs(x - x_ref[i]));
         }
         // Uses the requested condition of P, not a measured one of A, with a further factor of
         // 10.
         EXPECT_LE(difference, 8.0 * n * DBL_EPSILON * condition * 10.0 * largest);
      }
}
