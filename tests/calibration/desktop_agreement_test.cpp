// The library and the desktop program fit the same measurements with separate
// code and separate linear algebra; they must agree to rounding.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calibration_fit.h"
#include "ellipsoid.h"
#include "quadfit.h"

namespace {

// Ignores results but turns every message RunCalibration shows into a test failure carrying its
// text, so any message the desktop program reports for these measurements fails the test.
class FailOnMessage : public CalibrationView {
public:
   void ShowResult(int, const std::string &) override {}
   void ShowMessage(const std::string &text) override { ADD_FAILURE() << text; }
};

// Writes one tab-separated line per point to a new temporary file and returns its path. The caller
// removes the file afterwards. %.17g lets each double be read back exactly, so both fits see
// identical values.
std::string WriteMeasurements(const std::vector<double> &x, const std::vector<double> &y,
                              const std::vector<double> &z)
{
   char path[] = "/tmp/agreement_XXXXXX";
   // mkstemp fills in the XXXXXX in path, so the returned path names the created file.
   FILE *file = fdopen(mkstemp(path), "w");
   for (size_t i = 0; i < x.size(); i++)
      std::fprintf(file, "%.17g\t%.17g\t%.17g\n", x[i], y[i], z[i]);
   std::fclose(file);
   return path;
}

// The parameter is the noise standard deviation as a share of each ellipsoid's first semi-axis.
class LibraryAndDesktop : public ::testing::TestWithParam<double> {};

TEST_P(LibraryAndDesktop, AgreeOnBiasAndCorrection)
{
   const double relative_noise = GetParam();
   for (const Ellipsoid &e : kEllipsoids) {
      std::vector<double> x, y, z;
      e.Points(400, x, y, z);
      // A fixed seed gives every run and ellipsoid the same noise sequence.
      std::mt19937 generator(12345);
      // For example, at 1e-2 the magnetometer's noise has a standard deviation of 0.48.
      std::normal_distribution<double> normal(0.0, relative_noise * e.semi_axes[0]);
      for (size_t i = 0; i < x.size(); i++) {
         x[i] += normal(generator);
         y[i] += normal(generator);
         z[i] += normal(generator);
      }

      double *bias, *correction;
      // The library hands back 3 bias and 9 correction values, row-major, which are freed below
      // with free.
      quadfit(47.5, x.data(), y.data(), z.data(), (int)x.size(), &bias, &correction);

      const std::string path = WriteMeasurements(x, y, z);
      CalibrationWorkArrays desktop;
      FailOnMessage view;
      // The field strength is passed as the text "47.5", the same value the library received.
      RunCalibration(desktop, "47.5", path, view);
      unlink(path.c_str());
      ASSERT_NE(desktop.m_pBias, nullptr);
      ASSERT_NE(desktop.m_pCorrection, nullptr);

      // Tolerances are relative. The bias scale is the larger of the first semi-axis and the
      // largest bias magnitude. For example, if the magnetometer's bias stays below 48, its
      // tolerance is 4.8e-8.
      double bias_scale = e.semi_axes[0], correction_scale = 0.0;
      for (int k = 0; k < 3; k++) bias_scale = std::fmax(bias_scale, std::fabs(bias[k]));
      for (int k = 0; k < 9; k++)
         correction_scale = std::fmax(correction_scale, std::fabs(correction[k]));
      for (int k = 0; k < 3; k++)
         EXPECT_NEAR(desktop.m_pBias[k], bias[k], 1e-9 * bias_scale) << e.name << " b" << k;
      // The desktop program keeps its matrices by columns, the library by rows.
      for (int row = 0; row < 3; row++)
         for (int col = 0; col < 3; col++)
            EXPECT_NEAR(desktop.m_pCorrection[row + 3 * col], correction[3 * row + col],
                        1e-9 * correction_scale)
               << e.name << " A^-1(" << row << "," << col << ")";
      // Each ellipsoid releases both programs' arrays before the next one allocates new ones.
      desktop.ReleaseWorkArrays();
      free(bias);
      free(correction);
   }
}

// Runs without noise and at 0.1 % and 1 % of the first semi-axis.
INSTANTIATE_TEST_SUITE_P(Noise, LibraryAndDesktop, ::testing::Values(0.0, 1e-3, 1e-2));

} // namespace
