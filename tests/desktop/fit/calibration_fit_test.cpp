#include "calibration_fit.h"

#include <dirent.h>
#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <array>

#include <gtest/gtest.h>

#include "fit_test_support.h"
#include "number_text.h"

namespace {

using Vec3 = std::array<double, 3>;
// Column-major 3 by 3, the layout of the fit's arrays and of its texts.
using Mat3 = std::array<double, 9>;

const std::vector<int> kDisplayOrder = [] {
   std::vector<int> order;
   for (int write = 0; write < 21; write++) order.push_back(write);
   return order;
}();

Mat3 Multiply(const Mat3 &a, const Mat3 &b)
{
   Mat3 c{};
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
         for (int k = 0; k < 3; k++) c[i + 3 * j] += a[i + 3 * k] * b[k + 3 * j];
   return c;
}

Vec3 Apply(const Mat3 &a, const Vec3 &v)
{
   Vec3 r{};
   for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++) r[i] += a[i + 3 * k] * v[k];
   return r;
}

// A symmetric positive definite matrix R * diag(s) * R^T, R a rotation about
// z by angleZ and then about x by angleX (degrees).
Mat3 Stretched(const Vec3 &s, double angleZ, double angleX)
{
   const double a = angleZ * M_PI / 180, b = angleX * M_PI / 180;
   const Mat3 rz{cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1};
   const Mat3 rx{1, 0, 0, 0, cos(b), sin(b), 0, -sin(b), cos(b)};
   const Mat3 r = Multiply(rx, rz);
   const Mat3 d{s[0], 0, 0, 0, s[1], 0, 0, 0, s[2]};
   Mat3 rt;
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) rt[i + 3 * j] = r[j + 3 * i];
   return Multiply(Multiply(r, d), rt);
}

// Directions spread evenly over the unit sphere.
std::vector<Vec3> SphereDirections(int count)
{
   std::vector<Vec3> directions;
   const double golden = M_PI * (3 - sqrt(5.0));
   for (int i = 0; i < count; i++) {
      const double z = 1 - (2 * i + 1.0) / count, r = sqrt(1 - z * z);
      directions.push_back({r * cos(golden * i), r * sin(golden * i), z});
   }
   return directions;
}

std::string Line(const Vec3 &h)
{
   char line[100];
   snprintf(line, sizeof line, "%.17g\t%.17g\t%.17g\n", h[0], h[1], h[2]);
   return line;
}

// "-0.000000" and "0.000000" show the same value to six decimals.
std::string Shown(std::string text)
{
   return text == "-0.000000" ? "0.000000" : text;
}

std::vector<std::string> ShownTexts(const Vec3 &b, const Mat3 &a, const Mat3 &aInverse)
{
   std::vector<std::string> texts;
   for (double v : b) texts.push_back(Shown(FormatDouble(v)));
   for (double v : a) texts.push_back(Shown(FormatDouble(v)));
   for (double v : aInverse) texts.push_back(Shown(FormatDouble(v)));
   return texts;
}

std::vector<std::string> Shown(const std::vector<std::string> &texts)
{
   std::vector<std::string> shown;
   for (const std::string &text : texts) shown.push_back(Shown(text));
   return shown;
}

int OpenDescriptors()
{
   int count = 0;
   DIR *dir = opendir("/proc/self/fd");
   while (readdir(dir) != nullptr) ++count;
   closedir(dir);
   return count;
}

// Raw measurements h = centre + A * (F * u) for unit vectors u: exactly on
// the ellipsoid whose correction matrix is A^-1.
struct Shape {
   const char *name;
   Vec3 centre;
   Vec3 stretch;
   double angleZ, angleX;
   double fieldNorm;
};

const Shape kShapes[] = {
   {"sphere", {1.5, -2.25, 0.75}, {2, 2, 2}, 0, 0, 1},
   {"large sphere", {-300, 120.5, 42}, {0.5, 0.5, 0.5}, 0, 0, 50},
   {"tilted ellipsoid", {12.5, -8.25, 30}, {1.30, 0.85, 1.10}, 30, 20, 48},
   // The constraint holds for ellipsoids whose shortest axis is at least half
   // the longest.
   {"eccentric ellipsoid", {-0.3, 0.02, 1.7}, {1.6, 1.0, 0.8}, 65, -40, 9.81},
};

class KnownShape : public testing::TestWithParam<Shape> {};

TEST_P(KnownShape, GivesItsBiasAndMatrices)
{
   const Shape &shape = GetParam();
   const Mat3 a = Stretched(shape.stretch, shape.angleZ, shape.angleX);
   const Vec3 inverseStretch{1 / shape.stretch[0], 1 / shape.stretch[1], 1 / shape.stretch[2]};
   const Mat3 aInverse = Stretched(inverseStretch, shape.angleZ, shape.angleX);
   std::vector<Vec3> points;
   std::string contents;
   for (const Vec3 &u : SphereDirections(60)) {
      const Vec3 h = Apply(a, {shape.fieldNorm * u[0], shape.fieldNorm * u[1], shape.fieldNorm * u[2]});
      points.push_back({shape.centre[0] + h[0], shape.centre[1] + h[1], shape.centre[2] + h[2]});
      contents += Line(points.back());
   }
   TempDir dir;
   CalibrationWorkArrays arrays;
   RecordingView view;
   char fieldNorm[32];
   snprintf(fieldNorm, sizeof fieldNorm, "%.17g", shape.fieldNorm);
   RunCalibration(arrays, fieldNorm, dir.Write("raw.txt", contents), view);

   EXPECT_TRUE(view.messages.empty());
   EXPECT_EQ(view.writes, kDisplayOrder);
   EXPECT_EQ(Shown(view.texts), ShownTexts(shape.centre, a, aInverse));
   // Every calibrated measurement has the length of the field norm.
   Mat3 correction;
   std::copy(arrays.m_pCorrection, arrays.m_pCorrection + 9, correction.begin());
   for (const Vec3 &h : points) {
      const Vec3 cal = Apply(correction, {h[0] - arrays.m_pBias[0], h[1] - arrays.m_pBias[1],
                                          h[2] - arrays.m_pBias[2]});
      EXPECT_NEAR(sqrt(cal[0] * cal[0] + cal[1] * cal[1] + cal[2] * cal[2]), shape.fieldNorm,
                  1e-7 * shape.fieldNorm);
   }
   EXPECT_EQ(arrays.HeldWorkArrays(), 26);
   arrays.ReleaseWorkArrays();
   EXPECT_EQ(arrays.HeldWorkArrays(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownShape, testing::ValuesIn(kShapes), [](const auto &info) {
   std::string name = info.param.name;
   for (char &c : name)
      if (c == ' ') c = '_';
   return name;
});

std::string Padded(const std::string &text, size_t length)
{
   return text + std::string(length - text.size(), ' ');
}

// Which raw measurements a file gives, in the design matrix.
struct ChunksCase {
   const char *name;
   std::string contents;
   std::vector<Vec3> measurements;
};

const ChunksCase kChunksCases[] = {
   {"empty_file", "", {}},
   {"final_line_feed", "1 2 3\n4 5 6\n", {{1, 2, 3}, {4, 5, 6}}},
   {"no_final_line_feed", "1 2 3\n4 5 6", {{1, 2, 3}, {4, 5, 6}}},
   {"crlf", "1 2 3\r\n4 5 6\r\n", {{1, 2, 3}, {4, 5, 6}}},
   {"line_of_98", Padded("1 2 3", 98) + "\n4 5 6\n", {{1, 2, 3}, {4, 5, 6}}},
   {"line_of_98_crlf", Padded("1 2 3", 98) + "\r\n4 5 6\r\n", {{1, 2, 3}, {4, 5, 6}}},
   {"line_of_99", Padded("1 2 3", 99) + "\n4 5 6\n", {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
   // A chunk of white space repeats the measurement before it, zeros first.
   {"blank_lines", "\n1 2 3\n\n \t\n4 5 6\n", {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
};

class RawMeasurements : public testing::TestWithParam<ChunksCase> {};

TEST_P(RawMeasurements, OnePerChunk)
{
   const ChunksCase &c = GetParam();
   TempDir dir;
   CalibrationWorkArrays arrays;
   RecordingView view;
   RunCalibration(arrays, "1", dir.Write("raw.txt", c.contents), view);
   EXPECT_TRUE(view.messages.empty());
   EXPECT_EQ(view.writes, kDisplayOrder);
   // The last scatter element sums 1 * 1 over the measurements.
   ASSERT_EQ(arrays.m_pScatter[99], static_cast<double>(c.measurements.size()));
   for (size_t i = 0; i < c.measurements.size(); i++) {
      const double *row = arrays.m_pDesign + 10 * i;
      const Vec3 &h = c.measurements[i];
      EXPECT_EQ(Vec3({row[6], row[7], row[8]}), Vec3({2 * h[0], 2 * h[1], 2 * h[2]}))
         << "measurement " << i;
   }
   arrays.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, RawMeasurements, testing::ValuesIn(kChunksCases),
                         [](const auto &info) { return std::string(info.param.name); });

const std::string kGoodFile = "1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n"
                              "0.6 0.8 0\n0 0.6 0.8\n0.8 0 0.6\n-0.6 -0.8 0\n0 -0.6 -0.8\n";

// A run that stops with a message shows no result, and one that stops before
// reading leaves the previous fit's arrays alone.
struct FailureCase {
   const char *name;
   std::string fieldNorm;
   enum { File, Missing, EmptyPath, Directory, Unreadable, Pipe } path;
   std::string contents;
   std::string message;
   bool keepsArrays;
};

const FailureCase kFailureCases[] = {
   {"no_number_in_field", "abc", FailureCase::File, kGoodFile, "The field norm is not a number.", true},
   {"empty_field", "", FailureCase::File, kGoodFile, "The field norm is not a number.", true},
   {"number_after_199_characters", std::string(199, ' ') + "1", FailureCase::File, kGoodFile,
    "The field norm is not a number.", true},
   {"file_reported_before_field", "x", FailureCase::Missing, "", "Problem with file...", true},
   {"empty_field_and_no_file_yet", "", FailureCase::EmptyPath, "", "Problem with file...", true},
   {"empty_path", "1", FailureCase::EmptyPath, "", "Problem with file...", true},
   {"missing_file", "1", FailureCase::Missing, "", "Problem with file...", true},
   {"directory", "1", FailureCase::Directory, "", "Problem with file...", true},
   {"header_line", "1", FailureCase::File, "x\ty\tz\n" + kGoodFile,
    "Line 1 of the raw-measurement file does not hold three numbers.", false},
   {"two_numbers", "1", FailureCase::File, "1 2 3\n4 5 6\n7 8\n" + kGoodFile,
    "Line 3 of the raw-measurement file does not hold three numbers.", false},
   {"comma_separator", "1", FailureCase::File, kGoodFile + "1,5 2,5 3,5\n",
    "Line 12 of the raw-measurement file does not hold three numbers.", false},
   {"number_split_by_chunk_length", "1", FailureCase::File,
    "1 2 3\n1 2 " + std::string(100, '5') + "\n" + kGoodFile,
    "Line 2 of the raw-measurement file does not hold three numbers.", false},
   {"line_after_line_of_99", "1", FailureCase::File, Padded("1 2 3", 99) + "\nbad\n",
    "Line 2 of the raw-measurement file does not hold three numbers.", false},
   {"read_error", "1", FailureCase::Unreadable, "", "The raw-measurement file could not be read.",
    false},
   // The file is read twice, which a pipe does not allow.
   {"pipe", "1", FailureCase::Pipe, kGoodFile, "The raw-measurement file could not be read.", false},
};

// A pipe that holds contents, opened by path.
class FilledPipe {
public:
   ~FilledPipe()
   {
      if (m_read >= 0) close(m_read);
   }
   std::string Path(const std::string &contents)
   {
      int fds[2];
      if (pipe(fds) != 0) return "";
      m_read = fds[0];
      const ssize_t written = write(fds[1], contents.data(), contents.size());
      close(fds[1]);
      return written == static_cast<ssize_t>(contents.size())
                ? "/proc/self/fd/" + std::to_string(m_read)
                : "";
   }

private:
   int m_read = -1;
};

class FailedRun : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRun, ShowsOneMessageAndNoResult)
{
   const FailureCase &c = GetParam();
   TempDir dir;
   FilledPipe pipe;
   std::string path;
   switch (c.path) {
   case FailureCase::File: path = dir.Write("raw.txt", c.contents); break;
   case FailureCase::Missing: path = dir.Path("missing.txt"); break;
   case FailureCase::EmptyPath: break;
   case FailureCase::Directory: path = dir.Path(""); break;
   case FailureCase::Unreadable: path = "/proc/self/mem"; break;
   case FailureCase::Pipe: path = pipe.Path(c.contents); break;
   }
   CalibrationWorkArrays arrays;
   RecordingView first;
   RunCalibration(arrays, "1", dir.Write("good.txt", kGoodFile), first);
   ASSERT_TRUE(first.messages.empty());
   const CalibrationWorkArrays before = arrays;
   const int descriptors = OpenDescriptors();

   RecordingView view;
   RunCalibration(arrays, c.fieldNorm, path, view);
   EXPECT_EQ(view.messages, std::vector<std::string>{c.message});
   EXPECT_TRUE(view.writes.empty());
   EXPECT_EQ(OpenDescriptors(), descriptors) << "the file was left open";
   if (c.keepsArrays) {
      EXPECT_EQ(memcmp(&arrays, &before, sizeof arrays), 0);
   }
   arrays.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, FailedRun, testing::ValuesIn(kFailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::string> TextsOfRun(CalibrationWorkArrays &arrays, const std::string &fieldNorm,
                                    const std::string &path)
{
   RecordingView view;
   RunCalibration(arrays, fieldNorm, path, view);
   EXPECT_TRUE(view.messages.empty()) << view.messages.front();
   EXPECT_EQ(view.writes, kDisplayOrder);
   return view.texts;
}

TEST(CalibrationFit, FieldNormTakesTheNumberAtItsStart)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kGoodFile);
   CalibrationWorkArrays arrays;
   const std::pair<const char *, const char *> equivalent[] = {
      {"  +48.0e0 microtesla", "48"}, {"4,8", "4"}, {"0x30", "48"}, {"\t-2.5", "-2.5"}};
   for (const auto &[text, plain] : equivalent)
      EXPECT_EQ(TextsOfRun(arrays, text, path), TextsOfRun(arrays, plain, path)) << text;
   arrays.ReleaseWorkArrays();
}

// What the solvers cannot take (a NaN, or an infinity from a reading too
// large to square) gives NaN results, and the run goes on to show them.
TEST(CalibrationFit, NonFiniteReadingsShowNaN)
{
   TempDir dir;
   CalibrationWorkArrays arrays;
   for (const char *reading : {"nan 1 2\n", "inf 1 2\n", "1e300 1 2\n"}) {
      const std::vector<std::string> texts =
         TextsOfRun(arrays, "1", dir.Write("raw.txt", reading + kGoodFile));
      for (const std::string &text : texts)
         EXPECT_TRUE(text == "nan" || text == "-nan") << reading << ": " << text;
   }
   arrays.ReleaseWorkArrays();
}

TEST(CalibrationFit, FieldNormZeroShowsZeroMatrices)
{
   TempDir dir;
   CalibrationWorkArrays arrays;
   const std::vector<std::string> texts = TextsOfRun(arrays, "0", dir.Write("raw.txt", kGoodFile));
   for (int write = 3; write < 21; write++) EXPECT_EQ(Shown(texts[write]), "0.000000") << write;
   EXPECT_EQ(Shown(texts[0]), "0.000000");
   arrays.ReleaseWorkArrays();
}

TEST(CalibrationFit, SecondRunShowsTheSameAndHoldsOneFit)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kGoodFile);
   CalibrationWorkArrays arrays;
   const std::vector<std::string> first = TextsOfRun(arrays, "48", path);
   EXPECT_EQ(TextsOfRun(arrays, "48", path), first);
   EXPECT_EQ(arrays.HeldWorkArrays(), 26);
   arrays.ReleaseWorkArrays();
}

}  // namespace
