// quadfit on n = 10^3 ... 10^7 noise-free measurements, beside the one step of
// the desktop fit's linear algebra that grows with n (the scatter matrix, one
// DGEMM over the 10 by n design matrix). Peak memory is the process's maximum
// resident size after each run; sizes run in increasing order.
//
// A fresh design matrix of 80 bytes a measurement is first touched page by
// page, and on some virtual machines those page faults cost more than the fit
// itself. BM_QuadfitWarmHeap therefore runs after the others with a heap that
// keeps its memory, which shows the cost of the fit alone.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "quadfit.h"
#include "reference_lapack.h"

namespace {

struct Measurements {
   std::vector<double> x, y, z;
};

const Measurements &MeasurementsOf(int n)
{
   static Measurements m;
   if ((int)m.x.size() != n) {
      m.x.resize(n);
      m.y.resize(n);
      m.z.resize(n);
      const double golden_angle = M_PI * (3.0 - std::sqrt(5.0));
      for (int i = 0; i < n; i++) {
         const double uz = 1.0 - 2.0 * (i + 0.5) / n, r = std::sqrt(1.0 - uz * uz);
         m.x[i] = 12.0 + 50.0 * r * std::cos(golden_angle * i);
         m.y[i] = -7.0 + 42.0 * r * std::sin(golden_angle * i) + 3.0 * uz;
         m.z[i] = 4.0 + 61.0 * uz;
      }
   }
   return m;
}

void ReportPeakMemory(benchmark::State &state)
{
   rusage usage;
   getrusage(RUSAGE_SELF, &usage);
   state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void Fit(const Measurements &m, int n)
{
   double *bias, *correction;
   quadfit(50.0, m.x.data(), m.y.data(), m.z.data(), n, &bias, &correction);
   benchmark::DoNotOptimize(correction);
   free(bias);
   free(correction);
}

void BM_Quadfit(benchmark::State &state)
{
   const int n = (int)state.range(0);
   const Measurements &m = MeasurementsOf(n);
   for (auto _ : state) Fit(m, n);
   ReportPeakMemory(state);
}

void BM_QuadfitWarmHeap(benchmark::State &state)
{
   // Large blocks from the heap proper, never given back to the system.
   mallopt(M_MMAP_MAX, 0);
   mallopt(M_TRIM_THRESHOLD, -1);
   const int n = (int)state.range(0);
   const Measurements &m = MeasurementsOf(n);
   Fit(m, n);   // touches the pages that the timed fits reuse
   for (auto _ : state) Fit(m, n);
   ReportPeakMemory(state);
}

void BM_DesktopScatterDgemm(benchmark::State &state)
{
   const int n = (int)state.range(0);
   const Measurements &m = MeasurementsOf(n);
   std::vector<double> design(10 * (size_t)n), scatter(100);
   for (int i = 0; i < n; i++) {
      const double x = m.x[i], y = m.y[i], z = m.z[i];
      const double terms[10] = {x * x, y * y, z * z, 2 * y * z, 2 * x * z, 2 * x * y,
                                2 * x, 2 * y, 2 * z, 1.0};
      for (int k = 0; k < 10; k++) design[10 * (size_t)i + k] = terms[k];
   }
   const int ten = 10;
   const double one = 1.0, zero = 0.0;
   for (auto _ : state) {
      dgemm_("N", "T", &ten, &ten, &n, &one, design.data(), &ten, design.data(), &ten, &zero,
             scatter.data(), &ten, 1, 1);
      benchmark::DoNotOptimize(scatter.data());
   }
   ReportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_Quadfit)->RangeMultiplier(10)->Range(1000, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopScatterDgemm)
   ->RangeMultiplier(10)
   ->Range(1000, 10000000)
   ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadfitWarmHeap)
   ->RangeMultiplier(10)
   ->Range(1000, 10000000)
   ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
