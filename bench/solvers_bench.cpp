// Speed of the linear solvers on dense and band systems, per order n.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "matrix_routines.h"

namespace {

// Diagonally dominant and symmetric, so every factorisation succeeds.
std::vector<double> test_matrix(int n)
{
   // Row i holds 2n on the diagonal and 1/(1 + i + j) ≤ 1/2 elsewhere, so the off-diagonal sum
   // stays below n. For example, with n = 4, row 0 has 8 against 1/2 + 1/3 + 1/4 ≈ 1.08.
   std::vector<double> A(size_t(n) * n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) A[size_t(i) * n + j] = i == j ? 2.0 * n : 1.0 / (1 + i + j);
   return A;
}

void BM_Doolittle(benchmark::State &state)
{
   const int n = state.range(0);
   const std::vector<double> A = test_matrix(n);
   std::vector<double> LU, B(n, 1.0), x(n);
   std::vector<int> pivot(n);
   for (auto _ : state) {
      // The decomposition works in LU itself, so it is copied again from A on every pass; without
      // this, later passes would factor the previous factors.
      LU = A;
      Doolittle_LU_Decomposition_with_Pivoting(LU.data(), pivot.data(), n);
      Doolittle_LU_with_Pivoting_Solve(LU.data(), B.data(), pivot.data(), x.data(), n);
      benchmark::DoNotOptimize(x.data());
   }
}

void BM_GaussianEliminationAux(benchmark::State &state)
{
   const int n = state.range(0);
   const std::vector<double> A = test_matrix(n);
   std::vector<double> augmented(size_t(n) * (n + 1));
   for (auto _ : state) {
      // The elimination overwrites augmented, so each pass rebuilds the n by n + 1 array with a
      // last column of ones as the right-hand side.
      for (int i = 0; i < n; i++) {
         for (int j = 0; j < n; j++) augmented[size_t(i) * (n + 1) + j] = A[size_t(i) * n + j];
         augmented[size_t(i) * (n + 1) + n] = 1.0;
      }
      Gaussian_Elimination_Aux(augmented.data(), n, n + 1);
      benchmark::DoNotOptimize(augmented.data());
   }
}

void BM_CholeskiPackedLower(benchmark::State &state)
{
   const int n = state.range(0);
   const std::vector<double> A = test_matrix(n);
   std::vector<double> packed, B(n, 1.0), x(n);
   for (auto _ : state) {
      packed.clear();
      // Packs the lower triangle row by row: row i holds columns 0 to i, giving n(n + 1)/2
      // elements (10 for n = 4).
      for (int i = 0; i < n; i++)
         for (int j = 0; j <= i; j++) packed.push_back(A[size_t(i) * n + j]);
      Choleski_LU_Decomposition_lt(packed.data(), n);
      Choleski_LU_Solve_lt(packed.data(), B.data(), x.data(), n);
      benchmark::DoNotOptimize(x.data());
   }
}

void BM_CholeskiInversePackedUpper(benchmark::State &state)
{
   const int n = state.range(0);
   const std::vector<double> A = test_matrix(n);
   std::vector<double> packed;
   for (auto _ : state) {
      packed.clear();
      // Packs the upper triangle row by row: row i holds columns i to n - 1.
      for (int i = 0; i < n; i++)
         for (int j = i; j < n; j++) packed.push_back(A[size_t(i) * n + j]);
      Choleski_LDU_Decomposition_ut(packed.data(), n);
      Choleski_LDU_Inverse_ut(packed.data(), n);
      benchmark::DoNotOptimize(packed.data());
   }
}

// A band of half width 4 in lower band rows: linear in n.
void BM_CholeskiLowerBandRows(benchmark::State &state)
{
   const int n = state.range(0), m = 4, w = m + 1;
   std::vector<double> band(size_t(n) * w), factor, B(n, 1.0), x(n);
   for (int i = 0; i < n; i++)
      for (int p = 0; p < w; p++) band[size_t(i) * w + p] = i - m + p < 0 ? 0.0 : p == m ? 10.0 : -1.0;
   for (auto _ : state) {
      // The factorisation overwrites its argument, so it gets a fresh copy of band on each pass.
      factor = band;
      Choleski_LDU_Decomposition_Band_sband(factor.data(), n, w);
      Choleski_LDU_Solve_Band_sband(factor.data(), B.data(), x.data(), n, w);
      benchmark::DoNotOptimize(x.data());
   }
}

}  // namespace

BENCHMARK(BM_Doolittle)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK(BM_GaussianEliminationAux)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK(BM_CholeskiPackedLower)->RangeMultiplier(4)->Range(4, 256);
BENCHMARK(BM_CholeskiInversePackedUpper)->RangeMultiplier(4)->Range(4, 256);
// Runs n = 8, 64, 512 and 4096; the other solvers run n = 4, 16, 64 and 256.
BENCHMARK(BM_CholeskiLowerBandRows)->RangeMultiplier(8)->Range(8, 4096);

BENCHMARK_MAIN();
