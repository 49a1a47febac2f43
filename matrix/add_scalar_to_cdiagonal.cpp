/*
 * Adds x along the main diagonal of a row-major complex matrix.
 */
#include "matrix_routines.h"

extern "C" void Add_Scalar_to_CDiagonal(double _Complex *A, double _Complex x, int nrows,
                                        int ncols)
{
   // The diagonal is as long as the shorter side.
   int n = nrows < ncols ? nrows : ncols;
   // A step of ncols + 1 goes one row down, one column right.
   for (int i = 0; i < n; i++, A += ncols + 1) *A += x;
}
