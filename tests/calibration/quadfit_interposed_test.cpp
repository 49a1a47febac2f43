// The library looks the eigenvalue routine up by name in the program that
// loads it, so this test supplies its own: the real routine (renamed at build
// time) with the results changed the way a different but valid routine, or a
// failing one, could return them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ellipsoid.h"
#include "quadfit.h"

extern "C" int Real_QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                                         double eigen_imag[], int n, int max_iteration_count);

namespace {

enum class Mode { kPassThrough, kNegateEigenvectors, kFailAtOnce };
Mode mode = Mode::kPassThrough;

} // namespace

extern "C" int QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                                    double eigen_imag[], int n, int max_iteration_count)
{
   if (mode == Mode::kFailAtOnce) return -1;
   const int status = Real_QR_Hessenberg_Matrix(H, S, eigen_real, eigen_imag, n,
                                                max_iteration_count);
   if (mode == Mode::kNegateEigenvectors)
      for (int k = 0; k < n * n; k++) S[k] = -S[k];
   return status;
}

namespace {

std::vector<double> FitWith(Mode m, std::vector<double> *bias_values = nullptr)
{
   std::vector<double> x, y, z;
   kEllipsoids[0].Points(200, x, y, z);
   mode = m;
   double *bias, *correction;
   quadfit(48.0, x.data(), y.data(), z.data(), (int)x.size(), &bias, &correction);
   mode = Mode::kPassThrough;
   std::vector<double> result(correction, correction + 9);
   if (bias_values) bias_values->assign(bias, bias + 3);
   free(bias);
   free(correction);
   return result;
}

TEST(QuadfitWithOtherEigenvectorSigns, GivesTheSameBits)
{
   std::vector<double> bias, negated_bias;
   const std::vector<double> correction = FitWith(Mode::kPassThrough, &bias);
   const std::vector<double> negated = FitWith(Mode::kNegateEigenvectors, &negated_bias);
   EXPECT_EQ(0, std::memcmp(correction.data(), negated.data(), 9 * sizeof(double)));
   EXPECT_EQ(0, std::memcmp(bias.data(), negated_bias.data(), 3 * sizeof(double)));
   EXPECT_TRUE(std::isfinite(correction[0]));
}

TEST(QuadfitWithFailingEigenproblem, ShowsNaNInsteadOfLeftoverMemory)
{
   for (int repeat = 0; repeat < 3; repeat++) {
      const std::vector<double> correction = FitWith(Mode::kFailAtOnce);
      for (int k = 0; k < 9; k++) EXPECT_TRUE(std::isnan(correction[k])) << k;
   }
}

} // namespace
