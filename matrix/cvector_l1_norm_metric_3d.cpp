/*
 * Sum of the moduli of the three element-wise differences z - w.
 */
#include "norm_elements.h"
#include "matrix_routines.h"

extern "C" double CVector_L1_Norm_Metric_3d(const double _Complex *z, const double _Complex *w)
{
   return cabs(z[0] - w[0]) + cabs(z[1] - w[1]) + cabs(z[2] - w[2]);
}
