#include "matrix_routines.h"
#include "triangular_steps.h"

// The diagonal is taken as 1 and never read or written; the strict upper
// triangle is never touched.
extern "C" void Unit_Lower_Triangular_Solve(const double *L, const double *B, double *x, int n)
{
   forward_substitution<FullStorage, true>(L, B, x, n);
}

extern "C" void Unit_Lower_Triangular_Inverse(double *L, int n)
{
   invert_unit_lower<FullStorage>(L, n);
}
