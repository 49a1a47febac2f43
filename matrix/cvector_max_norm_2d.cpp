/*
 * The squared moduli go to pick, and one square root is taken of its result.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_Max_Norm_2d(const double _Complex *z)
{
   return sqrt(pick(squared_modulus(z[0]), squared_modulus(z[1])));
}
