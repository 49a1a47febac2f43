/*
 * Writes C = A − B element by element; element_count sets how many entries.
 */
#include "element_count.h"
#include "matrix_routines.h"
#include "real_matrix_kernels.h"

extern "C" void Subtract_Matrices(double *C, const double *A, const double *B, int nrows, int ncols)
{
   subtract_elements(C, A, B, element_count(nrows, ncols));
}
