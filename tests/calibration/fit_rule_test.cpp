// What both fits make of recordings like real ones: which they refuse, which
// they calibrate, and how accurately at any units and offset. The desktop fit
// is built natively only; libquadfit runs in every flavour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "measurement_sets.h"
#include "quadfit.h"

#ifdef VEXOR_WITH_DESKTOP_FIT
#include <unistd.h>

#include <cstdio>

#include "calibration_fit.h"
#endif

namespace {

// A fit's outcome, the correction matrix row-major; the desktop fit names
// the cause of a refusal in its message.
struct Calibration {
   bool calibrated;
   double bias[3];
   double correction[9];
   std::string message;
};

// Refused, and by the desktop fit with the message for the cause.
void ExpectRefused(const Calibration &c, Refusal cause, const char *fit)
{
   EXPECT_FALSE(c.calibrated) << fit;
#ifdef VEXOR_WITH_DESKTOP_FIT
   if (std::string(fit) == "desktop") {
      EXPECT_EQ(c.message, RefusalMessage(cause));
   }
#else
   (void)cause;
#endif
}

// Refused, and by the desktop fit with the message that names the line of
// the file (a reading far off, lines of zeros) or the axis held at its
// limit and its value (saturated).
void ExpectRefusedNaming(const Calibration &c, Refusal cause, long long line,
                         Saturation saturation, const char *fit)
{
   EXPECT_FALSE(c.calibrated) << fit;
#ifdef VEXOR_WITH_DESKTOP_FIT
   if (std::string(fit) == "desktop") {
      EXPECT_EQ(c.message, cause == Refusal::kFarOff      ? FarOffMessage(line)
                           : cause == Refusal::kDropout   ? DropoutMessage(line)
                           : cause == Refusal::kSaturated ? SaturatedMessage(saturation)
                                                          : RefusalMessage(cause));
   }
#else
   (void)cause;
   (void)line;
   (void)saturation;
#endif
}

Calibration ByLibrary(double field_norm, const Measurements &m)
{
   Calibration c = {};
   double *bias, *correction;
   quadfit(field_norm, m.x.data(), m.y.data(), m.z.data(), m.Count(), &bias, &correction);
   if (!bias || !correction) {
      ADD_FAILURE() << "quadfit gave null results";
      return c;
   }
   c.calibrated = !std::isnan(bias[0]);
   for (int k = 0; k < 3; k++) c.bias[k] = bias[k];
   for (int k = 0; k < 9; k++) c.correction[k] = correction[k];
   free(bias);
   free(correction);
   return c;
}

#ifdef VEXOR_WITH_DESKTOP_FIT
class KeepMessage : public CalibrationView {
public:
   void ShowResult(int, const std::string &) override {}
   void ShowMessage(const std::string &text) override { message = text; }
   std::string message;
};

Calibration ByDesktop(double field_norm, const Measurements &m)
{
   char path[] = "/tmp/fit_rule_XXXXXX";
   FILE *file = fdopen(mkstemp(path), "w");
   std::fputs(m.Text().c_str(), file);
   std::fclose(file);
   char text[40];
   std::snprintf(text, sizeof text, "%.17g", field_norm);
   CalibrationWorkArrays arrays;
   KeepMessage view;
   RunCalibration(arrays, text, path, view);
   unlink(path);

   Calibration c = {};
   c.calibrated = view.message.empty();
   c.message = view.message;
   if (c.calibrated) {
      for (int k = 0; k < 3; k++) c.bias[k] = arrays.m_pBias[k];
      // The desktop program keeps its matrices by columns.
      for (int row = 0; row < 3; row++)
         for (int col = 0; col < 3; col++)
            c.correction[row * 3 + col] = arrays.m_pCorrection[row + 3 * col];
   }
   arrays.ReleaseWorkArrays();
   return c;
}
#endif

struct FitUnderTest {
   const char *name;
   Calibration (*run)(double field_norm, const Measurements &m);
};

const FitUnderTest kFits[] = {
   {"libquadfit", ByLibrary},
#ifdef VEXOR_WITH_DESKTOP_FIT
   {"desktop", ByDesktop},
#endif
};

// The largest error of the calibrated lengths of m, relative to the field norm.
double WorstLengthError(const Calibration &c, const Measurements &m, double field_norm)
{
   double worst = 0.0;
   for (int i = 0; i < m.Count(); i++) {
      const double d[3] = {m.x[i] - c.bias[0], m.y[i] - c.bias[1], m.z[i] - c.bias[2]};
      double length2 = 0.0;
      for (int r = 0; r < 3; r++) {
         const double h = c.correction[r * 3] * d[0] + c.correction[r * 3 + 1] * d[1] +
                          c.correction[r * 3 + 2] * d[2];
         length2 += h * h;
      }
      worst = std::fmax(worst, std::fabs(std::sqrt(length2) - field_norm) / field_norm);
   }
   return worst;
}

// A magnetometer's ellipsoid in counts, tilted, its centre moved by the
// given number of radii from the origin, all of it scaled by scale.
EllipsoidShape Magnetometer(double offset_radii, double scale = 1.0)
{
   EllipsoidShape shape = {{0, 0, 0}, {480.0, 520.0, 555.0}, {0.9, 0.2, -0.3, 0.25}};
   const double direction[3] = {0.6, -0.48, 0.64};
   for (int k = 0; k < 3; k++) {
      shape.semi_axes[k] *= scale;
      shape.centre[k] = (offset_radii * direction[k] + 0.05 * (k + 1)) * 520.0 * scale;
   }
   return shape;
}

struct Recording {
   std::string name;
   Turning turning;
   int count;
   double relative_noise;
   double offset_radii;
};

void PrintTo(const Recording &r, std::ostream *os) { *os << r.name; }

Measurements Record(const Recording &r)
{
   return Magnetometer(r.offset_radii).Turned(r.count, 17 + r.count, r.relative_noise, r.turning);
}

std::string Named(const char *what, double noise, int count)
{
   char name[80];
   std::snprintf(name, sizeof name, "%s_noise_%g_of_%d", what, noise, count);
   for (char *p = name; *p; p++)
      if (*p == '.' || *p == '-') *p = '_';
   return name;
}

// Readings that are no thicker than their noise.
std::vector<Recording> RefusedRecordings()
{
   std::vector<Recording> refused;
   for (double noise : {1e-4, 1e-3, 1e-2})
      for (int count : {30, 500})
         refused.push_back({Named("one_axis", noise, count), Turning::kOneAxis, count, noise, 3.0});
   for (double noise : {1e-3, 1e-2}) {
      refused.push_back({Named("at_rest", noise, 30), Turning::kAtRest, 30, noise, 3.0});
      refused.push_back({Named("at_rest", noise, 3000), Turning::kAtRest, 3000, noise, 3.0});
   }
   // The first dozen readings of a swing, fifty radii from the origin.
   refused.push_back({"short_swing_first_12", Turning::kShortSwing, 12, 3e-3, 50.0});
   return refused;
}

// Readings that cover orientations well enough, some of them noisy.
std::vector<Recording> CalibratedRecordings()
{
   std::vector<Recording> calibrated;
   const struct {
      const char *name;
      Turning turning;
   } coverages[] = {{"everywhere", Turning::kEverywhere},
                    {"hemisphere", Turning::kHemisphere},
                    {"three_rings", Turning::kThreeRings},
                    {"band_of_20_degrees", Turning::kBand}};
   for (const auto &coverage : coverages)
      for (double noise : {0.0, 1e-3, 1e-2})
         for (int count : {30, 500})
            calibrated.push_back(
               {Named(coverage.name, noise, count), coverage.turning, count, noise, 3.0});
   // A hobby magnetometer swung mostly about one axis, 50 radii from the
   // origin; an aircraft's turns; a noisy sensor turned everywhere.
   calibrated.push_back({"hobby_swing_243", Turning::kSwing, 243, 3e-3, 50.0});
   calibrated.push_back({"aircraft_turns", Turning::kAircraft, 1000, 3e-3, 0.5});
   calibrated.push_back({"noisy_everywhere", Turning::kEverywhere, 300, 6e-2, 0.5});
   return calibrated;
}

class Refused : public testing::TestWithParam<Recording> {};

TEST_P(Refused, ByBothFits)
{
   const Measurements m = Record(GetParam());
   for (const FitUnderTest &fit : kFits)
      ExpectRefused(fit.run(48.0, m), Refusal::kNoThickerThanNoise, fit.name);
}

INSTANTIATE_TEST_SUITE_P(Table, Refused, testing::ValuesIn(RefusedRecordings()),
                         [](const auto &info) { return info.param.name; });

class Calibrated : public testing::TestWithParam<Recording> {};

TEST_P(Calibrated, ByBothFits)
{
   const Recording &r = GetParam();
   const Measurements m = Record(r);
   for (const FitUnderTest &fit : kFits) {
      const Calibration c = fit.run(48.0, m);
      ASSERT_TRUE(c.calibrated) << fit.name;
      // Without noise, the readings themselves come out at the field norm.
      if (r.relative_noise == 0.0) {
         EXPECT_LT(WorstLengthError(c, m, 48.0), 1e-6) << fit.name;
      }
   }
}

INSTANTIATE_TEST_SUITE_P(Table, Calibrated, testing::ValuesIn(CalibratedRecordings()),
                         [](const auto &info) { return info.param.name; });

// Readings whose fitted quadric is no ellipsoid, by either of the fit's two
// tests: its matrix Q (an eigenvalue of Q far below the others) or its r^2
// (not positive). A constrained quadric with a positive eigenvalue of the fit
// is an ellipsoid with r^2 the mean of (h - b)^T Q (h - b) over the readings,
// so only readings that lie exactly on a quadric with a singular Q get here;
// for a paraboloid rounding decides which of the two tests it fails. Readings
// near a plane are thin, the others a shape. The desktop fit reaches the
// tests named here (checked by hand); libquadfit refuses them all.
struct NoEllipsoid {
   const char *name;
   Measurements (*make)();
   Refusal cause;
};

void PrintTo(const NoEllipsoid &s, std::ostream *os) { *os << s.name; }

// Readings exactly on a cylinder of radius 500 about the z axis: Q has a zero
// eigenvalue, which rounding makes tiny and of either sign.
Measurements Cylinder()
{
   Sequence sequence(3);
   Measurements m;
   for (int i = 0; i < 400; i++) {
      double u[3];
      sequence.Direction(u);
      const double across = std::sqrt(u[0] * u[0] + u[1] * u[1]);
      m.Add(30.0 + 500.0 * u[0] / across, -12.0 + 500.0 * u[1] / across, 20.0 + 400.0 * u[2]);
   }
   return m;
}

// count readings exactly on the paraboloid z = k (x^2 + y^2) / 50 over a disc
// of radius 50, spread evenly over it.
Measurements Paraboloid(double k, int count, uint64_t seed)
{
   Sequence sequence(seed);
   Measurements m;
   for (int i = 0; i < count; i++) {
      double a, b;
      do {
         a = 2 * sequence.Uniform() - 1;
         b = 2 * sequence.Uniform() - 1;
      } while (a * a + b * b > 1);
      const double x = 50 * a, y = 50 * b;
      m.Add(3 + x, -2 + y, 7 + k * (x * x + y * y) / 50);
   }
   return m;
}

const NoEllipsoid kNoEllipsoids[] = {
   // Q fails: its smallest eigenvalue 8e-8 of the largest.
   {"cylinder", Cylinder, Refusal::kShape},
   // Q fails (1e-7 of the largest): a ring with noise of 1e-2 of its radius, which lifts the
   // design above the rank test, across a plane 70 times thinner than wide.
   {"noisy_ring", [] { return Ring(300, 1e-2); }, Refusal::kNoThickerThanNoise},
   // r^2 fails: a steep paraboloid, and a shallow one whose height is 2e-2 of
   // its width (thin from 4e-2 on).
   {"steep_paraboloid", [] { return Paraboloid(1.0, 400, 23); }, Refusal::kShape},
   {"shallow_paraboloid", [] { return Paraboloid(0.03, 1000, 7); }, Refusal::kNoThickerThanNoise},
};

class NotAnEllipsoid : public testing::TestWithParam<NoEllipsoid> {};

TEST_P(NotAnEllipsoid, IsRefusedByBothFitsForItsCause)
{
   const Measurements m = GetParam().make();
   for (const FitUnderTest &fit : kFits) ExpectRefused(fit.run(48.0, m), GetParam().cause, fit.name);
}

INSTANTIATE_TEST_SUITE_P(Table, NotAnEllipsoid, testing::ValuesIn(kNoEllipsoids),
                         [](const auto &info) { return std::string(info.param.name); });

struct Placement {
   double scale;
   double offset_radii;
};

void PrintTo(const Placement &p, std::ostream *os)
{
   *os << "radius " << 520.0 * p.scale << ", " << p.offset_radii << " radii out";
}

class AnyUnitsAndOffset : public testing::TestWithParam<Placement> {};

// Noise-free readings calibrate to the field norm whatever their units and
// wherever their centre lies.
TEST_P(AnyUnitsAndOffset, CalibratedLengthsAreTheFieldNorm)
{
   const Placement &p = GetParam();
   const Measurements m =
      Magnetometer(p.offset_radii, p.scale).Turned(300, 11, 0.0, Turning::kEverywhere);
   for (const FitUnderTest &fit : kFits) {
      const Calibration c = fit.run(48.0, m);
      ASSERT_TRUE(c.calibrated) << fit.name;
      EXPECT_LT(WorstLengthError(c, m, 48.0), 1e-6) << fit.name;
   }
}

std::vector<Placement> Placements()
{
   std::vector<Placement> placements;
   // Radii from 1e-9 to 1e9, 3e7 being the counts of a 24-bit converter.
   for (double scale : {2e-12, 2e-9, 2e-6, 2e-3, 1.0, 6e4, 2e6})
      for (double offset : {0.0, 10.0, 300.0, 1000.0}) placements.push_back({scale, offset});
   // Readings whose squares overflow or underflow a double.
   placements.push_back({1e200, 3.0});
   placements.push_back({1e-200, 3.0});
   return placements;
}

INSTANTIATE_TEST_SUITE_P(Table, AnyUnitsAndOffset, testing::ValuesIn(Placements()));

// Readings that differ by more than 2^1000 get no calibration rather than
// wrong numbers.
TEST(AnyUnitsAndOffset, BeyondTwoToTheThousandIsRefused)
{
   const Measurements m =
      Magnetometer(3.0, std::ldexp(1.0, 1000)).Turned(300, 11, 0.0, Turning::kEverywhere);
   for (const FitUnderTest &fit : kFits)
      ExpectRefused(fit.run(48.0, m), Refusal::kOutOfRange, fit.name);
}

// A calibration that a double cannot hold after the map back from the
// normalised readings: a field norm of 1e308 over readings of radius 1e-3.
TEST(AnyUnitsAndOffset, CorrectionBeyondTheDoublesIsRefused)
{
   const Measurements m = Magnetometer(3.0, 2e-6).Turned(300, 11, 0.0, Turning::kEverywhere);
   for (const FitUnderTest &fit : kFits)
      ExpectRefused(fit.run(1e308, m), Refusal::kOutOfRange, fit.name);
}

// Ellipsoids flattened beyond the constraint's reach (4J - I^2 <= 0 from
// axes 1 : 2 : 2 on), elongated ones, which it reaches, and the round one,
// noise-free and with noise of a fraction of the shortest semi-axis, turned
// and moved up to 1000 radii from the origin.
struct Shape {
   std::string name;
   double axes[3];
   double quaternion[4];
   double offset_radii;
   double relative_noise;
};

void PrintTo(const Shape &s, std::ostream *os) { *os << s.name; }

Measurements Readings(const Shape &s, double relative_noise)
{
   const double direction[3] = {0.6, -0.48, 0.64};
   EllipsoidShape shape = {{0, 0, 0}, {}, {}};
   double largest = 0.0;
   for (int k = 0; k < 3; k++) {
      shape.semi_axes[k] = 30.0 * s.axes[k];
      largest = std::fmax(largest, shape.semi_axes[k]);
   }
   for (int k = 0; k < 4; k++) shape.quaternion[k] = s.quaternion[k];
   for (int k = 0; k < 3; k++) shape.centre[k] = s.offset_radii * largest * direction[k] + k;
   const double mean_axis = 10.0 * (s.axes[0] + s.axes[1] + s.axes[2]);
   return shape.Turned(400, 23, relative_noise * 30.0 / mean_axis, Turning::kEverywhere);
}

std::vector<Shape> Shapes()
{
   const struct {
      const char *name;
      double axes[3];
   } axes[] = {{"round", {1, 1, 1}},          {"flat_2_2", {1, 2.2, 2.2}},
               {"flat_sqrt3_3", {1, 1.7320508075688772, 3}},
               {"flat_3_3", {1, 3, 3}},        {"flat_sqrt5_5", {1, 2.2360679774997896, 5}},
               {"flat_20_20", {1, 20, 20}},    {"long_1_20", {1, 1, 20}}};
   const struct {
      const char *name;
      double q[4];
      double offset;
   } placements[] = {{"level", {1, 0, 0, 0}, 0.0},
                     {"turned_100_out", {0.9, 0.2, -0.3, 0.25}, 100.0},
                     {"turned_1000_out", {0.3, 0.7, 0.5, -0.4}, 1000.0}};
   std::vector<Shape> shapes;
   for (const auto &a : axes)
      for (const auto &p : placements)
         for (double noise : {0.0, 1e-3, 1e-2}) {
            Shape s = {Named(a.name, noise, 400) + "_" + p.name,
                       {a.axes[0], a.axes[1], a.axes[2]},
                       {p.q[0], p.q[1], p.q[2], p.q[3]},
                       p.offset,
                       noise};
            shapes.push_back(s);
         }
   return shapes;
}

class FlattenedOrElongated : public testing::TestWithParam<Shape> {};

TEST_P(FlattenedOrElongated, CalibratesAsARoundOneWould)
{
   const Shape &s = GetParam();
   const Measurements m = Readings(s, s.relative_noise);
   Shape round = s;
   for (double &axis : round.axes) axis = 1.0;
   const Measurements round_readings = Readings(round, s.relative_noise);
   for (const FitUnderTest &fit : kFits) {
      const Calibration c = fit.run(48.0, m);
      ASSERT_TRUE(c.calibrated) << fit.name << ": " << c.message;
      const double error = WorstLengthError(c, m, 48.0);
      if (s.relative_noise == 0.0) {
         EXPECT_LT(error, s.axes[2] >= 20 ? 1e-4 : 1e-6) << fit.name;
      } else {
         const Calibration r = fit.run(48.0, round_readings);
         EXPECT_LT(error, 1.5 * WorstLengthError(r, round_readings, 48.0)) << fit.name;
      }
   }
}

INSTANTIATE_TEST_SUITE_P(Table, FlattenedOrElongated, testing::ValuesIn(Shapes()),
                         [](const auto &info) { return info.param.name; });

// A flattened ellipsoid (axes 1 : 2.1 : 2.1, beyond the constraint's reach)
// near the origin is fitted on the raw readings. With noise of 5e-2 of its
// shortest semi-axis, 100 readings, the constrained quadric's squared
// scatter is 2.4 times the least-squares one's, short of the switch's
// 1 + 160 / 90 = 2.8, and it is kept, as it is for the same readings 100
// radii out, which are fitted on the normalised ones; judged in the
// normalised coordinates without being moved there, the raw quadric would
// lie 10^4 times as far off, and the least-squares one would be taken.
TEST(RawReadings, SwitchJudgesTheConstrainedQuadricInTheNormalisedCoordinates)
{
   const EllipsoidShape flat = {{0.0, 1.0, 2.0}, {30.0, 63.0, 63.0}, {1, 0, 0, 0}};
   const Measurements near = flat.Turned(100, 23, 1.5 / 52.0, Turning::kEverywhere);
   const double offset[3] = {3780.0, -3024.0, 4032.0};
   Measurements far;
   for (int i = 0; i < near.Count(); i++)
      far.Add(near.x[i] + offset[0], near.y[i] + offset[1], near.z[i] + offset[2]);
   for (const FitUnderTest &fit : kFits) {
      const Calibration c = fit.run(48.0, near), moved = fit.run(48.0, far);
      ASSERT_TRUE(c.calibrated && moved.calibrated) << fit.name;
      for (int k = 0; k < 3; k++)
         EXPECT_NEAR(moved.bias[k] - offset[k], c.bias[k], 1e-6) << fit.name << " bias " << k;
      for (int k = 0; k < 9; k++)
         EXPECT_NEAR(moved.correction[k], c.correction[k], 1e-9) << fit.name << " correction " << k;
   }
}

#ifdef VEXOR_WITH_DESKTOP_FIT
// A one-axis turn that grows thicker step by step: the two fits, each with
// its own linear algebra, switch from refusing to calibrating at the same
// step or at neighbouring ones, and never back.
TEST(BothFits, AgreeAcrossTheThreshold)
{
   const EllipsoidShape shape = Magnetometer(3.0);
   double S[9];
   shape.Rotated(shape.semi_axes, S);
   const int kSteps = 60;
   int first_calibrated[2] = {-1, -1};
   for (int step = 0; step <= kSteps; step++) {
      // Out of the plane of the turn by up to step * 4e-4 of the radius,
      // with noise of 1e-3.
      const double thickness = step * 4e-4;
      Sequence sequence(5);
      Measurements m;
      for (int i = 0; i < 300; i++) {
         double u[3], h[3];
         Direction(Turning::kOneAxis, sequence, i, u);
         u[2] = thickness * (2 * sequence.Uniform() - 1);
         for (int r = 0; r < 3; r++)
            h[r] = shape.centre[r] + S[r * 3] * u[0] + S[r * 3 + 1] * u[1] + S[r * 3 + 2] * u[2] +
                   0.52 * sequence.Normal();
         m.Add(h[0], h[1], h[2]);
      }
      for (int f = 0; f < 2; f++) {
         const bool calibrated = kFits[f].run(48.0, m).calibrated;
         if (first_calibrated[f] < 0 && calibrated) first_calibrated[f] = step;
         if (first_calibrated[f] >= 0) {
            EXPECT_TRUE(calibrated) << kFits[f].name << " refuses again at step " << step;
         }
      }
   }
   EXPECT_GT(first_calibrated[0], 0) << "the thinnest turn must be refused";
   EXPECT_LT(first_calibrated[0], kSteps) << "the thickest turn must be calibrated";
   EXPECT_LE(std::abs(first_calibrated[0] - first_calibrated[1]), 1);
}
#endif

} // namespace

namespace {

// A sensor of axes 40 : 48 : 56, 300 readings from every orientation with
// noise of 1e-2 of the mean semi-axis, and the same with glitch lines.
const EllipsoidShape kGlitchSensor = {{12.0, -30.0, 7.0}, {40.0, 48.0, 56.0}, {0.9, 0.2, -0.3, 0.25}};

// 2,000 points of the shape's surface from every direction, the same for
// every test: the truth against which a calibration's worst error is taken.
Measurements TruthOf(const EllipsoidShape &shape)
{
   Sequence directions(9);
   Measurements truth;
   double s[9];
   shape.Rotated(shape.semi_axes, s);
   for (int i = 0; i < 2000; i++) {
      double u[3];
      directions.Direction(u);
      truth.Add(shape.centre[0] + s[0] * u[0] + s[1] * u[1] + s[2] * u[2],
                shape.centre[1] + s[3] * u[0] + s[4] * u[1] + s[5] * u[2],
                shape.centre[2] + s[6] * u[0] + s[7] * u[1] + s[8] * u[2]);
   }
   return truth;
}

Measurements GoodReadings(int count = 300)
{
   return kGlitchSensor.Turned(count, 41, 1e-2, Turning::kEverywhere);
}

// 500 good readings, the 251st moved to radii times the radius from the
// centre along x.
Measurements WithReadingOut(double radii)
{
   Measurements m = GoodReadings(500);
   m.x[250] = 12.0 + radii * 48.0;
   m.y[250] = -30.0;
   m.z[250] = 7.0;
   return m;
}

Measurements WithZeroLines(Measurements m, int count)
{
   Measurements out;
   const int every = m.Count() / count;
   for (int i = 0; i < m.Count(); i++) {
      if (i % every == every - 1 && out.Count() - i < count) out.Add(0.0, 0.0, 0.0);
      out.Add(m.x[i], m.y[i], m.z[i]);
   }
   return out;
}

struct GlitchCase {
   const char *name;
   Measurements (*make)();
   Refusal cause;
   int line;   // the line that the desktop fit names, for kFarOff and kDropout
};


void PrintTo(const GlitchCase &c, std::ostream *os) { *os << c.name; }

const GlitchCase kGlitchCases[] = {
   {"five_zero_lines", [] { return WithZeroLines(GoodReadings(), 5); }, Refusal::kDropout, 60},
   {"forty_zero_lines", [] { return WithZeroLines(GoodReadings(), 40); }, Refusal::kDropout, 7},
   {"third_clipped_in_x",
    [] {
       Measurements m = GoodReadings();
       std::vector<double> xs = m.x;
       std::sort(xs.begin(), xs.end());
       const double clip = xs[xs.size() * 2 / 3];
       for (double &x : m.x) x = std::fmin(x, clip);
       return m;
    },
    Refusal::kSaturated, 0},
   {"x_and_y_swapped_every_other_line",
    [] {
       Measurements m = GoodReadings();
       for (int i = 1; i < m.Count(); i += 2) std::swap(m.x[i], m.y[i]);
       return m;
    },
    Refusal::kMisfit, 0},
   {"one_reading_three_radii_out_of_500",
    [] { return WithReadingOut(3); },
    Refusal::kFarOff, 251},
   // Far enough out to bend the fit until the others no longer look thick.
   {"one_reading_five_radii_out_of_500",
    [] { return WithReadingOut(5); },
    Refusal::kFarOff, 251},
   // A saturated spike pulls the fit through itself.
   {"three_x_spikes_of_32767_among_1000",
    [] {
       Measurements m = GoodReadings(1000);
       for (int i : {100, 500, 900}) m.x[i] = 32767.0;
       return m;
    },
    Refusal::kFarOff, 101},
   {"two_sensors_on_alternate_lines",
    [] {
       Measurements m = GoodReadings();
       const EllipsoidShape other = {{20.0, -25.0, 0.0}, {44.0, 50.0, 53.0}, {0.3, -0.8, 0.1, 0.5}};
       const Measurements second = other.Turned(300, 45, 1e-2, Turning::kEverywhere);
       for (int i = 1; i < m.Count(); i += 2) {
          m.x[i] = second.x[i];
          m.y[i] = second.y[i];
          m.z[i] = second.z[i];
       }
       return m;
    },
    Refusal::kMisfit, 0},
};

class GlitchLines : public testing::TestWithParam<GlitchCase> {};

// Readings that do not lie on the fitted ellipsoid within their noise get
// no calibration from either fit; the desktop fit names the cause, and the
// first line that lies far out where there is one.
TEST_P(GlitchLines, AreRefusedByBothFits)
{
   const GlitchCase &c = GetParam();
   const Measurements m = c.make();
   for (const FitUnderTest &fit : kFits) {
      // A saturated x is held at its largest value.
      const Saturation held = {0, *std::max_element(m.x.begin(), m.x.end())};
      ExpectRefusedNaming(fit.run(48.0, m), c.cause, c.line, held, fit.name);
   }
}

INSTANTIATE_TEST_SUITE_P(Table, GlitchLines, testing::ValuesIn(kGlitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same sensor without glitches, with noise up to 3e-2, calibrates
// within 1 % of the truth.
TEST(GlitchLines, GoodReadingsStillCalibrate)
{
   for (double noise : {1e-3, 1e-2, 3e-2})
      for (int count : {30, 300, 3000}) {
         const Measurements m = kGlitchSensor.Turned(count, 43, noise, Turning::kEverywhere);
         for (const FitUnderTest &fit : kFits)
            EXPECT_TRUE(fit.run(48.0, m).calibrated) << fit.name << " " << noise << " " << count;
      }
}

// The readings held at the limit of one axis (side +1 its largest, -1 its
// smallest) on share of them, as a sensor beyond its range reads; the value
// at which they are held in held.
Measurements HeldAtLimit(Measurements m, int axis, double side, double share, double &held)
{
   std::vector<double> *values[3] = {&m.x, &m.y, &m.z};
   std::vector<double> &v = *values[axis];
   std::vector<double> sorted;
   for (double value : v) sorted.push_back(side * value);
   std::sort(sorted.begin(), sorted.end());
   const double limit = sorted[(size_t)(sorted.size() * (1.0 - share))];
   for (double &value : v) value = side * std::fmin(side * value, limit);
   held = side * limit;
   return m;
}

// Readings rounded to whole counts, as a sensor's converter gives them.
Measurements InCounts(Measurements m)
{
   for (std::vector<double> *v : {&m.x, &m.y, &m.z})
      for (double &value : *v) value = std::round(value);
   return m;
}

// A sensor of axes 1 : 1.1 : 1.2 read 2,000 times from every orientation
// with noise of 1e-2 of the radius, one axis held at its limit on a share
// of the readings: on 1 % both fits calibrate it within 1 % over every
// orientation; from 2 % on both refuse it, and the desktop fit names the
// axis and the value at which it is held. Each axis, either side, three
// orientations.
TEST(SaturatedAxis, IsRefusedByBothFitsFromTwoPercentOfTheReadings)
{
   const double orientations[][4] = {{0.9, 0.2, -0.3, 0.25}, {0.1, 0.7, 0.5, -0.4}, {1, 0, 0, 0}};
   const struct {
      int axis;
      double side;
   } limits[] = {{0, 1.0}, {1, -1.0}, {2, 1.0}};
   for (const auto &q : orientations)
      for (const auto &limit : limits)
         for (double share : {0.01, 0.02, 0.05, 0.1, 0.2}) {
            SCOPED_TRACE(testing::Message() << "quaternion " << q[0] << ", axis " << limit.axis
                                            << ", side " << limit.side << ", share " << share);
            const EllipsoidShape sensor = {{9.0, -14.0, 4.0}, {48.0, 52.8, 57.6}, {q[0], q[1], q[2], q[3]}};
            double held;
            const Measurements m =
               HeldAtLimit(sensor.Turned(2000, 61, 1e-2, Turning::kEverywhere), limit.axis,
                           limit.side, share, held);
            for (const FitUnderTest &fit : kFits) {
               const Calibration c = fit.run(48.0, m);
               if (share < 0.02) {
                  ASSERT_TRUE(c.calibrated) << fit.name;
                  EXPECT_LT(WorstLengthError(c, sensor.Points(2000, 62), 48.0), 0.01) << fit.name;
                  continue;
               }
               ExpectRefusedNaming(c, Refusal::kSaturated, 0, {limit.axis, held}, fit.name);
            }
         }
}

// Readings in counts share their extreme values by chance, and a sensor
// that rests at the limit of an axis holds many readings there, at one
// point; both fits calibrate them: radius 30 counts with noise of 1 count,
// radius 60 with noise of 2, and a sensor of radius 300 counts that lay
// still with x at its largest for 500 of its 2,000 readings. Held on 5 % of
// its readings, the sensor of radius 60 counts is refused.
TEST(SaturatedAxis, ReadingsInCountsAreJudgedByTheirQuantum)
{
   const EllipsoidShape radius30 = {{7.0, -12.0, 20.0}, {30.0, 33.0, 36.0}, {0.8, -0.1, 0.4, 0.3}};
   const EllipsoidShape radius60 = {{-40.0, 25.0, 9.0}, {60.0, 66.0, 72.0}, {0.2, 0.9, -0.4, 0.3}};
   const EllipsoidShape radius300 = {{150.0, -80.0, 40.0}, {300.0, 330.0, 360.0}, {1, 0, 0, 0}};
   for (int count : {300, 2000, 20000}) {
      SCOPED_TRACE(testing::Message() << count << " readings");
      const Measurements good[] = {
         InCounts(radius30.Turned(count, 71, 1.0 / 33, Turning::kEverywhere)),
         InCounts(radius60.Turned(count, 72, 2.0 / 66, Turning::kEverywhere))};
      for (const Measurements &m : good)
         for (const FitUnderTest &fit : kFits) EXPECT_TRUE(fit.run(48.0, m).calibrated) << fit.name;
   }
   Measurements resting = InCounts(radius300.Turned(1500, 73, 3.0 / 330, Turning::kEverywhere));
   const double largest = *std::max_element(resting.x.begin(), resting.x.end());
   for (int i = 0; i < 500; i++) resting.Add(largest, -80.0, 40.0);
   double held;
   const Measurements saturated =
      HeldAtLimit(InCounts(radius60.Turned(2000, 72, 2.0 / 66, Turning::kEverywhere)), 0, 1.0,
                  0.05, held);
   for (const FitUnderTest &fit : kFits) {
      EXPECT_TRUE(fit.run(48.0, resting).calibrated) << fit.name;
      ExpectRefusedNaming(fit.run(48.0, saturated), Refusal::kSaturated, 0, {0, held}, fit.name);
   }
}

// A sensor of axes 44 : 50 : 53 whose centre lies 0.9 radii from the
// origin, 300 readings with noise of 1e-2, with lines of zeros in place of
// some (from line 4 on, evenly): two lines and more are refused by both
// fits as a logger's dropouts, and the desktop fit names the first; a
// single line is judged as any other reading, and calibrates within 1 %.
TEST(DropoutLines, AreRefusedByBothFitsFromTwoLines)
{
   const EllipsoidShape sensor = {{20.0, -5.0, 40.0}, {44.0, 50.0, 53.0}, {0.3, -0.6, 0.2, 0.7}};
   for (int lines : {1, 2, 5, 20, 40, 60}) {
      SCOPED_TRACE(testing::Message() << lines << " lines of zeros");
      Measurements m = sensor.Turned(300, 81, 1e-2, Turning::kEverywhere);
      for (int i = 3; i < 300; i += 300 / lines) m.x[i] = m.y[i] = m.z[i] = 0.0;
      for (const FitUnderTest &fit : kFits) {
         const Calibration c = fit.run(48.0, m);
         if (lines == 1) {
            ASSERT_TRUE(c.calibrated) << fit.name;
            EXPECT_LT(WorstLengthError(c, sensor.Points(2000, 82), 48.0), 0.01) << fit.name;
            continue;
         }
         ExpectRefusedNaming(c, Refusal::kDropout, 4, {}, fit.name);
      }
   }
}

// A coarse sensor whose ellipsoid passes through the origin reads (0, 0, 0)
// now and then, among many readings about it: radius 30 counts, noise of
// half a count, 20,000 readings of which three are zeros. Both fits
// calibrate it.
TEST(DropoutLines, ZerosAmongReadingsAboutThemAreReadings)
{
   // The origin at the end of the middle semi-axis.
   const EllipsoidShape sensor = {{0.0, 33.0, 0.0}, {30.0, 33.0, 36.0}, {1, 0, 0, 0}};
   Measurements m = InCounts(sensor.Turned(20000, 83, 0.5 / 33, Turning::kEverywhere));
   for (int i : {500, 9000, 15000}) m.x[i] = m.y[i] = m.z[i] = 0.0;
   for (const FitUnderTest &fit : kFits) EXPECT_TRUE(fit.run(48.0, m).calibrated) << fit.name;
}

// Readings of the glitch sensor from every orientation with noise of the
// given kind: Gaussian, Student's t with 3 degrees of freedom (a normal
// deviate over the root-mean-square of 3 others), or Gaussian with
// every tenth reading on average three times as noisy; the level is a
// fraction of the mean semi-axis.
enum class NoiseKind { kGaussian, kStudent3, kMixed };

Measurements WithNoise(NoiseKind kind, int count, double level, uint64_t seed)
{
   const Measurements clean = kGlitchSensor.Turned(count, seed, 0.0, Turning::kEverywhere);
   Sequence sequence(seed + 1);
   const auto deviate = [&] {
      const double normal = sequence.Normal();
      if (kind == NoiseKind::kStudent3) {
         double squares = 0.0;
         for (int k = 0; k < 3; k++) {
            const double v = sequence.Normal();
            squares += v * v;
         }
         return normal / std::sqrt(squares / 3);
      }
      if (kind == NoiseKind::kMixed && sequence.Uniform() < 0.1) return 3 * normal;
      return normal;
   };
   const double scale = level * 48.0;
   Measurements m;
   for (int i = 0; i < count; i++) {
      const double dx = deviate(), dy = deviate(), dz = deviate();
      m.Add(clean.x[i] + scale * dx, clean.y[i] + scale * dy, clean.z[i] + scale * dz);
   }
   return m;
}

// Noise is not a glitch nor a misfit: heavy-tailed, or large where there
// are readings enough, it leaves the least-squares ellipsoid accurate, and
// both fits calibrate within the given error over every orientation.
TEST(NoisyReadings, CalibrateWhereTheEllipsoidIsAccurate)
{
   const struct {
      const char *name;
      NoiseKind kind;
      int count;
      double level;
      uint64_t seed;
      double worst;
   } cases[] = {
      {"student3_5000_1e-3", NoiseKind::kStudent3, 5000, 1e-3, 14, 0.001},
      {"student3_5000_1e-2", NoiseKind::kStudent3, 5000, 1e-2, 2, 0.01},
      {"student3_5000_1e-2_b", NoiseKind::kStudent3, 5000, 1e-2, 16, 0.01},
      {"student3_20000_1e-2", NoiseKind::kStudent3, 20000, 1e-2, 3, 0.01},
      {"gaussian_20000_7e-2", NoiseKind::kGaussian, 20000, 7e-2, 4, 0.03},
      {"mixed_5000_5e-2", NoiseKind::kMixed, 5000, 5e-2, 6, 0.03},
   };
   const Measurements truth = TruthOf(kGlitchSensor);
   for (const auto &c : cases) {
      const Measurements m = WithNoise(c.kind, c.count, c.level, c.seed);
      for (const FitUnderTest &fit : kFits) {
         const Calibration result = fit.run(48.0, m);
         EXPECT_TRUE(result.calibrated) << c.name << " " << fit.name << " " << result.message;
         if (result.calibrated) {
            EXPECT_LT(WorstLengthError(result, truth, 48.0), c.worst) << c.name << " " << fit.name;
         }
      }
   }
}

// A sensor of axes 1 : 1.1 : 1.2 whose bias moves by shift radii along a
// fixed direction from reading first on, 1,000 readings from every
// orientation at noise 1e-2 of the radius.
const EllipsoidShape kShiftSensor = {{12.0, -30.0, 7.0}, {48.0, 52.8, 57.6}, {0.9, 0.2, -0.3, 0.25}};

Measurements WithMovedBias(int first, double shift)
{
   Measurements m = kShiftSensor.Turned(1000, 47, 1e-2, Turning::kEverywhere);
   const double direction[3] = {0.48, -0.6, 0.64};
   for (int i = first; i < m.Count(); i++) {
      m.x[i] += shift * 48.0 * direction[0];
      m.y[i] += shift * 48.0 * direction[1];
      m.z[i] += shift * 48.0 * direction[2];
   }
   return m;
}

struct PartsCase {
   const char *name;
   Measurements (*make)();
   int line;   // the line from which the desktop fit names the move; 0 for
               // every other line, -1 where the readings calibrate
};

void PrintTo(const PartsCase &c, std::ostream *os) { *os << c.name; }

const PartsCase kPartsCases[] = {
   {"last_tenth_moved_a_tenth", [] { return WithMovedBias(900, 0.1); }, 901},
   {"last_fifth_moved_a_tenth", [] { return WithMovedBias(800, 0.1); }, 801},
   {"last_twentieth_moved_a_fifth", [] { return WithMovedBias(950, 0.2); }, 951},
   {"last_fifth_moved_a_fifth", [] { return WithMovedBias(800, 0.2); }, 801},
   {"last_tenth_moved_a_twentieth", [] { return WithMovedBias(900, 0.05); }, -1},
   // 300 readings of a 40 : 48 : 56 sensor at noise 1e-3 of the radius, x
   // and y swapped on every other line, that scatter within noise.
   {"x_and_y_swapped_every_other_line",
    [] {
       return ReadMeasurements(std::string(VEXOR_SOURCE_DIR) +
                               "/tests/calibration/data/every_other_line_swapped.txt");
    },
    0},
};

class PartsDisagree : public testing::TestWithParam<PartsCase> {};

// Readings whose bias moves part-way through, or whose every other line
// comes from another source, are refused by both fits, the desktop fit
// naming the line from which they stop agreeing or the pattern; a move too
// small to tell from noise calibrates within 1 %.
TEST_P(PartsDisagree, AreRefusedOrCalibrateWithinOnePercent)
{
   const PartsCase &c = GetParam();
   const Measurements m = c.make();
   const Measurements truth = kShiftSensor.Turned(2000, 7, 0.0, Turning::kEverywhere);
   for (const FitUnderTest &fit : kFits) {
      const Calibration result = fit.run(48.0, m);
      EXPECT_EQ(result.calibrated, c.line < 0) << fit.name;
      if (result.calibrated) {
         EXPECT_LT(WorstLengthError(result, truth, 48.0), 1e-2) << fit.name;
      }
#ifdef VEXOR_WITH_DESKTOP_FIT
      if (std::string(fit.name) == "desktop" && c.line >= 0) {
         EXPECT_EQ(result.message, c.line > 0 ? MovedBiasMessage(c.line)
                                              : RefusalMessage(Refusal::kPartsDisagree));
      }
#endif
   }
}

INSTANTIATE_TEST_SUITE_P(Table, PartsDisagree, testing::ValuesIn(kPartsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Good recordings whose misfit runs along their lines keep calibrating: a
// slow swing with a wobble, noise that grows along the recording, readings
// of the real magnetometer in slices of 1,000 and 2,000 (after it lay still),
// shuffled or not.
TEST(PartsDisagree, ReadingsAlongTheLinesStillCalibrate)
{
   std::vector<Measurements> sets = {
      kShiftSensor.Turned(2000, 61, 1e-2, Turning::kSwing),
      kShiftSensor.Turned(1000, 61, 1e-2, Turning::kAircraft),
   };
   Measurements growing = kShiftSensor.Turned(2000, 67, 0.0, Turning::kEverywhere);
   Sequence sequence(71);
   for (int i = 0; i < growing.Count(); i++) {
      const double noise = 48.0 * (2e-3 + 3e-2 * i / growing.Count());
      growing.x[i] += noise * sequence.Normal();
      growing.y[i] += noise * sequence.Normal();
      growing.z[i] += noise * sequence.Normal();
   }
   sets.push_back(growing);
   const Measurements all =
      ReadMeasurements(std::string(VEXOR_SOURCE_DIR) + "/../shared/data/magnetometer_counts.txt");
   for (int length : {1000, 2000})
      for (int first = 3000; first + length <= all.Count(); first += length) {
         Measurements slice;
         for (int i = first; i < first + length; i++) slice.Add(all.x[i], all.y[i], all.z[i]);
         sets.push_back(slice);
      }
   for (size_t k = 0; k < sets.size(); k++)
      for (const FitUnderTest &fit : kFits) {
         const double norm = k < 3 ? 48.0 : 1000.0;
         EXPECT_TRUE(fit.run(norm, sets[k]).calibrated) << fit.name << " set " << k;
      }
}

// A share of 1,000 readings of the sensor above, scattered through the lines
// (each moved with that chance), from a source whose bias lies shift radii
// away along a fixed direction; which readings moved in moved.
Measurements WithTwoSources(double share, double shift, uint64_t seed, std::vector<bool> &moved)
{
   Measurements m = kShiftSensor.Turned(1000, seed, 1e-2, Turning::kEverywhere);
   const double direction[3] = {0.48, -0.6, 0.64};
   Sequence sequence(seed + 1);
   moved.clear();
   for (int i = 0; i < m.Count(); i++) {
      moved.push_back(sequence.Uniform() < share);
      if (!moved.back()) continue;
      m.x[i] += shift * 48.0 * direction[0];
      m.y[i] += shift * 48.0 * direction[1];
      m.z[i] += shift * 48.0 * direction[2];
   }
   return m;
}

// Lines of two sources mixed through the file are refused by both fits, the
// desktop fit naming a line of the source of fewer lines; a mixture too
// small to move the calibration by 1 % calibrates within it.
TEST(TwoSources, MixedLinesAreRefusedOrCalibrateWithinOnePercent)
{
   const struct {
      double share, shift;
      bool refused;
   } cases[] = {{0.2, 0.2, true}, {0.1, 0.05, false}, {0.2, 0.02, false}};
   const Measurements truth = kShiftSensor.Turned(2000, 7, 0.0, Turning::kEverywhere);
   for (const auto &c : cases)
      for (uint64_t seed : {47, 53, 59, 61}) {
         std::vector<bool> moved;
         const Measurements m = WithTwoSources(c.share, c.shift, seed, moved);
         const std::string name = std::to_string(c.share) + " moved by " +
                                  std::to_string(c.shift) + ", seed " + std::to_string(seed);
         for (const FitUnderTest &fit : kFits) {
            const Calibration result = fit.run(48.0, m);
            EXPECT_EQ(result.calibrated, !c.refused) << name << " " << fit.name;
            if (result.calibrated) {
               EXPECT_LT(WorstLengthError(result, truth, 48.0), 1e-2) << name << " " << fit.name;
            }
#ifdef VEXOR_WITH_DESKTOP_FIT
            if (std::string(fit.name) == "desktop" && c.refused) {
               const long long line = std::atoll(result.message.c_str() + 5);
               EXPECT_EQ(result.message, MixedSourcesMessage(line)) << name;
               EXPECT_TRUE(line >= 1 && moved[line - 1]) << name << " names line " << line;
            }
#endif
         }
      }
}

// The real recording in any order keeps calibrating: shuffled, whole and in
// slices of 1,000 and 3,000 of its shuffled lines.
TEST(TwoSources, RealRecordingShuffledStillCalibrates)
{
   const Measurements all =
      ReadMeasurements(std::string(VEXOR_SOURCE_DIR) + "/../shared/data/magnetometer_counts.txt");
   if (all.Count() == 0) GTEST_SKIP() << "the recording is not beside the source tree";
   std::vector<int> order(all.Count());
   for (int i = 0; i < all.Count(); i++) order[i] = i;
   Sequence sequence(83);
   for (int i = all.Count() - 1; i > 0; i--)
      std::swap(order[i], order[(int)(sequence.Uniform() * (i + 1))]);
   for (int length : {all.Count(), 1000, 3000})
      for (int first = 0; first + length <= all.Count(); first += length) {
         Measurements slice;
         for (int i = first; i < first + length; i++)
            slice.Add(all.x[order[i]], all.y[order[i]], all.z[order[i]]);
         for (const FitUnderTest &fit : kFits) {
            EXPECT_TRUE(fit.run(1000.0, slice).calibrated)
               << fit.name << " " << length << " from " << first;
         }
      }
}

// A recording of a real magnetometer in counts: calibrated whole, refused
// while the sensor lay still (its first 3,000 readings).
TEST(RealRecording, CalibratesWholeAndIsRefusedAtRest)
{
   const Measurements all =
      ReadMeasurements(std::string(VEXOR_SOURCE_DIR) + "/../shared/data/magnetometer_counts.txt");
   if (all.Count() == 0) GTEST_SKIP() << "the recording is not beside the source tree";
   Measurements first;
   for (int i = 0; i < 3000; i++) first.Add(all.x[i], all.y[i], all.z[i]);
   for (const FitUnderTest &fit : kFits) {
      EXPECT_TRUE(fit.run(1000.0, all).calibrated) << fit.name;
      ExpectRefused(fit.run(1000.0, first), Refusal::kNoThickerThanNoise, fit.name);
   }
}

// The real recording with x held at its 95th, 90th and 80th percentile, as
// a saturating sensor reads it, is refused by both fits, and the desktop
// fit names x and the value; held at its 99th (b moves by 1.5 counts) it
// calibrates, and so do its slices of 2,500 readings from the 3,000th on.
TEST(RealRecording, SaturatedInXIsRefusedWhileItsSlicesCalibrate)
{
   const Measurements all =
      ReadMeasurements(std::string(VEXOR_SOURCE_DIR) + "/../shared/data/magnetometer_counts.txt");
   if (all.Count() == 0) GTEST_SKIP() << "the recording is not beside the source tree";
   for (double share : {0.01, 0.05, 0.1, 0.2}) {
      double held;
      const Measurements m = HeldAtLimit(all, 0, 1.0, share, held);
      for (const FitUnderTest &fit : kFits) {
         const Calibration c = fit.run(1000.0, m);
         if (share < 0.02) EXPECT_TRUE(c.calibrated) << fit.name << " " << share;
         else ExpectRefusedNaming(c, Refusal::kSaturated, 0, {0, held}, fit.name);
      }
   }
   for (int first = 3000; first + 2500 <= all.Count(); first += 2500) {
      Measurements slice;
      for (int i = first; i < first + 2500; i++) slice.Add(all.x[i], all.y[i], all.z[i]);
      for (const FitUnderTest &fit : kFits)
         EXPECT_TRUE(fit.run(1000.0, slice).calibrated) << fit.name << " from " << first;
   }
}

// Readings whose third column is no field component lie on a piece of an
// elliptic cylinder; hyperboloids and a double cone are no ellipsoids
// either: refused as shapes by both fits.
TEST(OnAnotherQuadric, IsRefusedAsAShapeByBothFits)
{
   const auto surface = [](int kind, double b, double h) {
      Sequence sequence(5);
      Measurements m;
      for (int i = 0; i < 300; i++) {
         const double t = 2 * M_PI * sequence.Uniform(), z = h * (2 * sequence.Uniform() - 1);
         // kind 0: cylinder; 1: hyperboloid of one sheet; 2: double cone.
         const double grow = kind == 0 ? 1.0 : kind == 1 ? std::sqrt(1 + z * z / (h * h)) : z / h;
         m.Add(5.0 + 50.0 * grow * std::cos(t), -3.0 + b * grow * std::sin(t), 2.0 + z);
      }
      return m;
   };
   for (int kind : {0, 1, 2})
      for (double b : {20.0, 45.0})
         for (double h : {10.0, 100.0}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", b " << b << ", h " << h);
            const Measurements m = surface(kind, b, h);
            for (const FitUnderTest &fit : kFits)
               ExpectRefused(fit.run(48.0, m), Refusal::kShape, fit.name);
         }
}

// Flattened beyond the constraint's reach and noisy, read from every
// orientation: the least-squares ellipsoid is taken, and the error over
// every orientation is that of a round sensor with the same noise.
TEST(FlattenedAndNoisy, CalibrateAsTheLeastSquaresEllipsoid)
{
   const struct {
      double axes[3];
      int count;
      double noise, worst;
   } cases[] = {{{1.0, 2.1, 2.1}, 3000, 1e-2, 0.005},
                {{1.0, 2.2, 2.2}, 300, 3e-2, 0.05},
                {{1.0, std::sqrt(3.0), 3.0}, 1000, 2e-2, 0.015}};
   for (const auto &c : cases) {
      const double mean = (c.axes[0] + c.axes[1] + c.axes[2]) / 3, scale = 50.0 / mean;
      const EllipsoidShape shape = {{12.0, -30.0, 7.0},
                                    {c.axes[0] * scale, c.axes[1] * scale, c.axes[2] * scale},
                                    {0.7, -0.3, 0.5, 0.1}};
      const Measurements m = shape.Turned(c.count, 47, c.noise, Turning::kEverywhere);
      const Measurements truth = TruthOf(shape);
      for (const FitUnderTest &fit : kFits) {
         const Calibration result = fit.run(48.0, m);
         ASSERT_TRUE(result.calibrated) << fit.name;
         EXPECT_LT(WorstLengthError(result, truth, 48.0), c.worst) << fit.name << " " << c.axes[1];
      }
   }
}

} // namespace

namespace {

// Elongated ellipsoids between 1 and 10 mean semi-axes from the origin,
// where the fit on the raw readings loses accuracy, noise-free from every
// orientation: calibrated within 5e-3 over every orientation, or refused
// as a shape; 1 : 1 : 20, which loses 1e-4 at most there, is calibrated.
TEST(OnAnotherQuadric, ElongatedEllipsoidsAreCalibratedClosely)
{
   const double quaternions[3][4] = {{0.9, 0.2, -0.3, 0.25}, {0.3, -0.8, 0.1, 0.5},
                                     {0.6, 0.4, 0.6, -0.35}};
   for (double ratio : {20.0, 100.0, 250.0})
      for (double out : {1.0, 3.0, 5.0, 7.0, 10.0})
         for (const auto &q : quaternions) {
            SCOPED_TRACE(testing::Message() << "1 : 1 : " << ratio << ", " << out << " out");
            const double unit = 150.0 / (2 + ratio);
            const EllipsoidShape shape = {{0.6 * 50 * out, -0.48 * 50 * out, 0.64 * 50 * out},
                                          {unit, unit, unit * ratio},
                                          {q[0], q[1], q[2], q[3]}};
            const Measurements m = shape.Points(300, 61);
            const Measurements truth = TruthOf(shape);
            for (const FitUnderTest &fit : kFits) {
               const Calibration c = fit.run(50.0, m);
               if (ratio == 20.0) {
                  ASSERT_TRUE(c.calibrated) << fit.name;
               }
               if (c.calibrated) {
                  EXPECT_LT(WorstLengthError(c, truth, 50.0), 5e-3) << fit.name;
               }
#ifdef VEXOR_WITH_DESKTOP_FIT
               else if (std::string(fit.name) == "desktop") {
                  EXPECT_TRUE(c.message == RefusalMessage(Refusal::kShape) ||
                              c.message == RefusalMessage(Refusal::kNoThickerThanNoise))
                     << c.message;
               }
#endif
            }
         }
}

} // namespace

namespace {

// A flattened sensor (1 : 3 : 3) read in ten orientations, each reading
// written four times: forty readings, but too few distinct ones for the
// least-squares quadric, which passes through ten readings whatever their
// noise. Both fits keep the constrained fit, as for the ten alone.
TEST(LeastSquaresQuadric, NeedsThirtyDistinctReadings)
{
   const EllipsoidShape flat = {{12.0, -30.0, 7.0}, {20.0, 60.0, 60.0}, {0.9, 0.2, -0.3, 0.25}};
   const Measurements distinct = flat.Turned(10, 13, 1e-3, Turning::kEverywhere);
   Measurements repeated;
   for (int copy = 0; copy < 4; copy++)
      for (int i = 0; i < 10; i++) repeated.Add(distinct.x[i], distinct.y[i], distinct.z[i]);
   for (const FitUnderTest &fit : kFits) {
      const Calibration once = fit.run(48.0, distinct), four_times = fit.run(48.0, repeated);
      ASSERT_EQ(once.calibrated, four_times.calibrated) << fit.name;
      if (!once.calibrated) continue;
      for (int k = 0; k < 3; k++) EXPECT_NEAR(four_times.bias[k], once.bias[k], 1e-6) << fit.name;
   }
}

} // namespace
namespace {

// A 1 : 2.5 : 2.5 sensor read from every orientation with noise of 1e-3 of
// its mean semi-axis: below thirty readings the least-squares quadric is
// never taken, and the constrained fit was refused as no thicker than noise
// or calibrated 35 % to 90 % off; both fits now say that the readings are
// too few for their shape. From thirty on it is calibrated.
TEST(LeastSquaresQuadric, FlattenedSensorBelowThirtyReadingsIsTooFewForItsShape)
{
   const EllipsoidShape flat = {{12.0, -30.0, 7.0}, {20.0, 50.0, 50.0}, {0.7, -0.3, 0.5, 0.1}};
   const Measurements truth = TruthOf(flat);
   for (uint64_t seed : {3, 11, 47})
      for (int count : {15, 20, 25, 29, 30}) {
         const Measurements m = flat.Turned(count, seed, 1e-3, Turning::kEverywhere);
         for (const FitUnderTest &fit : kFits) {
            SCOPED_TRACE(testing::Message()
                         << fit.name << ", " << count << " readings, seed " << seed);
            const Calibration c = fit.run(48.0, m);
            if (count < 30) {
               ExpectRefused(c, Refusal::kTooFewForShape, fit.name);
            } else {
               ASSERT_TRUE(c.calibrated);
               EXPECT_LT(WorstLengthError(c, truth, 48.0), 5e-3);
            }
         }
      }
}

} // namespace
