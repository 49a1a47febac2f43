// Speed of the symmetric eigenvalue routines on random symmetric matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "matrix_routines.h"

namespace {

std::vector<double> Random_Symmetric(int n)
{
   std::mt19937 rng(n);
   std::uniform_real_distribution<double> uniform(-1.0, 1.0);
   std::vector<double> A(n * n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) A[i * n + j] = A[j * n + i] = uniform(rng);
   return A;
}

// All eigenvalues and eigenvectors: reduction, then QL on Q.
void BM_TridiagonalizeAndQL(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double> A = Random_Symmetric(n);
   std::vector<double> d(n), e(n + 1), Q(n * n);
   for (auto _ : state) {
      Tridiagonalize_Symmetric_Matrix(A.data(), 0, d.data(), e.data(), Q.data(), n);
      QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), Q.data(), n, 30);
      benchmark::DoNotOptimize(d.data());
   }
   state.SetComplexityN(n);
}
BENCHMARK(BM_TridiagonalizeAndQL)->RangeMultiplier(2)->Range(8, 256)->Complexity(benchmark::oNCubed);

// All eigenvalues of the tridiagonal form by bisection, to the floor.
void BM_GivensBisection(benchmark::State &state)
{
   const int n = (int) state.range(0);
   const std::vector<double> A = Random_Symmetric(n);
   std::vector<double> d(n), e(n), Q(n * n), eigenvalues(n);
   Tridiagonalize_Symmetric_Matrix(A.data(), 0, d.data(), e.data(), Q.data(), n);
   for (auto _ : state) {
      Givens_Bisection_Method(d.data(), e.data(), eigenvalues.data(), 0.0, n);
      benchmark::DoNotOptimize(eigenvalues.data());
   }
   state.SetComplexityN(n);
}
BENCHMARK(BM_GivensBisection)->RangeMultiplier(2)->Range(8, 256)->Complexity(benchmark::oNSquared);

// One power-method iteration costs one packed product: run a fixed number.
void BM_PowerMethodIterations(benchmark::State &state)
{
   const int n = (int) state.range(0);
   std::vector<double> full = Random_Symmetric(n), A;
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) A.push_back(full[i * n + j]);
   std::vector<double> w(n), x(n);
   const double nan = std::nan("");   // never converges: exactly 100 iterations
   double eigenvalue;
   for (auto _ : state) {
      x.assign(n, 1.0);
      Eigenvalue_Rayleigh_Method_ut(A.data(), n, &eigenvalue, w.data(), x.data(), nan, 101);
      benchmark::DoNotOptimize(eigenvalue);
   }
   state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PowerMethodIterations)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
