#include "matrix_routines.h"
#include "real_matrix_kernels.h"

// Column col starts at offset col and steps by ncols over nrows entries; col is not range-checked.
extern "C" void Multiply_Column_by_Scalar(double *A, double x, int col, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   scale_elements(A + col, x, nrows, ncols);
}
