/*
 * Sum of the moduli of the two complex elements.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_L1_Norm_2d(const double _Complex *z)
{
   return cabs(z[0]) + cabs(z[1]);
}
