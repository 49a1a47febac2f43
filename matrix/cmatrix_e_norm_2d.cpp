/*
 * Square root of the four squared moduli, summed in storage order.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CMatrix_E_Norm_2d(const double _Complex *A)
{
   return sqrt(squared_modulus(A[0]) + squared_modulus(A[1]) + squared_modulus(A[2])
               + squared_modulus(A[3]));
}
