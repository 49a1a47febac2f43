/*
 * Euclidean distance between z and w: square root of the summed squared moduli of their
 * differences.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_L2_Norm_Metric_3d(const double _Complex *z, const double _Complex *w)
{
   return sqrt(squared_modulus(z[0] - w[0]) + squared_modulus(z[1] - w[1])
               + squared_modulus(z[2] - w[2]));
}
