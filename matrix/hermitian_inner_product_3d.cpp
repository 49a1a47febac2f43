/*
 * Adds conj(u[k]) * v[k] for k = 0, 1 first, then adds the k = 2 term.
 */
#include "matrix_routines.h"

extern "C" double _Complex Hermitian_Inner_Product_3d(const double _Complex *u,
                                                      const double _Complex *v)
{
   return (__builtin_conj(u[0]) * v[0] + __builtin_conj(u[1]) * v[1])
          + __builtin_conj(u[2]) * v[2];
}
