// The eigenvalue pipeline against reference LAPACK dgeev on a table of
// matrices: same eigenvalues, pairs laid out as QR_Hessenberg_Matrix
// promises, and small residuals for every eigenvector.
#include <gtest/gtest.h>

#include <complex>
#include <ostream>
#include <string>

#include "eigen_residuals.h"
#include "matrix_routines.h"
#include "reference_lapack.h"

namespace {

using Eigenvalues = std::vector<std::complex<double>>;

Eigenvalues Lapack_Eigenvalues(const Matrix &A, int n)
{
   Matrix a(n * n);   // column-major copy
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) a[i + j * n] = A[i * n + j];
   std::vector<double> wr(n), wi(n);
   double dummy = 0.0, query = 0.0;
   int lwork = -1, info = 0, one = 1;
   dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one, &query,
          &lwork, &info, 1, 1);
   lwork = (int)query;
   std::vector<double> work(lwork);
   dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one,
          work.data(), &lwork, &info, 1, 1);
   EXPECT_EQ(info, 0);
   Eigenvalues w(n);
   for (int i = 0; i < n; i++) w[i] = {wr[i], wi[i]};
   return w;
}

// Largest distance from each of ours to a distinct nearest reference value.
double Eigenvalue_Mismatch(Eigenvalues ours, Eigenvalues ref)
{
   double worst = 0.0;
   for (const auto &z : ours) {
      size_t best = 0;
      for (size_t k = 1; k < ref.size(); k++)
         if (std::abs(ref[k] - z) < std::abs(ref[best] - z)) best = k;
      worst = std::max(worst, std::abs(ref[best] - z));
      ref.erase(ref.begin() + best);
   }
   return worst;
}

enum class Pipeline { Elementary, Orthogonal, Balanced };

struct Result {
   Matrix V;
   std::vector<double> er, ei;
   int status;
};

Result Our_Eigen(const Matrix &A, int n, Pipeline how)
{
   Result out{Matrix(n * n), std::vector<double>(n), std::vector<double>(n), 0};
   Matrix H = A;
   std::vector<double> scale(n);
   std::vector<int> perm(n + 2);
   if (how == Pipeline::Balanced) Balance_Matrix(H.data(), scale.data(), perm.data(), n);
   if (how == Pipeline::Orthogonal)
      Hessenberg_Form_Orthogonal(H.data(), out.V.data(), n);
   else
      Hessenberg_Form_Elementary(H.data(), out.V.data(), n);
   out.status = QR_Hessenberg_Matrix(H.data(), out.V.data(), out.er.data(), out.ei.data(), n, 100);
   if (how == Pipeline::Balanced)
      Balance_Matrix_Back_Transform(out.V.data(), scale.data(), perm.data(), n, n);
   return out;
}

struct Case {
   std::string name;
   int n;
   Matrix A;
   Eigenvalues known;   // exact eigenvalues where the case has them
   bool needs_balancing = false;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

Matrix Companion(const std::vector<double> &coeffs)   // monic, highest first
{
   int n = (int)coeffs.size() - 1;
   Matrix C(n * n, 0.0);
   for (int j = 0; j < n; j++) C[j] = -coeffs[j + 1];
   for (int i = 1; i < n; i++) C[i * n + i - 1] = 1.0;
   return C;
}

// Coefficients of the monic polynomial with the given roots (pairs whole).
std::vector<double> Poly(const Eigenvalues &roots)
{
   std::vector<std::complex<double>> p = {1.0};
   for (const auto &r : roots) {
      p.push_back(0.0);
      for (size_t k = p.size() - 1; k > 0; k--) p[k] -= r * p[k - 1];
   }
   std::vector<double> c;
   for (const auto &z : p) c.push_back(z.real());
   return c;
}

std::vector<Case> Cases()
{
   std::vector<Case> cases;
   for (int n = 2; n <= 12; n++)
      for (unsigned seed : {1u, 2u, 3u, 4u})
         cases.push_back({"random_n" + std::to_string(n) + "_s" + std::to_string(seed), n,
                          Random_Matrix(n, seed * 1000 + n), {}});
   const Eigenvalues roots[] = {
      {{1, 2}, {1, -2}, {3, 0}},
      {{-0.5, 0.5}, {-0.5, -0.5}, {0, 1}, {0, -1}, {2, 0}, {-3, 0}},
      {{0.25, 4}, {0.25, -4}, {1, 1}, {1, -1}, {-2, 3}, {-2, -3}, {0.5, 0}},
   };
   int k = 0;
   for (const auto &r : roots) cases.push_back({"companion" + std::to_string(k++), (int)r.size(),
                                                Companion(Poly(r)), r});
   cases.push_back({"upper_triangular", 4,
                    {3, 1, 4, 1, 0, -5, 9, 2, 0, 0, 6, 5, 0, 0, 0, 0.5},
                    {{3, 0}, {-5, 0}, {6, 0}, {0.5, 0}}});
   cases.push_back({"hessenberg", 5,
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 2, 3, 4, 5, 0, 0, 6, 7, 8, 0, 0, 0, 9, 1},
                    {}});
   cases.push_back({"zero_column", 4, {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 0, 2}, {}});
   cases.push_back({"jordan_block", 4, {2, 1, 0, 0, 0, 2, 1, 0, 0, 0, 2, 1, 0, 0, 0, 2},
                    {{2, 0}, {2, 0}, {2, 0}, {2, 0}}});
   cases.push_back({"cyclic_permutation", 5, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                              0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, {}});
   for (int n : {5, 9}) {
      // D·B·D⁻¹ with D spanning many orders of magnitude: balancing undoes it.
      Matrix B = Random_Matrix(n, 77 + n);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) B[i * n + j] *= ldexp(1.0, 6 * (i - j));
      cases.push_back({"badly_scaled_n" + std::to_string(n), n, B, {}, true});
   }
   return cases;
}

class EigenAgainstLapack
    : public ::testing::TestWithParam<std::tuple<Case, Pipeline>> {};

TEST_P(EigenAgainstLapack, SameEigenvaluesAndSmallResiduals)
{
   const Case &c = std::get<0>(GetParam());
   const Pipeline how = std::get<1>(GetParam());
   const int n = c.n;
   Result r = Our_Eigen(c.A, n, how);
   ASSERT_EQ(r.status, 0);

   Eigenvalues ours(n);
   for (int i = 0; i < n; i++) ours[i] = {r.er[i], r.ei[i]};
   const double norm = Largest_Magnitude(c.A);
   // A Jordan block's eigenvalues are exact here and in LAPACK; elsewhere a
   // defective eigenvalue would move by far more than 1e-10.
   EXPECT_LE(Eigenvalue_Mismatch(ours, Lapack_Eigenvalues(c.A, n)), 1e-10 * norm);
   if (!c.known.empty()) {
      EXPECT_LE(Eigenvalue_Mismatch(ours, c.known), 1e-10 * norm);
   }
   // Relative_Eigen_Residual also rejects a pair whose layout is not
   // (re + i·im, re − i·im) with the positive imaginary part first.
   EXPECT_LT(Relative_Eigen_Residual(c.A, r.V, r.er.data(), r.ei.data(), n), 1e-12);
}

// Every case through every pipeline, except that a badly scaled matrix is
// only accurate after balancing.
std::vector<std::tuple<Case, Pipeline>> Runs()
{
   std::vector<std::tuple<Case, Pipeline>> runs;
   for (const Case &c : Cases())
      for (Pipeline how : {Pipeline::Elementary, Pipeline::Orthogonal, Pipeline::Balanced})
         if (!c.needs_balancing || how == Pipeline::Balanced) runs.emplace_back(c, how);
   return runs;
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Case, Pipeline>> &info)
{
   static const char *pipelines[] = {"elementary", "orthogonal", "balanced"};
   return std::get<0>(info.param).name + "_" + pipelines[(int)std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Table, EigenAgainstLapack,
                         ::testing::ValuesIn(Runs()), Name);

}  // namespace
