/*
 * Sets all element_count(nrows, ncols) elements to x, indexing from 0.
 */
#include "element_count.h"
#include "matrix_routines.h"

extern "C" void Fill_Matrix_with_Scalar(double *A, double x, int nrows, int ncols)
{
   for (ptrdiff_t k = 0; k < element_count(nrows, ncols); k++) A[k] = x;
}
