// The desktop fit on generated raw-measurement files of 10^4, 10^5 and 10^6
// noisy readings (about 30 bytes a line): time per run, split into reading
// and converting the file (counting pass, rewind, conversion into the design
// matrix) and the linear algebra after it, and the process's peak memory.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "calibration_fit.h"
#include "calibration_steps.h"

namespace {

class NullView : public CalibrationView {
public:
   void ShowResult(int, const std::string &text) override { benchmark::DoNotOptimize(text.data()); }
   void ShowMessage(const std::string &text) override { fprintf(stderr, "%s\n", text.c_str()); }
};

// Readings of a field of norm 48 through a bias and a tilted stretch, with
// noise, written as "%.6f" triples separated by tabs.
std::string WriteRawFile(long count)
{
   const char *dir = getenv("TMPDIR");
   std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/vexor-bench-XXXXXX";
   const int fd = mkstemp(path.data());
   FILE *file = fdopen(fd, "w");
   std::mt19937_64 random(count);
   std::normal_distribution<double> normal;
   const double a[9] = {1.19, 0.18, 0.07, 0.18, 0.98, -0.04, 0.07, -0.04, 1.08};
   const double bias[3] = {12.5, -8.25, 30.0};
   for (long i = 0; i < count; i++) {
      double u[3] = {normal(random), normal(random), normal(random)};
      const double scale = 48.0 / sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      double h[3];
      for (int r = 0; r < 3; r++)
         h[r] = bias[r] + scale * (a[r] * u[0] + a[r + 3] * u[1] + a[r + 6] * u[2]) +
                0.1 * normal(random);
      fprintf(file, "%.6f\t%.6f\t%.6f\n", h[0], h[1], h[2]);
   }
   fclose(file);
   return path;
}

// One file per size, removed at exit.
const std::string &RawFileOf(long count)
{
   static struct Files {
      std::map<long, std::string> paths;
      ~Files()
      {
         for (const auto &entry : paths) unlink(entry.second.c_str());
      }
   } files;
   auto found = files.paths.find(count);
   if (found == files.paths.end()) found = files.paths.emplace(count, WriteRawFile(count)).first;
   return found->second;
}

double Seconds(std::chrono::steady_clock::duration d)
{
   return std::chrono::duration<double>(d).count();
}

void BM_Fit(benchmark::State &state)
{
   const std::string &path = RawFileOf(state.range(0));
   CalibrationWorkArrays arrays;
   NullView view;
   double reading = 0, algebra = 0;
   for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      int n;
      if (!ReadDesignMatrix(arrays, path, view, n)) {
         state.SkipWithError("the file was not read");
         break;
      }
      const auto read = std::chrono::steady_clock::now();
      FitEllipsoid(arrays, n, 48.0, view, [](int i) { return i + 1LL; });
      const auto end = std::chrono::steady_clock::now();
      reading += Seconds(read - start);
      algebra += Seconds(end - read);
   }
   arrays.ReleaseWorkArrays();
   const double runs = static_cast<double>(state.iterations());
   state.counters["read_ms"] = 1e3 * reading / runs;
   state.counters["algebra_ms"] = 1e3 * algebra / runs;
   state.counters["file_MB"] = 30.0 * state.range(0) / 1e6;
   rusage usage;
   getrusage(RUSAGE_SELF, &usage);
   state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
}

// In ascending order, so that the peak memory reported for a size is that of
// the largest run so far.
BENCHMARK(BM_Fit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
   ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
