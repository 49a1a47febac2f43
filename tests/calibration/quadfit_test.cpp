#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "ellipsoid.h"
#include "quadfit.h"

namespace {

struct Fit {
   std::vector<double> bias, correction;
};

Fit RunQuadfit(double field_norm, std::vector<double> &x, std::vector<double> &y,
               std::vector<double> &z)
{
   double *bias = nullptr, *correction = nullptr;
   quadfit(field_norm, x.data(), y.data(), z.data(), (int)x.size(), &bias, &correction);
   EXPECT_NE(bias, nullptr);
   EXPECT_NE(correction, nullptr);
   Fit fit{std::vector<double>(bias, bias + 3), std::vector<double>(correction, correction + 9)};
   free(bias);
   free(correction);
   return fit;
}

class QuadfitOnEllipsoid : public ::testing::TestWithParam<Ellipsoid> {};

TEST_P(QuadfitOnEllipsoid, FindsCentreAndSquareRootAndCalibratesToTheFieldNorm)
{
   const Ellipsoid &e = GetParam();
   const double field_norm = 50.0;
   std::vector<double> x, y, z;
   e.Points(300, x, y, z);
   const Fit fit = RunQuadfit(field_norm, x, y, z);

   const double scale = e.semi_axes[0] + std::fabs(e.centre[0]) + std::fabs(e.centre[1]) +
                        std::fabs(e.centre[2]);
   for (int k = 0; k < 3; k++) EXPECT_NEAR(fit.bias[k], e.centre[k], 1e-9 * scale) << k;
   const std::vector<double> expected = e.Correction(field_norm);
   for (int k = 0; k < 9; k++)
      EXPECT_NEAR(fit.correction[k], expected[k], 1e-9 * std::fabs(expected[0])) << k;

   for (size_t i = 0; i < x.size(); i++) {
      double cx = x[i], cy = y[i], cz = z[i];
      ecorrect(fit.correction.data(), fit.bias.data(), &cx, &cy, &cz);
      EXPECT_NEAR(std::sqrt(cx * cx + cy * cy + cz * cz), field_norm, 1e-9 * field_norm) << i;
   }
}

INSTANTIATE_TEST_SUITE_P(Table, QuadfitOnEllipsoid, ::testing::ValuesIn(kEllipsoids),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Quadfit, ConcurrentFitsMatchSequentialOnes)
{
   const int count = (int)(sizeof kEllipsoids / sizeof kEllipsoids[0]);
   std::vector<std::vector<double>> xs(count), ys(count), zs(count);
   std::vector<Fit> sequential(count), concurrent(count);
   for (int k = 0; k < count; k++) {
      kEllipsoids[k].Points(500 + 100 * k, xs[k], ys[k], zs[k]);
      sequential[k] = RunQuadfit(9.81, xs[k], ys[k], zs[k]);
   }
   for (int round = 0; round < 5; round++) {
      std::vector<std::thread> threads;
      for (int k = 0; k < count; k++)
         threads.emplace_back([&, k] { concurrent[k] = RunQuadfit(9.81, xs[k], ys[k], zs[k]); });
      for (auto &t : threads) t.join();
      for (int k = 0; k < count; k++) {
         EXPECT_EQ(0, std::memcmp(concurrent[k].bias.data(), sequential[k].bias.data(),
                                  3 * sizeof(double)));
         EXPECT_EQ(0, std::memcmp(concurrent[k].correction.data(),
                                  sequential[k].correction.data(), 9 * sizeof(double)));
      }
   }
}

TEST(Quadfit, NoMeasurementsGivesNullResults)
{
   double x = 1.0, y = 2.0, z = 3.0;
   for (int n : {0, -1, -2147483647 - 1}) {
      double *bias = &x, *correction = &y;
      quadfit(1.0, &x, &y, &z, n, &bias, &correction);
      EXPECT_EQ(bias, nullptr) << n;
      EXPECT_EQ(correction, nullptr) << n;
   }
}

struct CorrectCase {
   const char *name;
   double correction[9];
   double bias[3];
   double h[3];
   double expected[3];
};

const CorrectCase kCorrectCases[] = {
   {"identity_zero_bias_unchanged", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0},
    {-3.5, 0.25, 1e300}, {-3.5, 0.25, 1e300}},
   {"identity_subtracts_bias", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, 3}, {5, 5, 5}, {4, 3, 2}},
   {"bias_before_product", {2, 1, 0, 0, 3, 0, 1, 0, -1}, {1, -1, 2}, {2, 1, 4}, {4, 6, -1}},
};

TEST(Ecorrect, Table)
{
   for (const CorrectCase &c : kCorrectCases) {
      double h[3] = {c.h[0], c.h[1], c.h[2]};
      ecorrect(c.correction, c.bias, &h[0], &h[1], &h[2]);
      for (int k = 0; k < 3; k++) EXPECT_EQ(h[k], c.expected[k]) << c.name << " " << k;
   }
}

TEST(Ecorrect, ReadsEveryComponentBeforeWritingAny)
{
   // x and y share one place: the result must come from the input (v, v, z).
   const double correction[9] = {1, 2, 0, 0, 1, 0, 0, 0, 1};
   const double bias[3] = {0, 0, 0};
   double shared = 3.0, z = 5.0;
   ecorrect(correction, bias, &shared, &shared, &z);
   EXPECT_EQ(shared, 3.0);   // row 2 of the product, written last
   EXPECT_EQ(z, 5.0);
   double v[3] = {3.0, 4.0, 5.0};
   ecorrect(correction, bias, &v[0], &v[1], &v[2]);
   EXPECT_EQ(v[0], 11.0);
}

} // namespace
