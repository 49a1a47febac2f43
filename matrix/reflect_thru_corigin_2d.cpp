/*
 * Negates both complex components of a two-element vector in place.
 */
#include "matrix_routines.h"

extern "C" void Reflect_through_the_cOrigin_2d(double _Complex *v)
{
   v[0] = -v[0];
   v[1] = -v[1];
}
