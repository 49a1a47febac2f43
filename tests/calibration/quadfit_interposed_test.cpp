// The library looks the eigenvalue routine up by name in the program that
// loads it, so this test supplies its own: the real routine (renamed at build
// time) with the results changed the way a different but valid routine, or a
// failing one, could return them.
#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ellipsoid.h"
#include "quadfit.h"

extern "C" int Real_QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                                         double eigen_imag[], int n, int max_iteration_count);

namespace {

enum class Mode { kPassThrough, kNegateEigenvectors, kFailAtOnce, kStopAtLimit, kReportTie };
Mode mode = Mode::kPassThrough;

// Moves the eigenvalue with the largest real part, with its eigenvector, to
// index 0 and gives the last index the same real part, as a routine that
// orders its eigenvalues otherwise and meets a tie could.
void ReportTie(double *S, double eigen_real[], double eigen_imag[], int n)
{
   int j = 0;
   for (int i = 1; i < n; i++)
      if (eigen_real[i] > eigen_real[j]) j = i;
   std::swap(eigen_real[0], eigen_real[j]);
   std::swap(eigen_imag[0], eigen_imag[j]);
   for (int row = 0; row < n; row++) std::swap(S[row * n], S[row * n + j]);
   eigen_real[n - 1] = eigen_real[0];
}

} // namespace

extern "C" int QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                                    double eigen_imag[], int n, int max_iteration_count)
{
   // Only the eigenproblem of the reduced matrix (6 by 6) is changed.
   const Mode m = n == 6 ? mode : Mode::kPassThrough;
   if (m == Mode::kFailAtOnce) return -1;
   const int status = Real_QR_Hessenberg_Matrix(H, S, eigen_real, eigen_imag, n,
                                                m == Mode::kStopAtLimit ? 1 : max_iteration_count);
   if (m == Mode::kNegateEigenvectors)
      for (int k = 0; k < n * n; k++) S[k] = -S[k];
   if (m == Mode::kReportTie) ReportTie(S, eigen_real, eigen_imag, n);
   return status;
}

namespace {

struct Result {
   std::vector<double> bias, correction;
};

Result FitWith(Mode m)
{
   std::vector<double> x, y, z;
   kEllipsoids[0].Points(200, x, y, z);
   mode = m;
   double *bias, *correction;
   quadfit(48.0, x.data(), y.data(), z.data(), (int)x.size(), &bias, &correction);
   mode = Mode::kPassThrough;
   Result result{std::vector<double>(bias, bias + 3), std::vector<double>(correction, correction + 9)};
   free(bias);
   free(correction);
   return result;
}

bool SameBits(const Result &a, const Result &b)
{
   return std::memcmp(a.bias.data(), b.bias.data(), 3 * sizeof(double)) == 0 &&
          std::memcmp(a.correction.data(), b.correction.data(), 9 * sizeof(double)) == 0;
}

// Routines that differ from the real one in ways the fit must not notice.
TEST(QuadfitWithAnotherValidEigenroutine, GivesTheSameBits)
{
   const Result reference = FitWith(Mode::kPassThrough);
   ASSERT_TRUE(std::isfinite(reference.correction[0]));
   EXPECT_TRUE(SameBits(FitWith(Mode::kNegateEigenvectors), reference));
   // The first of equal largest real parts is taken.
   EXPECT_TRUE(SameBits(FitWith(Mode::kReportTie), reference));
}

TEST(QuadfitWithFailingEigenproblem, GivesNaNInEveryElement)
{
   for (Mode m : {Mode::kFailAtOnce, Mode::kStopAtLimit}) {
      const Result result = FitWith(m);
      for (double e : result.bias) EXPECT_TRUE(std::isnan(e));
      for (double e : result.correction) EXPECT_TRUE(std::isnan(e));
   }
}

} // namespace
