// Sets of raw measurements for both fits: ones that determine an ellipsoid
// and ones that do not. They are made with +, -, *, / and sqrt alone, which
// round the same way in every flavour, so each set is the same to the bit in
// the native and the 32-bit build.
#ifndef TESTS_CALIBRATION_MEASUREMENT_SETS_H
#define TESTS_CALIBRATION_MEASUREMENT_SETS_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "ellipsoid_rule.h"

struct Measurements {
   std::vector<double> x, y, z;

   void Add(double hx, double hy, double hz)
   {
      x.push_back(hx);
      y.push_back(hy);
      z.push_back(hz);
   }
   int Count() const { return (int)x.size(); }
   RawReadings Readings() const { return {x.data(), y.data(), z.data(), 1, 1.0}; }

   // One line of three numbers per measurement, exact on reading back.
   std::string Text() const
   {
      std::string text;
      char line[100];
      for (size_t i = 0; i < x.size(); i++) {
         std::snprintf(line, sizeof line, "%.17g\t%.17g\t%.17g\n", x[i], y[i], z[i]);
         text += line;
      }
      return text;
   }
};

// A 64-bit linear congruential generator: the same numbers everywhere.
class Sequence {
 public:
   explicit Sequence(uint64_t seed) : m_state(seed) {}
   // Uniform in [0, 1).
   double Uniform()
   {
      m_state = m_state * 6364136223846793005u + 1442695040888963407u;
      return (double)(m_state >> 11) * (1.0 / 9007199254740992.0);
   }
   // Mean 0, standard deviation 1 (a sum of twelve uniforms).
   double Normal()
   {
      double sum = -6.0;
      for (int k = 0; k < 12; k++) sum += Uniform();
      return sum;
   }
   // A unit vector, uniformly distributed in direction.
   void Direction(double u[3])
   {
      double length2;
      do {
         for (int k = 0; k < 3; k++) u[k] = 2.0 * Uniform() - 1.0;
         length2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
      } while (length2 > 1.0 || length2 < 1e-6);
      const double length = std::sqrt(length2);
      for (int k = 0; k < 3; k++) u[k] /= length;
   }

 private:
   uint64_t m_state;
};

// How a sensor was turned while it recorded: the field's direction in the
// sensor's frame for reading i, from the sequence's random numbers.
enum class Turning {
   kEverywhere,   // every orientation
   kHemisphere,   // the field never below the sensor's xy plane
   kBand,         // within +-20 degrees of the xy plane
   kThreeRings,   // about x, y and z in turn
   kOneAxis,      // about z only
   kAtRest,       // not at all
   kShortSwing,   // about z, 0.1 radians a reading, wobbling by +-1 degree
   kSwing,        // about z, 0.1 radians a reading, wobbling by +-10 degrees
   kAircraft,     // an aircraft's turns, roll and pitch within +-10 degrees,
                  // under a field 60 degrees below the horizon
};

inline void Normalise(double u[3])
{
   const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
   for (int k = 0; k < 3; k++) u[k] /= length;
}

inline void Direction(Turning turning, Sequence &sequence, int i, double u[3])
{
   const double degree = M_PI / 180.0;
   switch (turning) {
   case Turning::kEverywhere: sequence.Direction(u); return;
   case Turning::kHemisphere:
      sequence.Direction(u);
      u[2] = std::fabs(u[2]);
      return;
   case Turning::kBand:
      do sequence.Direction(u);
      while (std::fabs(u[2]) > std::sin(20 * degree));
      return;
   case Turning::kThreeRings:
   case Turning::kOneAxis:
      sequence.Direction(u);
      u[turning == Turning::kOneAxis ? 2 : i % 3] = 0.0;
      Normalise(u);
      return;
   case Turning::kAtRest:
      u[0] = 0.6;
      u[1] = 0.0;
      u[2] = 0.8;
      return;
   case Turning::kShortSwing:
   case Turning::kSwing: {
      const double limit = (turning == Turning::kSwing ? 10 : 1) * degree;
      const double wobble = limit * (2 * sequence.Uniform() - 1);
      u[0] = std::cos(0.1 * i) * std::cos(wobble);
      u[1] = std::sin(0.1 * i) * std::cos(wobble);
      u[2] = std::sin(wobble);
      return;
   }
   case Turning::kAircraft: {
      const double heading = 0.05 * i, roll = 10 * degree * (2 * sequence.Uniform() - 1),
                   pitch = 10 * degree * (2 * sequence.Uniform() - 1), dip = 60 * degree;
      // The field turned into the aircraft's frame: heading, pitch, roll.
      const double f[3] = {std::cos(heading) * std::cos(dip), -std::sin(heading) * std::cos(dip),
                           std::sin(dip)};
      const double g[3] = {std::cos(pitch) * f[0] - std::sin(pitch) * f[2], f[1],
                           std::sin(pitch) * f[0] + std::cos(pitch) * f[2]};
      u[0] = g[0];
      u[1] = std::cos(roll) * g[1] + std::sin(roll) * g[2];
      u[2] = -std::sin(roll) * g[1] + std::cos(roll) * g[2];
      return;
   }
   }
}

// The ellipsoid (h - c)^T M (h - c) = 1, M = R diag(1/a^2) R^T, with the
// rotation R of the unit quaternion along (qw, qx, qy, qz).
struct EllipsoidShape {
   double centre[3];
   double semi_axes[3];
   double quaternion[4];

   // R diag(s) R^T, row-major.
   void Rotated(const double s[3], double out[9]) const
   {
      double w = quaternion[0], a = quaternion[1], b = quaternion[2], c = quaternion[3];
      const double length = std::sqrt(w * w + a * a + b * b + c * c);
      w /= length;
      a /= length;
      b /= length;
      c /= length;
      const double R[9] = {1 - 2 * (b * b + c * c), 2 * (a * b - c * w),     2 * (a * c + b * w),
                           2 * (a * b + c * w),     1 - 2 * (a * a + c * c), 2 * (b * c - a * w),
                           2 * (a * c - b * w),     2 * (b * c + a * w),     1 - 2 * (a * a + b * b)};
      for (int i = 0; i < 3; i++)
         for (int j = 0; j < 3; j++) {
            out[i * 3 + j] = 0.0;
            for (int k = 0; k < 3; k++) out[i * 3 + j] += R[i * 3 + k] * s[k] * R[j * 3 + k];
         }
   }

   // field_norm * M^(1/2), row-major: the correction matrix of a fit.
   void Correction(double field_norm, double out[9]) const
   {
      const double s[3] = {field_norm / semi_axes[0], field_norm / semi_axes[1],
                           field_norm / semi_axes[2]};
      Rotated(s, out);
   }

   // count measurements c + M^(-1/2) u for random unit vectors u, each
   // component then moved by noise times a normal deviate.
   Measurements Points(int count, uint64_t seed, double noise = 0.0) const
   {
      return Turned(count, seed, noise, [](Sequence &s, int, double u[3]) { s.Direction(u); });
   }

   // The same for the directions u that a sensor turned so gives; noise is
   // a fraction of the mean semi-axis here.
   Measurements Turned(int count, uint64_t seed, double relative_noise, Turning turning) const
   {
      const double mean_axis = (semi_axes[0] + semi_axes[1] + semi_axes[2]) / 3.0;
      return Turned(count, seed, relative_noise * mean_axis,
                    [turning](Sequence &s, int i, double u[3]) { Direction(turning, s, i, u); });
   }

 private:
   template <typename Directions>
   Measurements Turned(int count, uint64_t seed, double noise, Directions direction) const
   {
      double S[9];
      Rotated(semi_axes, S);
      Sequence sequence(seed);
      Measurements m;
      for (int i = 0; i < count; i++) {
         double u[3], h[3];
         direction(sequence, i, u);
         for (int r = 0; r < 3; r++)
            h[r] = centre[r] + S[r * 3] * u[0] + S[r * 3 + 1] * u[1] + S[r * 3 + 2] * u[2];
         if (noise != 0.0)
            for (int r = 0; r < 3; r++) h[r] += noise * sequence.Normal();
         m.Add(h[0], h[1], h[2]);
      }
      return m;
   }
};

inline const EllipsoidShape kTiltedEllipsoid = {
   {12.5, -30.0, 7.25}, {48.0, 55.0, 61.0}, {0.9, 0.2, -0.3, 0.25}};

// Measurements in a file of three numbers a line.
inline Measurements ReadMeasurements(const std::string &path)
{
   Measurements m;
   if (FILE *file = std::fopen(path.c_str(), "r")) {
      double x, y, z;
      while (std::fscanf(file, "%lf %lf %lf", &x, &y, &z) == 3) m.Add(x, y, z);
      std::fclose(file);
   }
   return m;
}

// n readings on a ring of radius 48 about (3, -2, 7) in the plane z = 7, the
// sensor turned about one axis only; noise moves each reading out of the
// plane by that fraction of the radius times a normal deviate.
inline Measurements Ring(int n, double noise)
{
   Sequence sequence(7);
   Measurements m;
   for (int i = 0; i < n; i++) {
      double u[3];
      sequence.Direction(u);
      const double length = std::sqrt(u[0] * u[0] + u[1] * u[1]);
      m.Add(3.0 + 48.0 * u[0] / length, -2.0 + 48.0 * u[1] / length,
            7.0 + noise * 48.0 * sequence.Normal());
   }
   return m;
}

// A set whose fit must succeed.
struct FittableSet {
   const char *name;
   double field_norm;
   Measurements (*make)();
};

inline void PrintTo(const FittableSet &set, std::ostream *os) { *os << set.name; }

inline std::string SamplePath()
{
   return std::string(VEXOR_SOURCE_DIR) + "/samples/magnetometer.txt";
}

inline const FittableSet kFittableSets[] = {
   {"nine_on_tilted_ellipsoid", 48.0, [] { return kTiltedEllipsoid.Points(9, 1); }},
   {"ten_on_tilted_ellipsoid", 48.0, [] { return kTiltedEllipsoid.Points(10, 2); }},
   {"sample_file", 48.0, [] { return ReadMeasurements(SamplePath()); }},
   {"noisy_near_sphere", 50.0,
    [] {
       const EllipsoidShape s = {{-4.0, 6.5, 2.0}, {50.0, 50.05, 50.1}, {0.7, -0.3, 0.5, 0.1}};
       return s.Points(300, 3, 0.05);
    }},
   {"noisy_small_near_sphere", 1.0,
    [] {
       const EllipsoidShape s = {{0.02, -0.01, 0.03}, {1.0, 1.001, 0.999}, {1.0, 0.0, 0.0, 0.0}};
       return s.Points(400, 4, 0.001);
    }},
   {"centre_fifty_radii_out", 2.0,
    [] {
       const EllipsoidShape s = {{60.0, -70.0, 40.0}, {2.0, 2.3, 2.6}, {0.2, 0.9, -0.4, 0.3}};
       return s.Points(200, 5);
    }},
   {"accelerometer", 9.80665,
    [] {
       const EllipsoidShape s = {{0.1, -0.2, 0.05}, {9.7, 9.9, 10.2}, {0.95, 0.1, 0.2, -0.05}};
       return s.Points(500, 6, 0.01);
    }},
   // Flattened 1 : 2 : 2 without noise, at the constraint's edge: whether
   // the least-squares quadric is taken turns on rounding.
   {"flattened_one_two_two", 48.0,
    [] {
       const EllipsoidShape s = {{12.0, -30.0, 7.0}, {24.0, 48.0, 48.0}, {0.7, -0.3, 0.5, 0.1}};
       return s.Points(100, 11);
    }},
};

// A fit's results on a fittable set, bit for bit: bias, then correction
// matrix in the fit's own layout.
struct PinnedFit {
   const char *name;
   double bias[3];
   double correction[9];
};

template <size_t N>
const PinnedFit *FindPinned(const PinnedFit (&table)[N], const char *name)
{
   for (const PinnedFit &pinned : table)
      if (std::string(pinned.name) == name) return &pinned;
   return nullptr;
}

// A set from which no ellipsoid can be determined, and why (the desktop
// program names the cause).
struct UnfittableSet {
   const char *name;
   Measurements (*make)();
   Refusal cause;
};

inline void PrintTo(const UnfittableSet &set, std::ostream *os) { *os << set.name; }

inline const UnfittableSet kUnfittableSets[] = {
   {"all_equal",
    [] {
       Measurements m;
       for (int i = 0; i < 50; i++) m.Add(1.0, 2.0, 3.0);
       return m;
    },
    Refusal::kTooFewReadings},
   {"on_a_line",
    [] {
       Measurements m;
       for (int i = 0; i < 50; i++) m.Add(1.0 + 0.5 * i, 2.0 - 0.25 * i, 3.0 + i);
       return m;
    },
    Refusal::kNoThickerThanNoise},
   {"ring", [] { return Ring(300, 0.0); }, Refusal::kNoThickerThanNoise},
   {"noisy_ring", [] { return Ring(300, 1e-3); }, Refusal::kNoThickerThanNoise},
   {"no_readings", [] { return Measurements(); }, Refusal::kTooFewReadings},
   {"one_reading", [] { return kTiltedEllipsoid.Points(1, 8); }, Refusal::kTooFewReadings},
   {"five_readings", [] { return kTiltedEllipsoid.Points(5, 8); }, Refusal::kTooFewReadings},
   {"eight_readings", [] { return kTiltedEllipsoid.Points(8, 8); }, Refusal::kTooFewReadings},
   // Nine readings in all, but only eight distinct.
   {"eight_distinct_of_nine",
    [] {
       Measurements m = kTiltedEllipsoid.Points(8, 9);
       m.Add(m.x[3], m.y[3], m.z[3]);
       return m;
    },
    Refusal::kTooFewReadings},
};

#endif
