#include "matrix_routines.h"
#include "row_pivoting.h"

// A x = B for complex A (n by n) and one right-hand side, the solution
// replacing B; A is left with intermediate values of the elimination.
extern "C" int cGaussian_Elimination(double _Complex *A, int n, double _Complex *B)
{
   return gauss_jordan(A, n, n, B);
}
