/*
 * One division forms 1/x, passed to scale_elements with the count from element_count.
 */
#include "element_count.h"
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Divide_Matrix_by_Scalar(double *A, double x, int nrows, int ncols)
{
   scale_elements(A, 1.0 / x, element_count(nrows, ncols), 1);
}
