// Speed of the complex routines: the division by a scalar through one
// reciprocal against a division per element, and the self-product A·A^H,
// which sums only the upper triangle, against the general daggered product.
#include <benchmark/benchmark.h>

#include <vector>

#include "matrix_routines.h"

namespace {

using cplx = double _Complex;

std::vector<cplx> sample(int count)
{
   std::vector<cplx> z(count);
   for (int k = 0; k < count; k++) {
      __real__ z[k] = 0.5 + 0.001 * k;
      __imag__ z[k] = -1.25 + 0.0007 * (k % 97);
   }
   return z;
}

// Of modulus 1, so that dividing the same vector again and again keeps its
// elements normal numbers.
cplx divisor()
{
   cplx x;
   __real__ x = 0.6;
   __imag__ x = -0.8;
   return x;
}

void BM_DivideCVectorByScalar(benchmark::State &state)
{
   const int n = static_cast<int>(state.range(0));
   std::vector<cplx> v = sample(n);
   for (auto _ : state) {
      Divide_CVector_by_Scalar(v.data(), divisor(), n);
      benchmark::DoNotOptimize(v.data());
   }
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DivideCVectorByScalar)->Arg(1024);

// What the routine replaces: one complex division per element.
void BM_DivideEachElement(benchmark::State &state)
{
   const int n = static_cast<int>(state.range(0));
   std::vector<cplx> v = sample(n);
   for (auto _ : state) {
      const cplx x = divisor();
      for (int i = 0; i < n; i++) v[i] /= x;
      benchmark::DoNotOptimize(v.data());
   }
   state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DivideEachElement)->Arg(1024);

void BM_CMatrixXItsDagger(benchmark::State &state)
{
   const int n = static_cast<int>(state.range(0));
   const std::vector<cplx> A = sample(n * n);
   std::vector<cplx> C(n * n);
   for (auto _ : state) {
      CMatrix_x_Its_Dagger(C.data(), A.data(), n, n);
      benchmark::DoNotOptimize(C.data());
   }
}
BENCHMARK(BM_CMatrixXItsDagger)->Arg(64);

void BM_CMatrixXACMatrixDaggered(benchmark::State &state)
{
   const int n = static_cast<int>(state.range(0));
   const std::vector<cplx> A = sample(n * n);
   std::vector<cplx> C(n * n);
   for (auto _ : state) {
      CMatrix_x_a_CMatrix_Daggered(C.data(), A.data(), n, n, A.data(), n);
      benchmark::DoNotOptimize(C.data());
   }
}
BENCHMARK(BM_CMatrixXACMatrixDaggered)->Arg(64);

void BM_MultiplyCMatrices(benchmark::State &state)
{
   const int n = static_cast<int>(state.range(0));
   const std::vector<cplx> A = sample(n * n), B = sample(n * n);
   std::vector<cplx> C(n * n);
   for (auto _ : state) {
      Multiply_CMatrices(C.data(), A.data(), n, n, B.data(), n);
      benchmark::DoNotOptimize(C.data());
   }
}
BENCHMARK(BM_MultiplyCMatrices)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
