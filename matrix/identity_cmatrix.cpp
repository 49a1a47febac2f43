/*
 * Writes the n by n complex identity in storage order.
 */
#include "matrix_routines.h"

extern "C" void Identity_CMatrix(double _Complex *A, int n)
{
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) *A++ = i == j ? 1.0 : 0.0;
}
