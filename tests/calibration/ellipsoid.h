// Noise-free measurements on known ellipsoids, for checking fits.
#ifndef TESTS_CALIBRATION_ELLIPSOID_H
#define TESTS_CALIBRATION_ELLIPSOID_H

#include <cmath>
#include <vector>

// (h - c)^T M (h - c) = 1 with M = R diag(1/a^2) R^T, R from three angles.
struct Ellipsoid {
   const char *name;
   double centre[3];
   double semi_axes[3];
   double angles[3];   // radians, about z, then y, then x

   // R diag(s) R^T, row-major.
   std::vector<double> Rotated(const double s[3]) const
   {
      const double cz = std::cos(angles[0]), sz = std::sin(angles[0]);
      const double cy = std::cos(angles[1]), sy = std::sin(angles[1]);
      const double cx = std::cos(angles[2]), sx = std::sin(angles[2]);
      const double Rz[9] = {cz, -sz, 0, sz, cz, 0, 0, 0, 1};
      const double Ry[9] = {cy, 0, sy, 0, 1, 0, -sy, 0, cy};
      const double Rx[9] = {1, 0, 0, 0, cx, -sx, 0, sx, cx};
      double Rzy[9], R[9];
      Product(Rzy, Rz, Ry);
      Product(R, Rzy, Rx);
      std::vector<double> out(9, 0.0);
      for (int i = 0; i < 3; i++)
         for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) out[i * 3 + j] += R[i * 3 + k] * s[k] * R[j * 3 + k];
      return out;
   }

   // field_norm * M^(1/2): the correction matrix a fit must find.
   std::vector<double> Correction(double field_norm) const
   {
      const double s[3] = {field_norm / semi_axes[0], field_norm / semi_axes[1],
                           field_norm / semi_axes[2]};
      return Rotated(s);
   }

   // count points c + M^(-1/2) u, the u spread evenly over the unit sphere.
   void Points(int count, std::vector<double> &x, std::vector<double> &y,
               std::vector<double> &z) const
   {
      const std::vector<double> S = Rotated(semi_axes);
      const double golden_angle = M_PI * (3.0 - std::sqrt(5.0));
      x.resize(count);
      y.resize(count);
      z.resize(count);
      for (int i = 0; i < count; i++) {
         const double uz = 1.0 - 2.0 * (i + 0.5) / count;
         const double radius = std::sqrt(1.0 - uz * uz);
         const double u[3] = {radius * std::cos(golden_angle * i),
                              radius * std::sin(golden_angle * i), uz};
         double *out[3] = {&x[i], &y[i], &z[i]};
         for (int r = 0; r < 3; r++)
            *out[r] = centre[r] + S[r * 3] * u[0] + S[r * 3 + 1] * u[1] + S[r * 3 + 2] * u[2];
      }
   }

 private:
   static void Product(double *C, const double *A, const double *B)
   {
      for (int i = 0; i < 3; i++)
         for (int j = 0; j < 3; j++) {
            C[i * 3 + j] = 0.0;
            for (int k = 0; k < 3; k++) C[i * 3 + j] += A[i * 3 + k] * B[k * 3 + j];
         }
   }
};

// Distinct semi-axes within a factor of two, tilted so that M has nonzero
// off-diagonal elements.
inline const Ellipsoid kEllipsoids[] = {
   {"magnetometer", {12.5, -30.0, 7.25}, {48.0, 55.0, 61.0}, {0.3, -0.2, 0.5}},
   {"accelerometer", {-0.12, 0.05, 0.31}, {9.5, 10.4, 11.9}, {-0.7, 0.4, 0.1}},
   {"far_off_centre", {400.0, 250.0, -310.0}, {80.0, 120.0, 100.0}, {1.1, 0.6, -0.9}},
   {"small_tilt", {0.0, 0.0, 0.0}, {1.0, 1.3, 1.7}, {0.05, 0.02, -0.03}},
};

#endif
