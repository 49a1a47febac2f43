// libFuzzer target over the fit's entry point and its number reader. The
// input's first byte gives the length of the field-norm text that follows;
// the rest is the raw-measurement file, byte for byte. Besides the
// sanitizers' findings, a run must end in one of its two ways, the same way
// twice, a shown bias must be finite (measurements whose fit is not end with
// the message instead), and the number reader must agree with the C library.
#include <fcntl.h>
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "calibration_fit.h"
#include "number_text.h"
#include "../fit_test_support.h"

namespace {

void Check(bool condition, const char *what)
{
   if (condition) return;
   fprintf(stderr, "fit_fuzzer: %s\n", what);
   abort();
}

// The raw-measurement file of every input: one temporary file, rewritten.
class InputFile {
public:
   InputFile()
   {
      const char *dir = getenv("TMPDIR");
      m_path = std::string(dir != nullptr ? dir : "/tmp") + "/vexor-fuzz-XXXXXX";
      m_fd = mkstemp(m_path.data());
      Check(m_fd >= 0, "cannot create the temporary file");
   }
   ~InputFile()
   {
      close(m_fd);
      unlink(m_path.c_str());
   }
   const std::string &Write(const uint8_t *data, size_t size)
   {
      Check(ftruncate(m_fd, 0) == 0, "cannot truncate the temporary file");
      Check(pwrite(m_fd, data, size, 0) == static_cast<ssize_t>(size), "cannot write it");
      return m_path;
   }

private:
   std::string m_path;
   int m_fd;
};

bool IsFixedPointText(const std::string &text)
{
   if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") return true;
   size_t i = text[0] == '-' ? 1 : 0;
   const size_t point = text.find('.');
   if (point == std::string::npos || point == i || text.size() - point != 7) return false;
   for (; i < text.size(); i++)
      if (i != point && (text[i] < '0' || text[i] > '9')) return false;
   return true;
}

void CheckRun(const RecordingView &view, const CalibrationWorkArrays &arrays)
{
   if (!view.messages.empty()) {
      Check(view.messages.size() == 1, "more than one message");
      Check(view.writes.empty(), "results shown with a message");
      return;
   }
   Check(view.writes.size() == 21, "not 21 results");
   for (int write = 0; write < 21; write++) {
      Check(view.writes[write] == write, "results out of display order");
      Check(IsFixedPointText(view.texts[write]), "a result is no fixed-point text");
   }
   // Measurements whose fit is not finite determine no ellipsoid; only the
   // field norm can make the matrices so.
   for (int write = 0; write < 3; write++)
      Check(isfinite(arrays.m_pBias[write]), "a bias that is not finite is shown");
   Check(arrays.HeldWorkArrays() == CalibrationWorkArrays::kWorkArrayCount,
         "a fit does not hold an array in every work-array member");
}

void CheckScanDouble(const std::string &text)
{
   static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
   char *expectedEnd;
   const double expected = strtod_l(text.c_str(), &expectedEnd, c_locale);
   double value = 0.0;
   const char *end = ScanDouble(text.c_str(), text.c_str() + strlen(text.c_str()), value);
   if (expectedEnd == text.c_str()) {
      Check(end == nullptr, "a number read where the C library sees none");
      return;
   }
   Check(end == expectedEnd, "a number of another length than the C library's");
   if (isnan(expected))
      Check(isnan(value) && signbit(value) == signbit(expected), "another NaN");
   else
      Check(memcmp(&value, &expected, sizeof value) == 0, "another value than the C library's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   static InputFile file;
   if (size == 0) return 0;
   const size_t normLength = data[0] < size - 1 ? data[0] : size - 1;
   const std::string fieldNorm(reinterpret_cast<const char *>(data + 1), normLength);
   CheckScanDouble(fieldNorm);

   const std::string &path = file.Write(data + 1 + normLength, size - 1 - normLength);
   CalibrationWorkArrays arrays;
   RecordingView first, second;
   RunCalibration(arrays, fieldNorm, path, first);
   CheckRun(first, arrays);
   RunCalibration(arrays, fieldNorm, path, second);
   Check(first.writes == second.writes && first.texts == second.texts &&
            first.messages == second.messages,
         "a second run shows something else");
   arrays.ReleaseWorkArrays();
   return 0;
}
