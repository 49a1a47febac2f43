#include "matrix_routines.h"
#include "triangular_steps.h"

// The stored diagonal is taken as 1 and never read or written.
extern "C" void Unit_Lower_Triangular_Solve_lt(const double *L, const double *B, double *x, int n)
{
   forward_substitution<LowerPacked, true>(L, B, x, n);
}

extern "C" void Unit_Lower_Triangular_Inverse_lt(double *L, int n)
{
   invert_unit_lower<LowerPacked>(L, n);
}
