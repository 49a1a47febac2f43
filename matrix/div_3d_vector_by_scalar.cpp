#include "matrix_routines.h"

// One division, then multiplications, as in Divide_Vector_by_Scalar.
extern "C" void Divide_3d_Vector_by_Scalar(double *v, double x)
{
   double r = 1.0 / x;
   v[0] *= r;
   v[1] *= r;
   v[2] *= r;
}
