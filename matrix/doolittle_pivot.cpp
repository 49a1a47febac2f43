#include "matrix_routines.h"
#include "row_pivoting.h"

// P A = L U: U on and above the diagonal, the multipliers of the unit lower
// L below it; pivot[i] is the row exchanged with row i at step i.
extern "C" int Doolittle_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n)
{
   return decompose_with_pivoting<UnitDiagonal::Lower>(A, pivot, n);
}

// x must not be B: B's rows are exchanged in place while x fills.
extern "C" int Doolittle_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x,
                                                int n)
{
   return solve_with_pivoting<UnitDiagonal::Lower>(LU, B, pivot, x, n);
}
