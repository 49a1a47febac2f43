#include "norm_elements.h"
#include "matrix_routines.h"

// Storage order from the first element, unlike the general form.
extern "C" double CMatrix_E_Norm_3d(const double _Complex *A)
{
   double sum = 0.0;
   for (int k = 0; k < 9; k++) sum += squared_modulus(A[k]);
   return sqrt(sum);
}
