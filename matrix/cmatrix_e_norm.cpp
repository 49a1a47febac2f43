#include <stddef.h>

#include "norm_elements.h"
#include "matrix_routines.h"

// Storage order from the last element down to the first.
extern "C" double CMatrix_E_Norm(const double _Complex *A, int n)
{
   double sum = 0.0;
   for (ptrdiff_t i = n - 1; i >= 0; i--)
      for (int j = n - 1; j >= 0; j--) sum += squared_modulus(A[i * n + j]);
   return sqrt(sum);
}
