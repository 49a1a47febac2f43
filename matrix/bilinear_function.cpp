/*
 * u^T A v for a rectangular A: u has nrows elements, v has ncols.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" double Bilinear_Function(const double *u, const double *A, const double *v, int nrows,
                                    int ncols)
{
   // An empty dimension gives the empty sum, 0.
   if (nrows <= 0 || ncols <= 0) return 0.0;
   return bilinear_sum(u, A, v, nrows, ncols);
}
