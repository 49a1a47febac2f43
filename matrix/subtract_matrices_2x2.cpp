/*
 * Writes C = A − B for 2×2 matrices, all four entries in order.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Subtract_Matrices_2x2(double *C, const double *A, const double *B)
{
   subtract_elements(C, A, B, 4);
}
