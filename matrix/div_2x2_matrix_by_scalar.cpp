/*
 * One division forms 1/x; scale_elements applies it to the four elements.
 */
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Divide_2x2_Matrix_by_Scalar(double *A, double x)
{
   scale_elements(A, 1.0 / x, 4, 1);
}
