/*
 * pick chooses between the squared moduli of the two differences; one square root follows.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_Max_Norm_Metric_2d(const double _Complex *z, const double _Complex *w)
{
   return sqrt(pick(squared_modulus(z[0] - w[0]), squared_modulus(z[1] - w[1])));
}
