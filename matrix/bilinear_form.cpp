/*
 * u^T A v for a square n by n A.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" double Bilinear_Form(const double u[], const double *A, const double v[], int n)
{
   return bilinear_sum(u, A, v, n, n);
}
