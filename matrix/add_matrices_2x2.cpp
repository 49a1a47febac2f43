/*
 * C = A + B for real 2 by 2 matrices, passed as 4 elements.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Add_Matrices_2x2(double *C, const double *A, const double *B)
{
   add_elements(C, A, B, 4);
}
