/*
 * Hands scale_elements the whole array as one contiguous run with stride 1.
 */
#include "element_count.h"
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Multiply_Matrix_by_Scalar(double *A, double x, int nrows, int ncols)
{
   scale_elements(A, x, element_count(nrows, ncols), 1);
}
