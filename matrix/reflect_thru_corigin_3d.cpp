/*
 * Negates all three complex components of a vector in place.
 */
#include "matrix_routines.h"

extern "C" void Reflect_through_the_cOrigin_3d(double _Complex *v)
{
   v[0] = -v[0];
   v[1] = -v[1];
   v[2] = -v[2];
}
