#include "calibration_fit.h"
#include "calibration_steps.h"

#include <dirent.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include <gtest/gtest.h>

#include "../../calibration/measurement_sets.h"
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

   // A refusal leaves nothing to compare: the row fails here.
   ASSERT_TRUE(view.messages.empty()) << view.messages.front();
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
   EXPECT_EQ(arrays.HeldWorkArrays(), CalibrationWorkArrays::kWorkArrayCount);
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
   // A chunk of white space repeats the measurement before it, and one before
   // the first reading repeats the first.
   {"blank_lines", "\n1 2 3\n\n \t\n4 5 6\n", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
   {"blank_chunks_of_a_long_line_first", std::string(150, ' ') + "\n1 2 3\n4 5 6\n",
    {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
   // With no reading to repeat, white space alone holds no measurement.
   {"white_space_only", "\n \r\n\t\n", {}},
   // Finite however small: an underflow to zero is a reading like any other.
   {"underflow_to_zero", "1e-999 -1e-999 4.9e-324\n", {{0, -0.0, 4.9e-324}}},
};

class RawMeasurements : public testing::TestWithParam<ChunksCase> {};

// Too few to determine an ellipsoid, every one of these sets ends with that
// message (a file without a reading with its own), with its design matrix
// formed.
TEST_P(RawMeasurements, OnePerChunk)
{
   const ChunksCase &c = GetParam();
   TempDir dir;
   CalibrationWorkArrays arrays;
   RecordingView view;
   const std::string path = dir.Write("raw.txt", c.contents);
   RunCalibration(arrays, "1", path, view);
   EXPECT_EQ(view.messages, std::vector<std::string>{c.measurements.empty()
                                                        ? kNoReadingsMessage
                                                        : RefusalMessage(Refusal::kTooFewReadings)});
   EXPECT_TRUE(view.writes.empty());
   int n = -1;
   ASSERT_TRUE(ReadDesignMatrix(arrays, path, view, n));
   ASSERT_EQ(n, static_cast<int>(c.measurements.size()));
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

const char kFieldNormRange[] = "The field norm must be a finite number that is not negative.";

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
   // A field norm that scales no usable correction matrix; the file is still
   // reported first, the field before anything in the file.
   {"nan_field_norm", "nan", FailureCase::File, kGoodFile, kFieldNormRange, true},
   {"infinite_field_norm", "inf", FailureCase::File, kGoodFile, kFieldNormRange, true},
   {"minus_infinite_field_norm", "-inf", FailureCase::File, kGoodFile, kFieldNormRange, true},
   {"overflowing_field_norm", "1e999", FailureCase::File, kGoodFile, kFieldNormRange, true},
   {"negative_field_norm", "-48", FailureCase::File, kGoodFile, kFieldNormRange, true},
   {"tiniest_negative_field_norm", "-4.9e-324", FailureCase::File, kGoodFile, kFieldNormRange,
    true},
   {"file_reported_before_negative_field_norm", "-48", FailureCase::Missing, "",
    "Problem with file...", true},
   {"field_norm_reported_before_lines", "-48", FailureCase::File, "nan 1 2\nx\n" + kGoodFile,
    kFieldNormRange, true},
   // A reading that is not a finite number, wherever it stands.
   {"nan_reading", "1", FailureCase::File, "1 2 3\nnan 1 2\n" + kGoodFile,
    "Line 2 of the raw-measurement file holds a reading that is not a finite number.", false},
   {"overflowing_reading", "1", FailureCase::File, kGoodFile + "1 2 1e999\n",
    "Line 12 of the raw-measurement file holds a reading that is not a finite number.", false},
   {"minus_infinite_reading", "1", FailureCase::File, "\n\n1 -inf 2\n" + kGoodFile,
    "Line 3 of the raw-measurement file holds a reading that is not a finite number.", false},
   // Blank chunks before the first reading count their lines like any other.
   {"header_after_blank_lines", "1", FailureCase::File,
    "\n \r\n" + std::string(150, ' ') + "\nx y z\n" + kGoodFile,
    "Line 4 of the raw-measurement file does not hold three numbers.", false},
   {"hexadecimal_overflow", "1", FailureCase::File, kGoodFile + "1 0x1p1024 2\r\n",
    "Line 12 of the raw-measurement file holds a reading that is not a finite number.", false},
   {"infinity_after_line_of_99", "1", FailureCase::File,
    Padded("1 2 3", 99) + "\ninf inf inf\n" + kGoodFile,
    "Line 2 of the raw-measurement file holds a reading that is not a finite number.", false},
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

// White space inserted into the sample file before one of its lines: its
// chunks are readings, repeats of the line before or, first in the file, of
// the first line.
struct BlankLineCase {
   const char *name;
   size_t beforeLine;  // from 0
   std::string blanks;
   int chunks;
};

const BlankLineCase kBlankLineCases[] = {
   {"blank_first_line", 0, "\n", 1},
   {"several_blank_lines_first", 0, "\n \t\r\n" + std::string(150, ' ') + "\n", 4},
   {"blank_line_after_first_reading", 1, "\n", 1},
   {"blank_line_before_last_reading", 299, "\r\n", 1},
};

void PrintTo(const BlankLineCase &c, std::ostream *os) { *os << c.name; }

class BlankLines : public testing::TestWithParam<BlankLineCase> {};

TEST_P(BlankLines, RepeatTheReadingBeforeThemOrTheFirst)
{
   const BlankLineCase &c = GetParam();
   std::vector<std::string> lines;
   std::ifstream sample(SamplePath());
   for (std::string line; std::getline(sample, line);) lines.push_back(line + "\n");
   ASSERT_EQ(lines.size(), 300u) << SamplePath();
   std::string withBlanks, repeated;
   for (size_t i = 0; i < lines.size(); i++) {
      if (i == c.beforeLine) {
         withBlanks += c.blanks;
         for (int k = 0; k < c.chunks; k++) repeated += lines[i == 0 ? 0 : i - 1];
      }
      withBlanks += lines[i];
      repeated += lines[i];
   }
   TempDir dir;
   CalibrationWorkArrays arrays, reference;
   const std::vector<std::string> texts = TextsOfRun(arrays, "48", dir.Write("blanks.txt", withBlanks));
   const std::vector<std::string> expected =
      TextsOfRun(reference, "48", dir.Write("repeated.txt", repeated));
   // A refusal leaves no results to compare: the row fails here.
   ASSERT_EQ(texts.size(), 21u);
   ASSERT_EQ(expected.size(), 21u);
   EXPECT_EQ(texts, expected);
   EXPECT_EQ(memcmp(arrays.m_pBias, reference.m_pBias, 3 * sizeof(double)), 0);
   EXPECT_EQ(memcmp(arrays.m_pCorrection, reference.m_pCorrection, 9 * sizeof(double)), 0);
   arrays.ReleaseWorkArrays();
   reference.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, BlankLines, testing::ValuesIn(kBlankLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Lines of zeros in the sample file, with white space about them: the
// message names the first line of zeros as the file numbers it, a blank
// line counted as a line, and a blank line before the first reading as
// that reading's line.
TEST(CalibrationFit, DropoutMessageNamesTheFirstLineOfZeros)
{
   const struct {
      const char *name;
      std::string first, before100;  // inserted before the sample's lines 1 and 100
      long long line;
   } cases[] = {
      {"zeros_before_lines_100_and_200", "", "0 0 0\n", 100},
      {"blank_first_line", "\n", "0 0 0\n", 101},
      {"blank_line_after_the_first_zeros", "", "0 0 0\n\n", 100},
      {"blank_first_line_then_zeros", "\n0 0 0\n", "", 2},
   };
   std::vector<std::string> lines;
   std::ifstream sample(SamplePath());
   for (std::string line; std::getline(sample, line);) lines.push_back(line + "\n");
   ASSERT_EQ(lines.size(), 300u) << SamplePath();
   for (const auto &c : cases) {
      std::string text;
      for (size_t i = 0; i < lines.size(); i++) {
         text += i == 0 ? c.first : i == 99 ? c.before100 : i == 199 ? "0 0 0\n" : "";
         text += lines[i];
      }
      TempDir dir;
      CalibrationWorkArrays arrays;
      RecordingView view;
      RunCalibration(arrays, "48", dir.Write("zeros.txt", text), view);
      EXPECT_EQ(view.messages, std::vector<std::string>{DropoutMessage(c.line)}) << c.name;
      EXPECT_TRUE(view.writes.empty()) << c.name;
      arrays.ReleaseWorkArrays();
   }
}

// A glitch near zero among the sample file's 300 readings lies far off: the
// message names its line, counting the blank lines before it, wherever it
// stands, the odd 301st reading included.
TEST(CalibrationFit, NamesTheLineOfAReadingFarOff)
{
   std::ifstream sample(SamplePath());
   std::string lines;
   for (std::string line; std::getline(sample, line);) lines += line + "\n";
   const struct {
      const char *name;
      std::string text;
      long long line;
   } cases[] = {
      {"first_line", "1 1 1\n" + lines, 1},
      {"after_a_blank_line", "\n1 1 1\n" + lines, 2},
      {"after_blank_lines", "\n \t\r\n1 1 1\n" + lines, 3},
      {"last_of_301", lines + "1 1 1\n", 301},
   };
   TempDir dir;
   CalibrationWorkArrays arrays;
   for (const auto &c : cases) {
      RecordingView view;
      RunCalibration(arrays, "48", dir.Write("raw.txt", c.text), view);
      EXPECT_EQ(view.messages, std::vector<std::string>{FarOffMessage(c.line)}) << c.name;
   }
   arrays.ReleaseWorkArrays();
}

TEST(CalibrationFit, FieldNormTakesTheNumberAtItsStart)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kGoodFile);
   CalibrationWorkArrays arrays;
   const std::pair<const char *, const char *> equivalent[] = {
      {"  +48.0e0 microtesla", "48"}, {"4,8", "4"}, {"0x30", "48"}, {"\t2.5", "2.5"}};
   for (const auto &[text, plain] : equivalent)
      EXPECT_EQ(TextsOfRun(arrays, text, path), TextsOfRun(arrays, plain, path)) << text;
   arrays.ReleaseWorkArrays();
}

// One reading far off the others leaves them, on its scale, no thicker than
// their noise.
TEST(CalibrationFit, ReadingTooLargeToSquareDeterminesNoEllipsoid)
{
   TempDir dir;
   CalibrationWorkArrays arrays;
   RecordingView view;
   RunCalibration(arrays, "1", dir.Write("raw.txt", "1e300 1 2\n" + kGoodFile), view);
   EXPECT_EQ(view.messages,
             std::vector<std::string>{RefusalMessage(Refusal::kNoThickerThanNoise)});
   EXPECT_TRUE(view.writes.empty());
   arrays.ReleaseWorkArrays();
}

// A reading far off the others is named by its line, which the fit finds by
// reading the file again after the fit: a file removed or cut short by then
// no longer holds that line, and the message says that the file changed
// instead of naming a line 0.
TEST(CalibrationFit, FarOffReadingInAFileChangedBeforeItsLineIsFound)
{
   Measurements m = kTiltedEllipsoid.Points(300, 5, 0.1);
   m.x[200] = m.y[200] = m.z[200] = 0.0;
   const std::string text = m.Text();
   const std::string changed =
      "A reading lies far off the ellipsoid on which the others lie, but the raw-measurement "
      "file changed after it was read, and its line can no longer be found. Calibrate again "
      "on the file as it is now.";
   const struct {
      const char *name;
      void (*change)(const std::string &path, const std::string &text);
      std::string message;
   } cases[] = {
      {"unchanged", [](const std::string &, const std::string &) {},
       "Line 201 of the raw-measurement file holds a reading far off the ellipsoid on which the "
       "others lie: a glitch such as zeros or a saturated value. Remove such lines, or record "
       "again, and calibrate again."},
      {"removed", [](const std::string &path, const std::string &) { unlink(path.c_str()); },
       changed},
      {"cut_short",
       [](const std::string &path, const std::string &text) {
          std::ofstream(path, std::ios::binary) << text.substr(0, text.size() / 2);
       },
       changed},
   };
   for (const auto &c : cases) {
      TempDir dir;
      const std::string path = dir.Write("raw.txt", text);
      CalibrationWorkArrays arrays;
      RecordingView view;
      int n;
      ASSERT_TRUE(ReadDesignMatrix(arrays, path, view, n)) << c.name;
      c.change(path, text);
      FitEllipsoid(arrays, n, 48.0, view, [&path](int i) { return LineOfReading(path, i); });
      EXPECT_TRUE(view.writes.empty()) << c.name;
      EXPECT_EQ(view.messages, std::vector<std::string>{c.message}) << c.name;
      arrays.ReleaseWorkArrays();
   }
}

// -0 is zero, not a negative field norm.
TEST(CalibrationFit, FieldNormZeroShowsZeroMatrices)
{
   TempDir dir;
   CalibrationWorkArrays arrays;
   for (const char *zero : {"0", "-0", "-0x0p0"}) {
      const std::vector<std::string> texts = TextsOfRun(arrays, zero, dir.Write("raw.txt", kGoodFile));
      ASSERT_EQ(texts.size(), 21u) << zero;
      for (int write = 3; write < 21; write++)
         EXPECT_EQ(Shown(texts[write]), "0.000000") << zero << " " << write;
      EXPECT_EQ(Shown(texts[0]), "0.000000") << zero;
   }
   arrays.ReleaseWorkArrays();
}

TEST(CalibrationFit, SecondRunShowsTheSameAndHoldsOneFit)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kGoodFile);
   CalibrationWorkArrays arrays;
   const std::vector<std::string> first = TextsOfRun(arrays, "48", path);
   EXPECT_EQ(TextsOfRun(arrays, "48", path), first);
   EXPECT_EQ(arrays.HeldWorkArrays(), CalibrationWorkArrays::kWorkArrayCount);
   arrays.ReleaseWorkArrays();
}

// Today's results on LAPACK, which the rule on unfittable data must leave as
// they are: bias, then correction matrix by columns, bit for bit. The set
// fifty radii out is solved on normalised readings, which gives its exact
// centre; the flattened one takes the least-squares quadric from the
// scatter summed from the readings, not from the raw scatter's rounding.
const PinnedFit kPinnedFits[] = {
   {"nine_on_tilted_ellipsoid",
    {0x1.90000000006a8p+3, -0x1.dfffffffffb2bp+4, 0x1.cfffffffffeebp+2},
    {0x1.d5ea16b7acf02p-1, 0x1.4717b9dd4410dp-7, 0x1.59da0273d326dp-4, 0x1.4717b9dd440c2p-7,
     0x1.ba85c8b3caa2ap-1, 0x1.e4119150b3d52p-5, 0x1.59da0273d3266p-4, 0x1.e4119150b3d36p-5,
     0x1.c148dbfb9ee1dp-1}},
   {"ten_on_tilted_ellipsoid",
    {0x1.8fffffffffcd3p+3, -0x1.e000000001112p+4, 0x1.d00000000269cp+2},
    {0x1.d5ea16b7aca78p-1, 0x1.4717b9dd2d7ep-7, 0x1.59da0273d4115p-4, 0x1.4717b9dd2d82bp-7,
     0x1.ba85c8b3cb2bp-1, 0x1.e4119150b502bp-5, 0x1.59da0273d4111p-4, 0x1.e4119150b503dp-5,
     0x1.c148dbfb9e9dp-1}},
   {"sample_file",
    {0x1.8ff12f671bdb8p+3, -0x1.085d2cb88113p+3, 0x1.e022824d5e187p+4},
    {0x1.be1a4aa568aa2p-1, -0x1.5311e3ef85cbap-3, -0x1.f014cecbc329dp-5, -0x1.5311e3ef85cb7p-3,
     0x1.0e0cc91c3db9ap+0, 0x1.b524c68edc2fbp-5, -0x1.f014cecbc3297p-5, 0x1.b524c68edc30ap-5,
     0x1.db4095244b66ep-1}},
   {"noisy_near_sphere",
    {-0x1.ff906d1b65052p+1, 0x1.9f8020640d5c1p+2, 0x1.004ce4fcc5ce5p+1},
    {0x1.ff49b1ce75faep-1, -0x1.f70dac856a9fap-12, -0x1.aed112add1a18p-12,
     -0x1.f70dac856a41p-12, 0x1.ff4a62d480e71p-1, -0x1.a9b15e40a11eap-15,
     -0x1.aed112add1a18p-12, -0x1.a9b15e40a3178p-15, 0x1.ffe7f9bb19696p-1}},
   {"noisy_small_near_sphere",
    {0x1.4739797043ea2p-6, -0x1.47da09b4fa92dp-7, 0x1.ec86fb8f6683dp-6},
    {0x1.000377b6e9733p+0, -0x1.1b0fd451088ebp-13, 0x1.91803f97f1b4p-16,
     -0x1.1b0fd4510a192p-13, 0x1.ff7d1b28b3014p-1, 0x1.95c3169457203p-14, 0x1.91803f97f3592p-16,
     0x1.95c3169457c8bp-14, 0x1.0036bbe25338dp+0}},
   {"centre_fifty_radii_out",
    {0x1.ep+5, -0x1.18p+6, 0x1.4p+5},
    {0x1.caf4bd473b04cp-1, -0x1.460f0b1dc4b4cp-6, 0x1.25dc472378033p-4, -0x1.460f0b1dc4b72p-6,
     0x1.c1cd76b67cf96p-1, -0x1.64a074288f2bp-4, 0x1.25dc472378033p-4, -0x1.64a074288f2ccp-4,
     0x1.ba4e1080ff3bap-1}},
   {"accelerometer",
    {0x1.9686a27b89659p-4, -0x1.99c044e268cddp-3, 0x1.9732e5c2d2652p-5},
    {0x1.00d1209ca60dep+0, 0x1.7cf7ee4e91d53p-10, -0x1.236f546342e22p-6, 0x1.7cf7ee4e91da7p-10,
     0x1.fa8b2258313f1p-1, 0x1.962fc30702571p-8, -0x1.236f546342e28p-6, 0x1.962fc30702571p-8,
     0x1.f0e6ce64d9edbp-1}},
   {"flattened_one_two_two",
    {0x1.8p+3, -0x1.e000000000004p+4, 0x1.c000000000004p+2},
    {0x1.2526e4b77009ap+0, -0x1.293725bb804d1p-4, -0x1.60f17ccea859p-2, -0x1.293725bb804c8p-4,
     0x1.0949b92ddc028p+0, 0x1.60f17ccea8583p-3, -0x1.60f17ccea8593p-2, 0x1.60f17ccea8584p-3,
     0x1.d18f621ab3f46p+0}},
};

std::string FieldNormText(double fieldNorm)
{
   char text[32];
   snprintf(text, sizeof text, "%.17g", fieldNorm);
   return text;
}

class MustStillFit : public testing::TestWithParam<FittableSet> {};

TEST_P(MustStillFit, GivesTodaysBits)
{
   const FittableSet &set = GetParam();
   const PinnedFit *pinned = FindPinned(kPinnedFits, set.name);
   ASSERT_NE(pinned, nullptr);
   TempDir dir;
   CalibrationWorkArrays arrays;
   ASSERT_EQ(TextsOfRun(arrays, FieldNormText(set.field_norm), dir.Write("raw.txt", set.make().Text()))
                .size(),
             21u);
   EXPECT_EQ(memcmp(arrays.m_pBias, pinned->bias, sizeof pinned->bias), 0);
   EXPECT_EQ(memcmp(arrays.m_pCorrection, pinned->correction, sizeof pinned->correction), 0);
   arrays.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, MustStillFit, testing::ValuesIn(kFittableSets),
                         [](const auto &info) { return std::string(info.param.name); });

class Unfittable : public testing::TestWithParam<UnfittableSet> {};

// One message, no result shown, and the next run starts clean; in units a
// million times smaller or larger alike.
TEST_P(Unfittable, ShowsTheMessageAndNoResult)
{
   TempDir dir;
   const std::string good = dir.Write("good.txt", kGoodFile);
   CalibrationWorkArrays arrays;
   const std::vector<std::string> reference = TextsOfRun(arrays, "1", good);
   for (double scale : {1.0, 1e-6, 1e6}) {
      Measurements m = GetParam().make();
      for (int i = 0; i < m.Count(); i++) {
         m.x[i] *= scale;
         m.y[i] *= scale;
         m.z[i] *= scale;
      }
      RecordingView view;
      RunCalibration(arrays, FieldNormText(48 * scale), dir.Write("raw.txt", m.Text()), view);
      const std::string expected =
         m.Count() == 0 ? kNoReadingsMessage : RefusalMessage(GetParam().cause);
      EXPECT_EQ(view.messages, std::vector<std::string>{expected}) << scale;
      EXPECT_TRUE(view.writes.empty()) << scale;
      EXPECT_EQ(TextsOfRun(arrays, "1", good), reference) << scale;
   }
   arrays.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, Unfittable, testing::ValuesIn(kUnfittableSets),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
