// Speed of the norms and of the vector division: one pass per routine, and
// what the reciprocal and the platform's complex product cost per element.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "matrix_routines.h"

namespace {

// Seeded with n, so each size draws the same values, uniform in [-1, 1), on every run and in every
// benchmark that asks for it.
std::vector<double> Random_Values(int n)
{
   std::mt19937 rng(n);
   std::uniform_real_distribution<double> uniform(-1.0, 1.0);
   std::vector<double> v(n);
   for (double &x : v) x = uniform(rng);
   return v;
}

std::vector<double _Complex> Random_Complex(int n)
{
   // Draws 2n values and pairs neighbours, so z[i] = parts[2i] + i·parts[2i + 1].
   const std::vector<double> parts = Random_Values(2 * n);
   std::vector<double _Complex> z(n);
   for (int i = 0; i < n; i++) {
      __real__ z[i] = parts[2 * i];
      __imag__ z[i] = parts[2 * i + 1];
   }
   return z;
}

void BM_Vector_L2_Norm(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double> v = Random_Values(n);
   // The returned norm is otherwise unused; passing it to DoNotOptimize keeps the call from being
   // dropped.
   for (auto _ : state) benchmark::DoNotOptimize(Vector_L2_Norm(v.data(), n));
   state.SetItemsProcessed(state.iterations() * n);
}
// With the default multiplier of 8 this runs n = 64, 512, 4096, 32768 and 65536.
BENCHMARK(BM_Vector_L2_Norm)->Range(64, 1 << 16);

// Squared moduli through the platform's complex multiplication.
void BM_CVector_L2_Norm(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double _Complex> z = Random_Complex(n);
   for (auto _ : state) benchmark::DoNotOptimize(CVector_L2_Norm(z.data(), n));
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CVector_L2_Norm)->Range(64, 1 << 16);

// One cabs call per element.
void BM_CVector_L1_Norm(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double _Complex> z = Random_Complex(n);
   for (auto _ : state) benchmark::DoNotOptimize(CVector_L1_Norm(z.data(), n));
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CVector_L1_Norm)->Range(64, 1 << 16);

// Column sums stride through the rows.
void BM_Matrix_L1_Norm(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double> A = Random_Values(n * n);
   for (auto _ : state) benchmark::DoNotOptimize(Matrix_L1_Norm(A.data(), n));
   // Counts the n·n elements that one pass reads.
   state.SetItemsProcessed(state.iterations() * n * n);
}
// Runs n = 16, 64, 256 and 1024.
BENCHMARK(BM_Matrix_L1_Norm)->RangeMultiplier(4)->Range(16, 1024);

// One division and n products, against n divisions.
void BM_Divide_Vector_by_Scalar(benchmark::State &state)
{
   const int n = (int) state.range(0);
   std::vector<double> v = Random_Values(n);
   for (auto _ : state) {
      // v is divided in place on every iteration, so a divisor just above 1 lets it shrink slowly:
      // after 10^6 passes each element has been scaled by about exp(-0.1) ≈ 0.905, far from the
      // subnormal range.
      Divide_Vector_by_Scalar(v.data(), 1.0000001, n);
      benchmark::DoNotOptimize(v.data());
   }
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Divide_Vector_by_Scalar)->Range(64, 1 << 16);

void BM_Divide_Each_Element(benchmark::State &state)
{
   const int n = (int) state.range(0);
   std::vector<double> v = Random_Values(n);
   for (auto _ : state) {
      // Uses the same divisor as the routine's benchmark, so both see values that drift alike.
      for (double &x : v) x /= 1.0000001;
      benchmark::DoNotOptimize(v.data());
   }
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Divide_Each_Element)->Range(64, 1 << 16);

}  // namespace

BENCHMARK_MAIN();
