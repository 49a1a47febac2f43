#include "calibration_fit.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "calibration_steps.h"
#include "number_text.h"
#include "raw_file.h"

namespace {

// A chunk of at most 99 characters and its terminating zero.
constexpr int kChunkSize = 100;
// The field holds the first 199 characters of its text.
constexpr size_t kFieldNormLength = 199;
constexpr int kDesignTerms = 10;

// What is wrong with the field-norm text, or nullptr when it gives a field
// norm that scales a correction matrix: a finite number, zero (-0 too) or
// more.
const char *FieldNormProblem(const std::string &text, double &fieldNorm)
{
   const char *first = text.c_str();
   const char *last = first + strnlen(first, kFieldNormLength);
   if (ScanDouble(first, last, fieldNorm) == nullptr) return "The field norm is not a number.";
   if (!(isfinite(fieldNorm) && fieldNorm >= 0.0))
      return "The field norm must be a finite number that is not negative.";
   return nullptr;
}

// n is a LAPACK integer, and the design matrix's size in bytes must not wrap.
bool DesignMatrixFits(long long n)
{
   return n <= INT_MAX &&
          static_cast<unsigned long long>(n) <= SIZE_MAX / (kDesignTerms * sizeof(double));
}

std::string LineMessage(long long line, const char *problem)
{
   return "Line " + std::to_string(line) + " of the raw-measurement file " + problem;
}

// The design matrix is the one large array, written once in full: in huge
// pages, that is a few page faults instead of one every 4 KiB, which is most
// of the time it takes to fill it.
void AdviseHugePages(void *array, size_t bytes)
{
   const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
   const uintptr_t start = (reinterpret_cast<uintptr_t>(array) + page - 1) & ~(page - 1);
   const uintptr_t end = reinterpret_cast<uintptr_t>(array) + bytes;
   if (end > start) madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

void SetDesignTerms(double *row, double x, double y, double z)
{
   row[0] = x * x;
   row[1] = y * y;
   row[2] = z * z;
   row[3] = 2 * y * z;
   row[4] = 2 * x * z;
   row[5] = 2 * x * y;
   row[6] = 2 * x;
   row[7] = 2 * y;
   row[8] = 2 * z;
   row[9] = 1.0;
}

}  // namespace

// The line of the file that holds reading index, counted as ReadDesignMatrix
// counts them; a blank chunk before the first reading repeats the first, so
// it is that reading's line. 0 when the file can no longer be read as it was.
long long LineOfReading(const std::string &rawPath, int index)
{
   RawFile file;
   if (!file.Open(rawPath)) return 0;
   char chunk[kChunkSize];
   long long line = 1;
   double x, y, z;
   try {
      for (int i = 0; file.ReadString(chunk, kChunkSize); i++) {
         const bool blank = ScanMeasurement(chunk, x, y, z) == ChunkContents::WhiteSpace;
         if (i >= index && !blank) return line;
         const size_t length = strlen(chunk);
         if (length != 0 && chunk[length - 1] == '\n') ++line;
      }
   } catch (const RawFileError &) {
   }
   return 0;
}

const char *const kNoReadingsMessage =
   "The raw-measurement file holds no readings: it is empty or holds blank lines only. "
   "Choose the file that holds the readings, one reading's x, y and z a line.";

bool ReadDesignMatrix(CalibrationWorkArrays &arrays, const std::string &rawPath,
                      CalibrationView &view, int &n)
{
   RawFile file;
   if (!file.Open(rawPath)) {
      view.ShowMessage("Problem with file...");
      return false;
   }
   char chunk[kChunkSize];
   try {
      long long count = 0;
      while (file.ReadString(chunk, kChunkSize)) ++count;
      if (!DesignMatrixFits(count)) {
         view.ShowMessage("The raw-measurement file holds too many measurements.");
         return false;
      }
      file.SeekToBegin();
      n = static_cast<int>(count);

      arrays.ReleaseWorkArrays();
      const size_t designSize = kDesignTerms * static_cast<size_t>(n);
      double *design = AllocateWorkArray(arrays.m_pDesign, designSize);
      AdviseHugePages(design, designSize * sizeof(double));
      // A chunk of white space repeats the measurement before it; those
      // before the first reading have none before them and repeat the first,
      // so their rows are written when it comes.
      double x = 0.0, y = 0.0, z = 0.0;
      int leadingBlanks = 0;
      long long line = 1;
      for (int i = 0; i < n; i++) {
         if (!file.ReadString(chunk, kChunkSize)) {
            view.ShowMessage("The raw-measurement file changed while it was read.");
            return false;
         }
         const ChunkContents contents = ScanMeasurement(chunk, x, y, z);
         if (contents == ChunkContents::Other) {
            view.ShowMessage(LineMessage(line, "does not hold three numbers."));
            return false;
         }
         // An infinity or NaN would only come out as a fit that determines
         // no ellipsoid, with no word of the line that holds it.
         if (!(isfinite(x) && isfinite(y) && isfinite(z))) {
            view.ShowMessage(LineMessage(line, "holds a reading that is not a finite number."));
            return false;
         }
         const size_t length = strlen(chunk);
         if (length != 0 && chunk[length - 1] == '\n') ++line;
         if (i == leadingBlanks) {
            if (contents == ChunkContents::WhiteSpace) {
               ++leadingBlanks;
               continue;
            }
            for (int k = 0; k < leadingBlanks; k++)
               SetDesignTerms(design + kDesignTerms * static_cast<size_t>(k), x, y, z);
         }
         SetDesignTerms(design + kDesignTerms * static_cast<size_t>(i), x, y, z);
      }
      // White space alone holds no reading to repeat.
      if (leadingBlanks == n) n = 0;
   } catch (const RawFileError &error) {
      file.Close();
      view.ShowMessage(error.what());
      return false;
   }
   file.Close();
   return true;
}

void RunCalibration(CalibrationWorkArrays &arrays, const std::string &fieldNormText,
                    const std::string &rawPath, CalibrationView &view)
{
   double fieldNorm;
   if (const char *problem = FieldNormProblem(fieldNormText, fieldNorm)) {
      // A file that cannot be opened is reported first, as the open comes
      // first in a run: "Calibrate" before any file was chosen, with the
      // field still empty, tells that there is no file.
      view.ShowMessage(RawFile().Open(rawPath) ? problem : "Problem with file...");
      return;
   }
   // Arrays allocated before a failed allocation stay with their members
   // until the next run or the end of the dialog releases them.
   try {
      int n;
      if (!ReadDesignMatrix(arrays, rawPath, view, n)) return;
      if (n == 0) return view.ShowMessage(kNoReadingsMessage);
      FitEllipsoid(arrays, n, fieldNorm, view,
                   [&rawPath](int i) { return LineOfReading(rawPath, i); });
   } catch (const std::bad_alloc &) {
      view.ShowMessage("Out of memory.");
   }
}
