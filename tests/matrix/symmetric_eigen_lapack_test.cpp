// The symmetric eigenvalue routines against reference LAPACK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "eigen_residuals.h"
#include "matrix_routines.h"
#include "packed_storage.h"
#include "reference_lapack.h"

namespace {

using Vec = std::vector<double>;

// A symmetric test matrix with LAPACK's decomposition of it; norm scales every tolerance the tests
// use.
struct Symmetric {
   int n;
   Vec A;              // full row-major
   Vec eigenvalues;    // ascending, from dsyev
   Vec vectors;        // row-major, column j belongs to eigenvalues[j]
   double norm;        // largest |a[i][j]|
};

Symmetric Solve_With_Lapack(const Vec &A, int n)
{
   // vectors starts as a copy of A because dsyev overwrites its matrix with the eigenvectors, and
   // A is symmetric, so row-major and column-major give dsyev the same matrix.
   Symmetric s{n, A, Vec(n), A, 0.0};
   // 64n is at least the 3n - 1 workspace dsyev needs for any n of 1 or more.
   int lwork = 64 * n, info = 0;
   Vec work(lwork);
   // The two trailing 1s are the hidden Fortran lengths of the "V" and "U" strings.
   dsyev_("V", "U", &n, s.vectors.data(), &n, s.eigenvalues.data(), work.data(), &lwork, &info, 1,
          1);
   // EXPECT rather than ASSERT, since an ASSERT cannot return from a function with a result; a
   // failure is recorded and the test goes on.
   EXPECT_EQ(info, 0);
   // LAPACK leaves eigenvector j in column-major column j, that is row j here.
   for (int i = 0; i < n; i++)
      for (int j = 0; j < i; j++) std::swap(s.vectors[i * n + j], s.vectors[j * n + i]);
   for (double v : A) s.norm = std::max(s.norm, std::fabs(v));
   return s;
}

Vec Random_Symmetric(std::mt19937 &rng, int n)
{
   std::uniform_real_distribution<double> uniform(-1.0, 1.0);
   Vec A(n * n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) A[i * n + j] = A[j * n + i] = uniform(rng);
   return A;
}

// V diag(lambda) V^T with an orthogonal V from LAPACK.
Vec With_Eigenvalues(std::mt19937 &rng, const Vec &lambda)
{
   int n = (int) lambda.size();
   // The eigenvectors of a random symmetric matrix serve as an orthogonal V, accurate to rounding.
   Vec V = Solve_With_Lapack(Random_Symmetric(rng, n), n).vectors;
   Vec A(n * n, 0.0);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
         for (int k = 0; k < n; k++) A[i * n + j] += V[i * n + k] * lambda[k] * V[j * n + k];
   // The sums for (i, j) and (j, i) multiply in a different order and can round apart, so the
   // upper triangle is copied from the lower one to keep A exactly symmetric.
   for (int i = 0; i < n; i++)
      for (int j = 0; j < i; j++) A[j * n + i] = A[i * n + j];
   return A;
}

// Random matrices of every order up to 12, and a few whose eigenvalues are
// repeated, clustered or spread over many magnitudes.
std::vector<Symmetric> Test_Matrices()
{
   // A fixed seed gives the same matrices on every run.
   std::mt19937 rng(20261216);
   std::vector<Symmetric> matrices;
   for (int n = 1; n <= 12; n++) matrices.push_back(Solve_With_Lapack(Random_Symmetric(rng, n), n));
   // Orders 6, 5 and 7: a triple and a double eigenvalue, a cluster 1e-10 wide, and magnitudes
   // from 1e-6 to 1e6 with a zero.
   for (const Vec &lambda : {Vec{3, 3, 3, -1, -1, 2}, Vec{1, 1 + 1e-10, 1 - 1e-10, 5, -5},
                             Vec{1e-6, 1e-3, 1, 1e3, 1e6, -1e2, 0}}) {
      int n = (int) lambda.size();
      matrices.push_back(Solve_With_Lapack(With_Eigenvalues(rng, lambda), n));
   }
   return matrices;
}

struct Decomposition {
   Vec diagonal, off_diagonal, U;
};

Decomposition Tridiagonalize(const Symmetric &s, const Storage &storage)
{
   int n = s.n;
   // off_diagonal gets n + 1 places; the bisection test reads the subdiagonal from places 1 to n -
   // 1.
   Decomposition t{Vec(n), Vec(n + 1), Vec(n * n)};
   // The matrix is passed in the storage's own layout, with that storage's selector.
   Vec A = storage.pack(s.A, n);
   EXPECT_EQ(Tridiagonalize_Symmetric_Matrix(A.data(), storage.selector, t.diagonal.data(),
                                             t.off_diagonal.data(), t.U.data(), n), 0);
   return t;
}

TEST(SymmetricEigenAgainstLapack, TridiagonalisationAndQL)
{
   for (const Symmetric &s : Test_Matrices())
      for (const Storage &storage : storages) {
         SCOPED_TRACE(testing::Message() << "order " << s.n << ", " << storage.name);
         const int n = s.n;
         Decomposition t = Tridiagonalize(s, storage);
         // After QL the diagonal holds the eigenvalues in no set order and U the matching
         // eigenvectors as columns.
         ASSERT_EQ(QL_Tridiagonal_Symmetric_Matrix(t.diagonal.data(), t.off_diagonal.data(),
                                                   t.U.data(), n, 30), 0);
         // The bound 8 n eps times the largest entry is about 2.1e-14 times norm for n = 12.
         EXPECT_LT(Absolute_Eigen_Residual(s.A, t.U, t.diagonal, n), 8 * n * DBL_EPSILON * s.norm);
         EXPECT_LT(Orthogonality_Error(t.U, n), 8 * n * DBL_EPSILON);
         // Sorting ascending lines the eigenvalues up with dsyev's order.
         Vec sorted = t.diagonal;
         std::sort(sorted.begin(), sorted.end());
         for (int k = 0; k < n; k++)
            EXPECT_NEAR(sorted[k], s.eigenvalues[k], 8 * n * DBL_EPSILON * s.norm);
      }
}

// Sorting moves each column with its eigenvalue: the residual stays small,
// and where eigenvalues are well apart the vectors are LAPACK's up to sign.
TEST(SymmetricEigenAgainstLapack, EigenvectorsStillMatchAfterSorting)
{
   for (const Symmetric &s : Test_Matrices())
      for (int selector : {1, -1}) {
         SCOPED_TRACE(testing::Message() << "order " << s.n << ", selector " << selector);
         const int n = s.n;
         Decomposition t = Tridiagonalize(s, storages[0]);
         ASSERT_EQ(QL_Tridiagonal_Symmetric_Matrix(t.diagonal.data(), t.off_diagonal.data(),
                                                   t.U.data(), n, 30), 0);
         Sort_Eigenvalues(t.diagonal.data(), t.U.data(), n, selector);
         EXPECT_LT(Absolute_Eigen_Residual(s.A, t.U, t.diagonal, n), 8 * n * DBL_EPSILON * s.norm);
         for (int j = 0; j < n; j++) {
            // Selector 1 sorts ascending like LAPACK, -1 descending; for n = 5, j = 0 then maps to
            // k = 4, the largest.
            int k = selector > 0 ? j : n - 1 - j;   // LAPACK's position
            EXPECT_NEAR(t.diagonal[j], s.eigenvalues[k], 8 * n * DBL_EPSILON * s.norm);
            double gap = INFINITY;
            // The gap is measured to both neighbours in LAPACK's ascending list.
            if (k > 0) gap = std::min(gap, s.eigenvalues[k] - s.eigenvalues[k - 1]);
            if (k < n - 1) gap = std::min(gap, s.eigenvalues[k + 1] - s.eigenvalues[k]);
            // Eigenvectors of repeated or close eigenvalues are not unique, so only well-separated
            // ones are compared.
            if (gap < 1e-3 * s.norm) continue;
            double dot = 0;
            for (int i = 0; i < n; i++) dot += t.U[i * n + j] * s.vectors[i * n + k];
            // Two unit eigenvectors of one simple eigenvalue agree up to sign, so their dot
            // product is plus or minus 1.
            EXPECT_NEAR(std::fabs(dot), 1.0, 1e-10);
         }
      }
}

TEST(SymmetricEigenAgainstLapack, BisectionAgainstDstebz)
{
   for (const Symmetric &s : Test_Matrices()) {
      SCOPED_TRACE(testing::Message() << "order " << s.n);
      int n = s.n;
      Decomposition t = Tridiagonalize(s, storages[0]);
      Vec ours(n);
      ASSERT_EQ(Givens_Bisection_Method(t.diagonal.data(), t.off_diagonal.data(), ours.data(), 0.0, n), 0);

      // dstebz takes the n - 1 subdiagonal entries alone; for n = 1, e is empty.
      Vec e(t.off_diagonal.begin() + 1, t.off_diagonal.begin() + n);
      Vec theirs(n), work(4 * n);
      std::vector<int> iblock(n), isplit(n), iwork(3 * n);
      // With range "A" the bounds and indices are not read, and an abstol of zero lets dstebz pick
      // its own tolerance.
      double unused = 0, abstol = 0;
      int none = 0, m = 0, nsplit = 0, info = 0;
      dstebz_("A", "E", &n, &unused, &unused, &none, &none, &abstol, t.diagonal.data(), e.data(),
              &m, &nsplit, theirs.data(), iblock.data(), isplit.data(), work.data(), iwork.data(),
              &info, 1, 1);
      ASSERT_EQ(info, 0);
      // Every one of the n eigenvalues must have been found.
      ASSERT_EQ(m, n);
      std::sort(theirs.begin(), theirs.end());
      for (int k = 0; k < n; k++) {
         EXPECT_NEAR(ours[k], theirs[k], 8 * n * DBL_EPSILON * s.norm);
         if (k > 0) {
            // The routine must return its eigenvalues ascending.
            EXPECT_GE(ours[k], ours[k - 1]);
         }
      }
   }
}

TEST(SymmetricEigenAgainstLapack, EveryEigenvalueLiesInTheGerschgorinIntervals)
{
   using Bounds = void (*)(const double *, int, double *, double *, int);
   // bounds[k] is paired with storages[k], so the two lists must stay in the same order.
   const Bounds bounds[] = {Gerschgorin_Symmetric, Gerschgorin_Symmetric_ut, Gerschgorin_Symmetric_lt};
   for (const Symmetric &s : Test_Matrices()) {
      const int n = s.n;
      Vec row_radius(n), col_radius(n);
      // Radii from the full matrix; for an exactly symmetric matrix the row and column sums agree,
      // checked at the end.
      Gerschgorin(s.A.data(), n, row_radius.data(), col_radius.data());
      for (int k = 0; k < 3; k++) {
         SCOPED_TRACE(testing::Message() << "order " << n << ", " << storages[k].name);
         Vec A = storages[k].pack(s.A, n), lower(n), upper(n);
         bounds[k](A.data(), n, lower.data(), upper.data(), 1);
         for (int i = 0; i < n; i++) {
            // Each interval must be ordered and the intervals sorted by their lower ends.
            EXPECT_LE(lower[i], upper[i]);
            if (i > 0) {
               EXPECT_LE(lower[i - 1], lower[i]);
            }
         }
         // LAPACK's eigenvalues carry their own rounding error.
         const double slack = 8 * n * DBL_EPSILON * s.norm;
         for (double lambda : s.eigenvalues) {
            bool inside = false, inside_rows = false;
            for (int i = 0; i < n; i++) {
               // Each eigenvalue must fall in at least one interval and in at least one row disc,
               // both widened by the slack.
               inside = inside || (lower[i] - slack <= lambda && lambda <= upper[i] + slack);
               double centre = s.A[i * n + i];
               inside_rows = inside_rows || std::fabs(lambda - centre) <= row_radius[i] + slack;
            }
            EXPECT_TRUE(inside) << lambda;
            EXPECT_TRUE(inside_rows) << lambda;
         }
      }
      EXPECT_EQ(row_radius, col_radius);
   }
}

// Matrices with one eigenvalue of largest magnitude, of either sign.
std::vector<Symmetric> Dominant_Matrices()
{
   std::mt19937 rng(7);
   std::vector<Symmetric> matrices;
   // Each spectrum has a single largest magnitude: 10, -8, 6, 2 and -1e3.
   for (const Vec &lambda : {Vec{10, 4, -3, 1, 0.5}, Vec{-8, 2, 3, -1}, Vec{6, 5, 1, -2, 0, 3, 2},
                             Vec{2, 1}, Vec{-1e3, 400, 1, -2, 250, 3}}) {
      int n = (int) lambda.size();
      matrices.push_back(Solve_With_Lapack(With_Eigenvalues(rng, lambda), n));
   }
   return matrices;
}

double Dominant(const Symmetric &s)
{
   // The eigenvalues are ascending, so the largest magnitude is at one end; {-8, 2, 3, -1} sorts
   // to -8 first, and |-8| > 3 picks -8.
   return std::fabs(s.eigenvalues.front()) > std::fabs(s.eigenvalues.back()) ? s.eigenvalues.front()
                                                                              : s.eigenvalues.back();
}

TEST(SymmetricEigenAgainstLapack, PowerMethodsFindTheDominantEigenpair)
{
   using PowerMethod = int (*)(const double *, int, double *, double *, double *, double, int);
   const PowerMethod methods[] = {Eigenvalue_Rayleigh_Method_ut, Eigenvalue_Rayleigh_Method_lt};
   for (const Symmetric &s : Dominant_Matrices())
      for (int k = 0; k < 2; k++) {
         SCOPED_TRACE(testing::Message() << "order " << s.n << ", " << storages[k + 1].name);
         const int n = s.n;
         // Packed upper and lower triangles, storages[1] and [2]; x starts as all ones and w is
         // the second vector buffer.
         Vec A = storages[k + 1].pack(s.A, n), w(n), x(n, 1.0);
         double eigenvalue = 0;
         int result = methods[k](A.data(), n, &eigenvalue, w.data(), x.data(), 1e-14, 10000);
         // A result below 1 means no convergence within 10000 steps.
         ASSERT_GE(result, 1);
         EXPECT_NEAR(eigenvalue, Dominant(s), 1e-10 * s.norm);
         // The test reads the eigenvector from w when the result is odd and from x when it is
         // even.
         const Vec &v = result % 2 ? w : x;
         // The Rayleigh quotient errs by about the square of the vector's error, so the vector is
         // held to a looser bound than the eigenvalue.
         EXPECT_LT(Eigenvector_Residual(s.A, v, eigenvalue, n), 1e-6 * s.norm);
      }
}

// Started near the dominant eigenvector, the quotient iteration settles on
// the dominant eigenpair, far faster than the power method.
TEST(SymmetricEigenAgainstLapack, QuotientMethodFindsTheEigenpairNearItsStart)
{
   for (const Symmetric &s : Dominant_Matrices()) {
      SCOPED_TRACE(testing::Message() << "order " << s.n);
      const int n = s.n;
      // k is LAPACK's index of the dominant eigenvalue, at one end of the ascending list.
      int k = std::fabs(s.eigenvalues.front()) > std::fabs(s.eigenvalues.back()) ? 0 : n - 1;
      Vec x(n);
      // A fixed cosine perturbation of 0.05 keeps the start near, but not on, the eigenvector.
      for (int i = 0; i < n; i++) x[i] = s.vectors[i * n + k] + 0.05 * std::cos(i + 1.0);
      double eigenvalue = 0;
      // x is updated in place and read afterwards as the eigenvector; at most 50 steps.
      int result = Eigenvalue_Rayleigh_Quotient_Method(s.A.data(), n, &eigenvalue, x.data(), 1e-14, 50);
      ASSERT_GE(result, 1);
      // Here the eigenvalue must match to rounding, tighter than for the power methods.
      EXPECT_NEAR(eigenvalue, Dominant(s), 8 * n * DBL_EPSILON * s.norm);
      EXPECT_LT(Eigenvector_Residual(s.A, x, eigenvalue, n), 1e-8 * s.norm);
   }
}

}  // namespace
