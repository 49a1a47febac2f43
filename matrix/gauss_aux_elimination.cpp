#include "matrix_routines.h"
#include "row_pivoting.h"

// The augmented nrows by ncols array holds the coefficients in its first
// nrows columns and a right-hand side in each further column, which
// receives its solution.
extern "C" int Gaussian_Elimination_Aux(double *A, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return 0;
   // Fewer columns than rows leave no room for the coefficients.
   if (ncols < nrows) return -1;
   return gauss_jordan<double>(A, nrows, ncols, nullptr);
}
