/*
 * Euclidean length: square root of the three squared moduli summed.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_L2_Norm_3d(const double _Complex *z)
{
   return sqrt(squared_modulus(z[0]) + squared_modulus(z[1]) + squared_modulus(z[2]));
}
