/*
 * C = A + B over the four elements of complex 2 by 2 matrices.
 */
#include "matrix_routines.h"

extern "C" void Add_CMatrices_2x2(double _Complex *C, const double _Complex *A,
                                  const double _Complex *B)
{
   for (int k = 0; k < 4; k++) C[k] = A[k] + B[k];
}
