/*
 * Copies n doubles from s to d; nothing is copied when n ≤ 0.
 */
#include <string.h>

#include "matrix_routines.h"

extern "C" void Copy_Vector(double *d, const double *s, int n)
{
   // memcpy requires d and s not to overlap.
   if (n > 0) memcpy(d, s, sizeof(double) * (size_t)n);
}
