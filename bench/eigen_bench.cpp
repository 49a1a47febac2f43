// Eigenvalues and right eigenvectors of a general matrix: the elementary
// Hessenberg reduction followed by the double-shift QR, against reference
// LAPACK dgeev ('N', 'V'), at the calibration sizes (3, 6) and beyond.
// Each iteration runs both on the same matrix, timed separately, so the
// counter "ratio" (ours / dgeev) comes from one run under the same
// conditions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "matrix_routines.h"
#include "reference_lapack.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_Eigen_vs_dgeev(benchmark::State &state)
{
   const int n = (int)state.range(0);
   std::mt19937 gen(2024);
   std::uniform_real_distribution<double> dist(-1.0, 1.0);
   std::vector<double> A(n * n);
   for (double &x : A) x = dist(gen);
   std::vector<double> At(n * n);   // column-major copy for dgeev
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) At[i + j * n] = A[i * n + j];

   std::vector<double> H(n * n), S(n * n), er(n), ei(n);
   std::vector<double> a(n * n), wr(n), wi(n), vr(n * n);
   double dummy = 0.0, query = 0.0;
   int one = 1, lwork = -1, info = 0;
   dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n, &query,
          &lwork, &info, 1, 1);
   lwork = (int)query;
   std::vector<double> work(lwork);

   Clock::duration ours{}, theirs{};
   for (auto _ : state) {
      auto t0 = Clock::now();
      H = A;
      Hessenberg_Form_Elementary(H.data(), S.data(), n);
      int status = QR_Hessenberg_Matrix(H.data(), S.data(), er.data(), ei.data(), n, 100);
      benchmark::DoNotOptimize(status);
      benchmark::DoNotOptimize(S.data());
      auto t1 = Clock::now();
      a = At;
      dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n,
             work.data(), &lwork, &info, 1, 1);
      benchmark::DoNotOptimize(vr.data());
      auto t2 = Clock::now();
      ours += t1 - t0;
      theirs += t2 - t1;
   }
   const double iters = (double)state.iterations();
   state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / iters;
   state.counters["dgeev_us"] = std::chrono::duration<double, std::micro>(theirs).count() / iters;
   state.counters["ratio"] = (double)ours.count() / (double)theirs.count();
}

BENCHMARK(BM_Eigen_vs_dgeev)->Arg(3)->Arg(6)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
