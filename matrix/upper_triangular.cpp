#include "matrix_routines.h"
#include "triangular_steps.h"

// Only the diagonal and the upper triangle of U are touched, so the strict
// lower triangle may carry another factor.
extern "C" int Upper_Triangular_Solve(const double *U, const double *B, double *x, int n)
{
   return back_substitution<FullStorage, false>(U, B, x, n);
}

extern "C" int Upper_Triangular_Inverse(double *U, int n)
{
   return invert_upper<FullStorage>(U, n);
}
