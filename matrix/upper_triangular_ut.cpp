/*
 * Solves with and inverts a packed upper triangular matrix through the shared template steps,
 * returning -1 on a zero diagonal.
 */
#include "matrix_routines.h"
#include "triangular_steps.h"

extern "C" int Upper_Triangular_Solve_ut(const double *U, const double *B, double *x, int n)
{
   return back_substitution<UpperPacked, false>(U, B, x, n);
}

extern "C" int Upper_Triangular_Inverse_ut(double *U, int n)
{
   return invert_upper<UpperPacked>(U, n);
}
