#include "matrix_routines.h"

extern "C" void Listed_Routine(double *v, const double *s, int n)
{
   Copy_Vector(v, s, n);
}
