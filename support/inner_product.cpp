/*
 * Dot product of the first n elements of u and v; 0.0 when n ≤ 0.
 */
#include "matrix_routines.h"

extern "C" double Inner_Product(const double u[], const double v[], int n)
{
   double sum = 0.0;
   for (int k = 0; k < n; k++) sum += u[k] * v[k];
   return sum;
}
