/*
 * Copies n complex elements; an n below 1 copies nothing.
 */
#include <string.h>

#include "matrix_routines.h"

extern "C" void Copy_CVector(double _Complex *dst, const double _Complex *src, int n)
{
   if (n < 1) return;
   memcpy(dst, src, sizeof(double _Complex) * n);
}
