/*
 * Row row starts at row times ncols, formed in ptrdiff_t, with stride 1.
 */
#include <stddef.h>

#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Multiply_Row_by_Scalar(double *A, double x, int row, int ncols)
{
   scale_elements(A + (ptrdiff_t)row * ncols, x, ncols, 1);
}
