/*
 * C = A + B for real 3 by 3 matrices, passed as 9 elements.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Add_Matrices_3x3(double *C, const double *A, const double *B)
{
   add_elements(C, A, B, 9);
}
