// The scatter matrix of the calibration library is Matrix_x_Its_Transpose of
// the 10 by n design matrix; these measure it against the same product formed
// from the transposed (n by 10) layout and against the general product.
#include <benchmark/benchmark.h>

#include <vector>

#include "matrix_routines.h"

namespace {

std::vector<double> design_like(int nrows, int ncols)
{
   std::vector<double> A((size_t)nrows * ncols);
   for (size_t k = 0; k < A.size(); k++) A[k] = (double)(k % 13) / 7.0 - 0.8;
   return A;
}

void BM_MatrixXItsTranspose(benchmark::State &state)
{
   const int n = (int)state.range(0);
   std::vector<double> D = design_like(10, n), S(100);
   for (auto _ : state) {
      Matrix_x_Its_Transpose(S.data(), D.data(), 10, n);
      benchmark::DoNotOptimize(S.data());
   }
   state.SetItemsProcessed(state.iterations() * 55 * (int64_t)n);   // terms summed
}

void BM_MatrixTransposedXTheMatrix(benchmark::State &state)
{
   const int n = (int)state.range(0);
   std::vector<double> Dt = design_like(n, 10), S(100);
   for (auto _ : state) {
      Matrix_Transposed_x_the_Matrix(S.data(), Dt.data(), n, 10);
      benchmark::DoNotOptimize(S.data());
   }
   state.SetItemsProcessed(state.iterations() * 55 * (int64_t)n);
}

// The general product needs D^T stored explicitly and sums all 100 elements.
void BM_GeneralProductWithStoredTranspose(benchmark::State &state)
{
   const int n = (int)state.range(0);
   std::vector<double> D = design_like(10, n), Dt = design_like(n, 10), S(100);
   for (auto _ : state) {
      Multiply_Matrices(S.data(), D.data(), 10, n, Dt.data(), 10);
      benchmark::DoNotOptimize(S.data());
   }
   state.SetItemsProcessed(state.iterations() * 55 * (int64_t)n);
}

}  // namespace

BENCHMARK(BM_MatrixXItsTranspose)->Arg(100)->Arg(1000)->Arg(100000);
BENCHMARK(BM_MatrixTransposedXTheMatrix)->Arg(100)->Arg(1000)->Arg(100000);
BENCHMARK(BM_GeneralProductWithStoredTranspose)->Arg(100)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
