#include "matrix_routines.h"

// The outer product u·vᵀ; neither factor is conjugated.
extern "C" void Multiply_CVector_by_CVector(double _Complex *C, int nrows, int ncols,
                                            const double _Complex *u, const double _Complex *v)
{
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) *C++ = u[i] * v[j];
}
