#include "matrix_routines.h"
#include "row_pivoting.h"

// P A = L U: L on and below the diagonal, the unit upper U above it;
// pivot[i] is the row exchanged with row i at step i.
extern "C" int Crout_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n)
{
   return decompose_with_pivoting<UnitDiagonal::Upper>(A, pivot, n);
}

// x must not be B: B's rows are exchanged in place while x fills.
extern "C" int Crout_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x, int n)
{
   return solve_with_pivoting<UnitDiagonal::Upper>(LU, B, pivot, x, n);
}
